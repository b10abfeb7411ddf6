#ifndef CDURABLEREPLACE_H
#define CDURABLEREPLACE_H

#include <QString>

// Puts a finished file in the place of another, so that a crash or a kill
// at any moment leaves the old file or the new one at the target, never
// neither and never half of one. Both tools replace their outputs through
// it, a build its database as one file and the info tool its outputs all or
// none. It keeps to the system's causes (errno); the messages are the
// callers'.
//
// An existing target is kept under its backup name until the new file is
// in place: a second link where the file system has links, so that the
// target never goes missing, and the old file moved aside where it has
// not. Renames that must not replace a file use RENAME_NOREPLACE where the
// kernel has it. The directory is synced after every rename, since a rename
// is durable only then.
class CDurableReplace
{
public:
    // The one name an old target has while it is being replaced.
    static QString backupOf(const QString& target);

    // Waits until the data of the file open as `fd` is on disk; false with
    // errno set.
    static bool sync(int fd);
    // Asks the kernel to start writing the pages of the file open as `fd`
    // handed over so far, without waiting for them.
    static void startWriteback(int fd);

    explicit CDurableReplace(const QString& target);

    // Whether anything stands at the target now, a dangling link included.
    bool targetExists() const;
    // Gives the old target its backup name, after removing a backup left by
    // an earlier run; false with errno set (EEXIST when the backup name
    // could not be freed). Leaves nothing to undo on failure.
    bool keepBackup();
    // Renames `tmp` to the target, over the old target where there was one
    // and never over a file that appeared meanwhile where there was not;
    // false with errno set. Never deletes `tmp`.
    bool place(const QString& tmp);
    // Removes the old target, kept as the backup, without putting a new one
    // in its place.
    bool removeTarget();
    // Once every file of the step is placed: the backup goes.
    void dropBackup();
    // After a failed step: the old target back at its name, or the new file
    // gone where there was none. False with errno set when the backup could
    // not be put back; it then stays at backup().
    bool putBack();

    QString backup() const { return backupName; }
    bool placed() const { return isPlaced; }

private:
    enum backup_e { eNoBackup, eBackupLinked, eBackupMoved };

    QString target;
    QString backupName;
    backup_e kept = eNoBackup;
    bool isPlaced = false;
};

#endif // CDURABLEREPLACE_H
