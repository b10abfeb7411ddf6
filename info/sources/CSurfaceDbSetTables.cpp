/*
 * Merges the rows of several databases into one stream, way by way. readFileTags() comes first: it
 * maps each file's tag ids to ids shared by the set, a map that the version comparison and
 * forEachChunk() index by file. forEachFileRow() then gathers the rows of the lowest unread way
 * from one cursor per file, picks the file that answers and hands the rows on. forEachChunk()
 * keeps only the counted rows, and a whole read leaves the counts behind versionWarnings().
 */
#include "CSurfaceDbSetTables.h"

#include "CChunkCursor.h"
#include "CEchoedText.h"
#include "CSurfaceDbTables.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The four raw values as one key.
QString combinationKey(const CSurface::tags_t& tags)
{
    // Without the separator, highway "ab" with no surface and highway "a" with surface "b" would
    // give the same key.
    const QChar separator(0);
    return tags.highway + separator + tags.surface + separator + tags.tracktype + separator + tags.footway;
}

// A file's cursor; live while it stands on a row.
struct reader_t
{
    std::unique_ptr<CChunkCursor> cursor;
    bool live = false;
};

} // namespace

CSurfaceDbSetTables::CSurfaceDbSetTables(const QList<CSurfaceDbTables*>& files, const QList<int>& precedence)
    : files(files)
    , precedence(precedence)
{}

QString CSurfaceDbSetTables::fileError(int file, const QString& message) const
{
    return tr("%1: %2").arg(CEchoedText::of(files[file]->filePath()), message);
}

bool CSurfaceDbSetTables::readFileTags()
{
    QHash<QString, int> idOf;
    setTagOf.clear();
    tags.clear();
    infoByTag.clear();
    for (int f = 0; f < files.size(); ++f) {
        QHash<int, CSurface::tags_t> fileTags;
        if (!files[f]->readTags(fileTags)) {
            error = fileError(f, files[f]->errorString());
            return false;
        }
        const QHash<int, CSurface::info_t> fileInfo = files[f]->classifiedTags();
        QList<int> ids = fileTags.keys();
        // QHash gives its keys in no fixed order; sorting keeps the set's numbering the same from
        // run to run.
        std::sort(ids.begin(), ids.end());
        QHash<int, int> own;
        for (const int id : ids) {
            const CSurface::tags_t& values = fileTags[id];
            const QString key = combinationKey(values);
            auto known = idOf.constFind(key);
            if (known == idOf.cend()) {
                // The size is taken before the insertion, so ids start at 0. If file 0 brings ids
                // 3 and 7, they become 0 and 1; an id 3 of file 1 with the values of file 0's 7
                // maps to 1 too.
                known = idOf.insert(key, int(idOf.size()));
                tags.insert(*known, values);
                const auto info = fileInfo.constFind(id);
                if (info != fileInfo.cend())
                    infoByTag.insert(*known, *info);
            }
            own.insert(id, *known);
        }
        setTagOf.append(own);
    }
    return true;
}

bool CSurfaceDbSetTables::readTags(QHash<int, CSurface::tags_t>& result)
{
    result = tags;
    return true;
}

bool CSurfaceDbSetTables::forEachFileRow(const QRectF* area, const fileRowSink_t& sink)
{
    std::vector<reader_t> readers(std::size_t(files.size()));
    const auto advance = [&](int f) {
        reader_t& reader = readers[std::size_t(f)];
        const bool started = reader.live;
        const qint64 before = reader.cursor->row().way;
        reader.live = reader.cursor->next();
        if (reader.cursor->failed()) {
            error = fileError(f, reader.cursor->errorString());
            return false;
        }
        // Equal ways are fine, as a way may have several chunks. A step back is not: in a file
        // running 5, 9, 7, way 7 would come up after the merge had passed it.
        if (started && reader.live && reader.cursor->row().way < before) {
            error = fileError(f, tr("its chunks do not follow the order of their ways, so it cannot be read with other databases"));
            return false;
        }
        return true;
    };
    for (int f = 0; f < files.size(); ++f) {
        readers[std::size_t(f)].cursor = std::make_unique<CChunkCursor>(*files[f], area, eColumnsAll, eOrderId);
        if (!advance(f))
            return false;
    }
    // Versions are told apart on whole reads only: an area cuts ways.
    const bool whole = area == nullptr;
    if (whole)
        differing.clear();
    // The rows of the current way, per file.
    std::vector<QList<row_t>> wayRows(std::size_t(files.size()));
    // Each round handles one way, the lowest that a cursor stands on. With cursors at 4, 4 and 9
    // it takes way 4 from the first two files, and the third waits.
    for (;;) {
        bool any = false;
        qint64 way = 0;
        for (const reader_t& reader : readers) {
            if (reader.live && (!any || reader.cursor->row().way < way)) {
                way = reader.cursor->row().way;
                any = true;
            }
        }
        if (!any)
            return true;
        int answering = -1;
        for (int f = 0; f < files.size(); ++f) {
            reader_t& reader = readers[std::size_t(f)];
            QList<row_t>& rows = wayRows[std::size_t(f)];
            rows.clear();
            // The way is read from all files before a row of it goes out, since only then is the
            // answering file known.
            while (reader.live && reader.cursor->row().way == way) {
                rows.append(reader.cursor->row());
                if (!advance(f))
                    return false;
            }
            if (!rows.isEmpty() && (answering < 0 || precedence[f] < precedence[answering]))
                answering = f;
        }
        for (int f = 0; f < files.size(); ++f) {
            const QList<row_t>& rows = wayRows[std::size_t(f)];
            if (rows.isEmpty())
                continue;
            for (int g = f + 1; whole && g < files.size(); ++g) {
                if (!wayRows[std::size_t(g)].isEmpty() && !sameVersion(f, rows, g, wayRows[std::size_t(g)]))
                    ++differing[{f, g}];
            }
            for (const row_t& row : rows) {
                // A sink that has seen enough is no failure. Later ways are not compared, so the
                // version counts then cover only the ways read.
                if (!sink(f, row, f == answering))
                    return true;
            }
        }
    }
}

// The same chunks with the same raw tags, in the same order.
bool CSurfaceDbSetTables::sameVersion(int a, const QList<row_t>& rowsA, int b, const QList<row_t>& rowsB) const
{
    if (rowsA.size() != rowsB.size())
        return false;
    for (qsizetype i = 0; i < rowsA.size(); ++i) {
        // Tag ids differ between files, so the set's ids are compared; two tags without a row both
        // give -1 and pass as equal.
        if (rowsA[i].wholeNodes() != rowsB[i].wholeNodes() || setTagOf[a].value(rowsA[i].tag, -1) != setTagOf[b].value(rowsB[i].tag, -1))
            return false;
    }
    return true;
}

QStringList CSurfaceDbSetTables::versionWarnings() const
{
    // In the order of precedence, the answering file first, so that the
    // order of the files given changes no line.
    QMap<QPair<int, int>, QString> lines;
    for (auto pair = differing.cbegin(); pair != differing.cend(); ++pair) {
        const auto [a, b] = pair.key();
        const int first = precedence[a] < precedence[b] ? a : b;
        const int second = first == a ? b : a;
        // The map sorts by the pair of precedence places. With precedence {2, 0, 1}, files 0 and 1
        // give the key (0, 2), and file 1 is named first.
        lines.insert({precedence[first], precedence[second]},
                     tr("%1 and %2 differ in %3 of the ways both hold; %1 answers for them")
                         .arg(CEchoedText::of(files[first]->filePath()), CEchoedText::of(files[second]->filePath()))
                         .arg(pair.value()));
    }
    return lines.values();
}

bool CSurfaceDbSetTables::forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink, order_e order)
{
    Q_UNUSED(columns);
    Q_UNUSED(order);
    // Restarts with each call, so an area read numbers only the rows of that area.
    qint64 number = 0;
    row_t setRow;
    return forEachFileRow(area, [&](int file, const row_t& row, bool counted) {
        if (!counted)
            return true;
        setRow = row;
        setRow.id = ++number;
        setRow.tag = setTagOf[file].value(row.tag, -1);
        return sink(setRow);
    });
}
