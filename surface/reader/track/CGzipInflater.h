#ifndef CGZIPINFLATER_H
#define CGZIPINFLATER_H

#include <QByteArray>
#include <QString>

// Track files as they are often handed out, gzip-compressed: the members of
// a gzip file one after another, inflated with zlib. The size is counted
// before a byte is kept, so that a file that inflates beyond the limit, or
// to more than 250 times its size as only a decompression bomb does, takes
// no memory, and one within them is held exactly once.
class CGzipInflater
{
public:
    // A file that begins with gzip's magic bytes.
    static bool recognise(const QByteArray& data);

    // The inflated text of data; false with an error that names path, at a
    // byte offset into data where the compressed stream is at fault. zlib
    // running out of memory throws std::bad_alloc.
    static bool inflate(const QString& path, const QByteArray& data, qint64 limit, QByteArray& text, QString& error);
};

#endif // CGZIPINFLATER_H
