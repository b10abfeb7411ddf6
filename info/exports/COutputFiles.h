#ifndef COUTPUTFILES_H
#define COUTPUTFILES_H

#include "CDurableReplace.h"
#include "COutputFile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

// The files one run writes, made all or none: each is written under a
// temporary name beside its target, and only when every one of them is
// complete and on disk are they renamed over their targets. An existing
// target is kept under its backup name beside it until every rename has
// succeeded; when one fails, every target already replaced gets its old
// file back and a target that did not exist is gone again. Files not
// committed are removed with this object.
//
// An existing target must be a regular file; a symbolic link is followed to
// the file it names, which is replaced while the link stays. Anything else
// (a device, a FIFO, a directory) is refused before a byte is written.
class COutputFiles
{
    Q_DECLARE_TR_FUNCTIONS(COutputFiles)

public:
    COutputFiles() = default;
    ~COutputFiles();
    COutputFiles(const COutputFiles&) = delete;
    COutputFiles& operator=(const COutputFiles&) = delete;

    // The device to write the target's contents to; null after an error.
    QIODevice* create(const QString& target);
    // The same for contents that are complete already.
    bool write(const QString& target, const QByteArray& data);
    // A file this run's outputs make stale: removed with the commit, or left
    // as it was when the commit fails.
    bool remove(const QString& target);
    // Syncs and closes every file, then renames them all; after an error no
    // target has changed.
    bool commit();

    QString errorString() const { return error; }

    // Whether two names stand for one file, also one that does not exist yet.
    static bool sameFile(const QString& a, const QString& b);

private:
    struct file_t
    {
        QString target; // the path as given, for messages
        QString final; // the file replaced: the target, its links followed
        std::unique_ptr<COutputFile> file; // null for a file to remove
        CDurableReplace step;
    };

    bool place(file_t& f);
    void putBack();
    void removeAll();

    std::vector<file_t> files;
    QString error;
};

#endif // COUTPUTFILES_H
