#ifndef CPARTFILE_H
#define CPARTFILE_H

#include <QCoreApplication>
#include <QString>

// The file a build writes before it moves it over its target, under the
// target's name with ".part" appended. The build holds an exclusive lock on
// it from its first step to its last, so that a second build of the same
// target stops at once instead of writing into the first one's file, and
// only the build that made the file ever renames or removes it. A file left
// by a dead build holds no lock and is removed.
class CPartFile
{
    Q_DECLARE_TR_FUNCTIONS(CPartFile)
public:
    explicit CPartFile(const QString& target);
    ~CPartFile();
    CPartFile(const CPartFile&) = delete;
    CPartFile& operator=(const CPartFile&) = delete;

    // Makes a new, empty file at path() and locks it; false with an error
    // text when another build holds it or it cannot be made.
    bool create(QString& error);
    // True while path() still names the file this object made.
    bool isOwn() const;
    // Removes path() when it is still the own file.
    void remove();
    // Gives the file the permission bits of `file` and, where the process
    // may (as root), its owner and group; nothing when `file` is absent.
    // False with an error text when they cannot be given.
    bool keepAccessOf(const QString& file, QString& error);

    const QString& path() const { return partPath; }
    // The descriptor of the own file, -1 before create().
    int handle() const { return fd; }

private:
    enum attempt_e { eAttemptDone, eAttemptAgain, eAttemptFailed };
    attempt_e tryCreate(QString& error);
    attempt_e removeStale(QString& error);

    QString target;
    QString partPath;
    int fd = -1;
};

#endif // CPARTFILE_H
