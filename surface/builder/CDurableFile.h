#ifndef CDURABLEFILE_H
#define CDURABLEFILE_H

#include <QCoreApplication>
#include <QString>

// Puts a finished database in the place of the build's target, in the
// builder's own words when that fails.
class CDurableFile
{
    Q_DECLARE_TR_FUNCTIONS(CDurableFile)
public:
    // Moves `tmp` over `target`, keeping the old target under its backup
    // name (target + ".old") until the new one is in place. Never deletes
    // `tmp`.
    static bool replace(const QString& tmp, const QString& target, QString& error);
};

#endif // CDURABLEFILE_H
