#ifndef SURFACEDBFIXTURE_H
#define SURFACEDBFIXTURE_H

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// Writes small surface databases with plain SQL, in the layout the builder
// produces, so that reader tests need neither the tool nor an extract. Each
// part is a list of statements; a test drops, replaces or adds statements to
// make the file it needs.
namespace SurfaceDbFixture {

// The four tables, created as the builder creates them.
QStringList schema();

// The meta rows with plausible values; an entry of overrides replaces the
// value of its key, a null QString removes the row.
QStringList meta(const QHash<QString, QString>& overrides = {});

// One tags row; a null QString is stored as NULL.
QString tagRow(const QVariant& id, const QString& highway, const QString& surface = QString(), const QString& tracktype = QString(),
               const QString& footway = QString());

// One chunk with its index row; nodes are latitude, longitude pairs in
// degrees.
QStringList chunkRows(qint64 id, qint64 way, int tag, const QList<double>& nodes);

// An SQL literal: NULL for a null variant, numbers as they are, everything
// else as quoted text.
QString literal(const QVariant& value);

// Writes a new file (replacing any old one) and runs the statements in one
// transaction. Returns an empty string or the SQL error.
QString write(const QString& path, const QStringList& statements);

// A complete small database: schema, meta and the given tag rows.
QString writeDefault(const QString& path, const QStringList& tagRows);

} // namespace SurfaceDbFixture

#endif // SURFACEDBFIXTURE_H
