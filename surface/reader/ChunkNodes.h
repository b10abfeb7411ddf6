#ifndef CHUNKNODES_H
#define CHUNKNODES_H

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// The nodes value of one chunk row as every reader of the file takes it: a
// blob of positions within ±90 degrees of latitude and ±180 of longitude.
// Anything else (text, a number or NULL in the column, which a file made or
// converted by other means may hold, or a position beyond the globe) is a
// damaged file, never positions: read through a text round trip or taken as
// they are, such bytes would give lengths and places that were never
// stored. Internal to the reader library and the info tool; not installed.
namespace ChunkNodes {

// The blob of value into nodes; false with an error text naming chunk when
// the value is no blob or one of its whole nodes lies out of range (bytes
// after the last whole node are no node and are not looked at).
bool read(const QVariant& value, qint64 chunk, QByteArray& nodes, QString& error);

} // namespace ChunkNodes

#endif // CHUNKNODES_H
