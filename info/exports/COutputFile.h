#ifndef COUTPUTFILE_H
#define COUTPUTFILE_H

#include <QIODevice>
#include <QString>

#include <sys/types.h>

// A new file that an output is written to before it takes its target's
// place. Every write goes straight to the descriptor, so that a failed one
// tells the system's cause (no space left, a file-size limit) rather than
// the "Unknown error" of a buffer that was written in part.
class COutputFile : public QIODevice
{
public:
    COutputFile() = default;
    ~COutputFile() override;

    // Makes the file, which must not exist yet, for writing; false with errno
    // set (EEXIST when the name is taken).
    bool create(const QString& path, mode_t mode);
    // Makes a new file under a fresh temporary name beside `target`, on its
    // file system, after removing what earlier runs that are gone left
    // there; false with errno set.
    bool createBeside(const QString& target, mode_t mode);
    // The temporary name's mark: target + ".brv-part-" + the process id of
    // the run that writes it + a random tail. A run tells its own leftovers
    // from a live run's by the process id.
    static QString temporaryPrefix(const QString& target);
    QString fileName() const { return path; }
    // The permission bits of the file it is to replace.
    bool setMode(mode_t mode);
    // Syncs the data to the disk and closes the file; false with
    // errorString().
    bool finish();
    void close() override;
    // Closes and removes the file.
    void remove();

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool fail();

    QString path;
    int fd = -1;
};

#endif // COUTPUTFILE_H
