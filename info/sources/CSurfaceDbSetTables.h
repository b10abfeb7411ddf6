#ifndef CSURFACEDBSETTABLES_H
#define CSURFACEDBSETTABLES_H

#include "CChunkRows.h"
#include "CSurface.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QString>

#include <functional>

class CSurfaceDbTables;

// The tables of several databases read as one, as CSurfaceDbSet reads their
// lookups: the rows come as the database built from all their extracts would
// hold them, each chunk once.
//
// The files are read side by side in chunk id order, which the format keeps
// by ascending way id, so that all chunks of one way meet at one time
// whichever files hold them. Of a way in several files, only the file first
// in the set's precedence (CSurfaceDbSet::precedence) counts, with all its
// chunks of the way, as the set's lookups answer; so a way counts once in
// every total, and the rows of halves cut with whole ways come in the
// order, and with the ids, of the whole database. Two files that hold a way
// in different versions (other nodes or tags) are counted per pair of files
// on every read of all rows, for versionWarnings().
//
// Tag ids are the set's own: every distinct combination of the four raw
// values, numbered from 0 in the order the files and their ids give them. A
// row whose tag has no row in its file gets -1, which names no combination.
// Errors name the file.
class CSurfaceDbSetTables : public CChunkRows
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceDbSetTables)

public:
    // Every row of every file, with the file's position in the set, the
    // file's own tag id, and whether the row counts in the set. Return false
    // to stop early.
    using fileRowSink_t = std::function<bool(int file, const row_t& row, bool counted)>;

    // The tables stay the caller's and outlive the object; precedence holds
    // each file's place in the order that decides which one counts for a
    // way, 0 first.
    CSurfaceDbSetTables(const QList<CSurfaceDbTables*>& files, const QList<int>& precedence);

    // Reads every file's tags; false with errorString().
    bool readFileTags();
    // Distinct combinations of the four raw values in all the files.
    qint64 tagCombinations() const { return tags.size(); }

    bool forEachFileRow(const QRectF* area, const fileRowSink_t& sink);
    // One line per pair of files that hold ways in different versions, as
    // the last read of all rows found them; empty before one.
    QStringList versionWarnings() const;

    // The rows that count, with the set's tag ids and numbered from 1 in
    // their order; always in that order, whatever order asks for, and
    // always with ids and ways.
    bool forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink, order_e order = eOrderIndex) override;
    bool readTags(QHash<int, CSurface::tags_t>& result) override;
    QHash<int, CSurface::info_t> classifiedTags() const override { return infoByTag; }
    QString errorString() const override { return error; }

private:
    QString fileError(int file, const QString& message) const;
    bool sameVersion(int a, const QList<row_t>& rowsA, int b, const QList<row_t>& rowsB) const;

    QList<CSurfaceDbTables*> files;
    QList<int> precedence;
    // (file, later file) -> ways they hold in different versions
    QMap<QPair<int, int>, qint64> differing;
    QList<QHash<int, int>> setTagOf; // per file: its tag id -> the set's
    QHash<int, CSurface::tags_t> tags;
    QHash<int, CSurface::info_t> infoByTag;
    QString error;
};

#endif // CSURFACEDBSETTABLES_H
