#ifndef CTARGETCHECKS_H
#define CTARGETCHECKS_H

#include <QCoreApplication>
#include <QString>

#include <sys/stat.h>

// What a build checks of the files it reads and replaces: before the
// reading passes, which take tens of minutes on a continent, everything
// that would fail or do damage only after them; before the replacement,
// what may have changed at the target names meanwhile; and that the source
// stays the file that was opened. Each failed check sets `error`.
class CTargetChecks
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceDbBuilder)
public:
    CTargetChecks(const QString& source, const QString& target, QString& error);

    // The source a regular file, the target and its backup of a kind that
    // can be replaced and not the source, the target's folder writable.
    bool checkPaths();
    // The target and its backup, once more just before the replacement.
    bool checkTargetAndBackup();
    // Why the build's own ".part" file at `partPath` is gone.
    QString lostPart(const QString& partPath) const;

    // Notes the version of the source open as `fd`.
    bool sourceOpened(int fd);
    // A source rewritten in place or replaced while it is read would give a
    // database of neither version.
    bool checkSourceUnchanged();

private:
    bool checkTarget();
    bool checkBackup();
    bool checkTargetFolder();

    const QString& source;
    const QString& target;
    QString& error;
    struct stat sourceAtOpen = {};
};

#endif // CTARGETCHECKS_H
