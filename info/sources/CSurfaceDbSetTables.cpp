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

CSurfaceDbSetTables::CSurfaceDbSetTables(const QList<CSurfaceDbTables*>& files)
    : files(files)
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
        std::sort(ids.begin(), ids.end());
        QHash<int, int> own;
        for (const int id : ids) {
            const CSurface::tags_t& values = fileTags[id];
            const QString key = combinationKey(values);
            auto known = idOf.constFind(key);
            if (known == idOf.cend()) {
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
    // Counts of each node list of the current way: kept from the files
    // before, and met in the current one.
    QHash<QByteArray, qsizetype> kept;
    QHash<QByteArray, qsizetype> met;
    for (;;) {
        int holders = 0;
        qint64 way = 0;
        for (const reader_t& reader : readers) {
            if (!reader.live)
                continue;
            if (holders == 0 || reader.cursor->row().way < way) {
                way = reader.cursor->row().way;
                holders = 1;
            } else if (reader.cursor->row().way == way) {
                ++holders;
            }
        }
        if (holders == 0)
            return true;
        kept.clear();
        for (int f = 0; f < files.size(); ++f) {
            reader_t& reader = readers[std::size_t(f)];
            met.clear();
            while (reader.live && reader.cursor->row().way == way) {
                const row_t& row = reader.cursor->row();
                bool counted = true;
                if (holders > 1) {
                    const qsizetype seen = ++met[row.nodes];
                    counted = seen > kept.value(row.nodes);
                }
                if (!sink(f, row, counted))
                    return true;
                if (!advance(f))
                    return false;
            }
            for (auto entry = met.cbegin(); entry != met.cend(); ++entry) {
                qsizetype& count = kept[entry.key()];
                count = std::max(count, entry.value());
            }
        }
    }
}

bool CSurfaceDbSetTables::forEachChunk(const QRectF* area, columns_e columns, const rowSink_t& sink, order_e order)
{
    Q_UNUSED(columns);
    Q_UNUSED(order);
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
