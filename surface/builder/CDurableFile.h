#ifndef CDURABLEFILE_H
#define CDURABLEFILE_H

#include <QCoreApplication>
#include <QString>

// Puts a finished file on disk and in the place of another, so that a crash
// or a kill at any moment leaves either the old file or the new one at the
// target, never neither and never half of one.
class CDurableFile
{
    Q_DECLARE_TR_FUNCTIONS(CDurableFile)
public:
    // Waits until the data of the file open as `fd` is on disk; false with
    // errno set.
    static bool sync(int fd);
    // Asks the kernel to start writing the pages of the file open as `fd`
    // handed over so far, without waiting for them.
    static void startWriteback(int fd);
    // Moves `tmp` over `target`, keeping the old target as target + ".old"
    // until the new one is in place. Never deletes `tmp`.
    static bool replace(const QString& tmp, const QString& target, QString& error);
};

#endif // CDURABLEFILE_H
