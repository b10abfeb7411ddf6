#ifndef SURFACEDBFIXTURE_H
#define SURFACEDBFIXTURE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Writes small surface databases with plain SQL, in the tables of
// SurfaceDbFormat.h, so that reader and tool tests need neither the builder
// nor an extract. Each part is a list of statements; a test drops, replaces
// or adds statements to make the file it needs, blobs included that no
// builder writes (odd lengths, coordinates out of range, tags without a row).
namespace SurfaceDbFixture {

// The four tables of the format.
QStringList schema();

// The meta rows with plausible values; an entry of overrides replaces the
// value of its key, a null QString removes the row. Unless overridden,
// "chunks" is the number of rows of chunks once write() has run.
QStringList meta(const QHash<QString, QString>& overrides = {});
// Overrides of meta() for a file of these chunk blobs: the box over their
// whole 8-byte groups, and one way a chunk.
QHash<QString, QString> coverMeta(const QList<QByteArray>& blobs);

// One tags row; a null QString is stored as NULL.
QString tagRow(const QVariant& id, const QString& highway, const QString& surface = QString(), const QString& tracktype = QString(),
               const QString& footway = QString());

// The blob of latitude, longitude pairs in degrees, each rounded to E7.
QByteArray blob(const QList<double>& nodes);
// One chunk with its index row; nodes are latitude, longitude pairs in
// degrees.
QStringList chunkRows(qint64 id, qint64 way, int tag, const QList<double>& nodes);
// One chunk of the blob as given, with an index row over its whole 8-byte
// groups (a point at 0/0 without one).
QStringList blobRows(qint64 id, qint64 way, int tag, const QByteArray& nodes);

// An SQL literal: NULL for a null variant, numbers as they are, everything
// else as quoted text.
QString literal(const QVariant& value);

// Writes a new file (replacing any old one) and runs the statements in one
// transaction. Returns an empty string or the SQL error.
QString write(const QString& path, const QStringList& statements);

// Points every entry of the R-tree's root at a node that does not exist, so
// that each query below the root fails as SQLite's damaged file, while the
// counts of entries that an open checks still agree. Needs an index with
// nodes below its root. Returns an empty string or the error.
QString breakIndexBelowRoot(const QString& path);

// A complete small database: schema, meta and the given tag rows.
QString writeDefault(const QString& path, const QStringList& tagRows);

} // namespace SurfaceDbFixture

#endif // SURFACEDBFIXTURE_H
