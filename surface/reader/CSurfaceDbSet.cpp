#include "CSurfaceDbSet.h"

#include "LookupGeometry.h"
#include "SurfaceDbFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

using LookupGeometry::rect_t;
using wayChunk_t = CSurfaceLookup::wayChunk_t;
using answer_t = CSurfaceLookup::answer_t;
using databases_t = std::vector<std::unique_ptr<CSurfaceDb>>;
// Positions of databases in a set.
using members_t = QVarLengthArray<int, 4>;

// Separates the paths in a key of the cache; no path holds it.
constexpr QChar kKeySeparator = QChar(0);

// What soleMember says of a point whose search meets no database's box, and
// of one whose search meets several.
constexpr int kNoMember = -1;
constexpr int kSeveralMembers = -2;

QString fileError(const CSurfaceDb& db)
{
    return CSurfaceDbSet::tr("%1: %2").arg(db.filePath(), db.errorString());
}

// The files that paths name: a file as given, a folder as its databases in
// name order; a file named twice is taken once. False with an error text
// for a folder without databases.
bool expandPaths(const QStringList& paths, QStringList& files, QString& error)
{
    const QString filter = QStringLiteral("*.") + QLatin1String(SurfaceDbFormat::kFileSuffix);
    QSet<QString> seen;
    const auto add = [&](const QString& file) {
        const QFileInfo info(file);
        const QString canonical = info.canonicalFilePath();
        const QString identity = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
        if (!seen.contains(identity)) {
            seen.insert(identity);
            files.append(file);
        }
    };
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            add(path);
            continue;
        }
        const QDir folder(path);
        const QStringList names = folder.entryList({filter}, QDir::Files | QDir::CaseSensitive, QDir::Name);
        if (names.isEmpty()) {
            error = CSurfaceDbSet::tr("%1: no surface databases (%2) in this folder").arg(path, filter);
            return false;
        }
        for (const QString& name : names)
            add(folder.filePath(name));
    }
    return true;
}

// Asking a database more often than needed changes no answer; asking it less
// often would.
members_t membersMeeting(const databases_t& databases, const rect_t& rect)
{
    members_t members;
    for (std::size_t m = 0; m < databases.size(); ++m) {
        if (LookupGeometry::areaMeets(databases[m]->boundingBox(), rect))
            members.append(int(m));
    }
    return members;
}

// Of the chunks of one way from several databases, keeps as many of each
// node list as the one database that holds it most often: the repeats of a
// way that two files both hold whole go. Chunks of a way come by database.
void dropRepeats(QList<wayChunk_t>& chunks, qsizetype first, qsizetype end, qsizetype& out)
{
    // Counts of each node list kept from the databases before the current
    // one, and met in the current one; the keys share the lists' data.
    QHash<QList<qint32>, qsizetype> kept;
    QHash<QList<qint32>, qsizetype> met;
    int source = chunks[first].source;
    for (qsizetype i = first; i < end; ++i) {
        if (chunks[i].source != source) {
            for (auto entry = met.cbegin(); entry != met.cend(); ++entry) {
                qsizetype& count = kept[entry.key()];
                count = std::max(count, entry.value());
            }
            met.clear();
            source = chunks[i].source;
        }
        const qsizetype seen = ++met[chunks[i].nodes];
        if (seen > kept.value(chunks[i].nodes)) {
            if (out != i)
                chunks[out] = std::move(chunks[i]);
            ++out;
        }
    }
}

// Chunks by way, each way's by database and then along the way, with the
// repeats of one way in several databases dropped.
void mergeChunks(QList<wayChunk_t>& chunks)
{
    std::stable_sort(chunks.begin(), chunks.end(), [](const wayChunk_t& a, const wayChunk_t& b) { return a.way < b.way; });
    qsizetype out = 0;
    for (qsizetype first = 0; first < chunks.size();) {
        qsizetype end = first + 1;
        bool several = false;
        for (; end < chunks.size() && chunks[end].way == chunks[first].way; ++end)
            several = several || chunks[end].source != chunks[first].source;
        if (several) {
            dropRepeats(chunks, first, end, out);
        } else {
            for (qsizetype i = first; i < end; ++i, ++out) {
                if (out != i)
                    chunks[out] = std::move(chunks[i]);
            }
        }
        first = end;
    }
    chunks.resize(out);
}

// The chunks of the members in the rectangle, appended to chunks as one
// database would give them. False with an error text naming the file whose
// query failed, or saying that memory ran out.
bool gather(databases_t& databases, const members_t& members, const rect_t& rect, QList<wayChunk_t>& chunks, QString& error)
{
    try {
        QList<wayChunk_t> merged;
        QList<wayChunk_t> part;
        for (const int m : members) {
            CSurfaceDb& db = *databases[std::size_t(m)];
            if (!db.wayChunks(rect.minLat, rect.maxLat, rect.minLon, rect.maxLon, part)) {
                error = fileError(db);
                return false;
            }
            for (wayChunk_t& chunk : part) {
                chunk.source = m;
                merged.append(std::move(chunk));
            }
        }
        mergeChunks(merged);
        chunks.append(std::move(merged));
    } catch (const std::bad_alloc&) {
        error = CSurfaceDbSet::tr("not enough memory for the chunks from %1, %2 to %3, %4")
                    .arg(rect.minLat, 0, 'f', 7)
                    .arg(rect.minLon, 0, 'f', 7)
                    .arg(rect.maxLat, 0, 'f', 7)
                    .arg(rect.maxLon, 0, 'f', 7);
        return false;
    }
    return true;
}

// What the samples of the chunks in cell (cx, cy) vote for; empty without
// votes. Chunks whose tag has no row cast no vote.
std::optional<answer_t> cellWinner(const QList<wayChunk_t>& chunks, qint64 cx, qint64 cy, const rect_t& cellRect)
{
    QVarLengthArray<LookupGeometry::voteGroup_t, 8> groups;
    QList<LookupGeometry::voter_t> voters;
    voters.reserve(chunks.size());
    for (const wayChunk_t& chunk : chunks) {
        if (!chunk.info)
            continue;
        const LookupGeometry::voteGroup_t group = LookupGeometry::voteGroupOf(*chunk.info, chunk.highway);
        const auto known = std::find(groups.cbegin(), groups.cend(), group);
        const int index = int(known - groups.cbegin());
        if (known == groups.cend())
            groups.append(group);
        voters.append({&chunk.nodes, index, chunk.way});
    }
    const LookupGeometry::winner_t winner = LookupGeometry::cellWinner(voters, cx, cy, cellRect);
    if (winner.group < 0)
        return std::nullopt;
    return answer_t{groups[winner.group].info, winner.way};
}

} // namespace

CSurfaceDbSet::CSurfaceDbSet(const QStringList& paths, CSurfaceDb::mode_e mode)
    : CSurfaceDbSet(paths, mode,
                    [](const QString& file, CSurfaceDb::mode_e fileMode) { return std::make_unique<CSurfaceDb>(file, fileMode); })
{}

CSurfaceDbSet::CSurfaceDbSet(const QStringList& paths, CSurfaceDb::mode_e mode, const opener_t& opener)
{
    if (paths.isEmpty()) {
        error = tr("No surface database given");
        return;
    }
    QStringList files;
    if (!expandPaths(paths, files, error) || !open(files, mode, opener)) {
        databases.clear();
        box = QRectF();
        return;
    }
    // As for one database, only eModeMetaOnly asks for less than a full open.
    lookups = mode != CSurfaceDb::eModeMetaOnly;
    // A set of one file answers from that file's own cells alone.
    if (lookups && databases.size() > 1)
        attachShared();
    valid = true;
}

CSurfaceDbSet::~CSurfaceDbSet() = default;

bool CSurfaceDbSet::open(const QStringList& files, CSurfaceDb::mode_e mode, const opener_t& opener)
{
    double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    for (const QString& file : files) {
        databases.push_back(opener(file, mode));
        const CSurfaceDb& db = *databases.back();
        if (!db.isValid()) {
            error = fileError(db);
            return false;
        }
        // Edges, not QRectF::united, which passes over a box of no area.
        const QRectF b = db.boundingBox();
        const bool first = databases.size() == 1;
        minLat = first ? b.top() : std::min(minLat, b.top());
        maxLat = first ? b.bottom() : std::max(maxLat, b.bottom());
        minLon = first ? b.left() : std::min(minLon, b.left());
        maxLon = first ? b.right() : std::max(maxLon, b.right());
    }
    box = QRectF(minLon, minLat, maxLon - minLon, maxLat - minLat);
    return true;
}

CSurfaceDbSet::cache_t& CSurfaceDbSet::cache()
{
    static cache_t instance;
    return instance;
}

void CSurfaceDbSet::attachShared()
{
    QStringList paths;
    QStringList stamps;
    for (const auto& db : databases) {
        paths.append(QFileInfo(db->filePath()).absoluteFilePath());
        stamps.append(db->buildStamp());
    }
    const QString key = paths.join(kKeySeparator);
    const QString stamp = stamps.join(kKeySeparator);

    cache_t& shelf = cache();
    // Declared before the lock, so that a dropped object is freed after it.
    std::shared_ptr<shared_t> dropped;
    const QMutexLocker lock(&shelf.mutex);
    auto& entry = shelf.entries[key];
    if (entry.first != stamp || !entry.second) {
        dropped = std::exchange(entry.second, std::make_shared<shared_t>());
        entry.first = stamp;
    }
    shared = entry.second;
}

void CSurfaceDbSet::releaseShared(const QList<QString>& keep)
{
    QSet<QString> kept;
    for (const QString& path : keep)
        kept.insert(QFileInfo(path).absoluteFilePath());

    // Declared before the lock, so that released objects are freed after it.
    QList<std::shared_ptr<shared_t>> released;
    cache_t& shelf = cache();
    const QMutexLocker lock(&shelf.mutex);
    for (auto entry = shelf.entries.begin(); entry != shelf.entries.end();) {
        const QStringList paths = entry.key().split(kKeySeparator);
        if (std::all_of(paths.cbegin(), paths.cend(), [&kept](const QString& path) { return kept.contains(path); })) {
            ++entry;
            continue;
        }
        released.append(std::move(entry->second));
        entry = shelf.entries.erase(entry);
    }
}

qint64 CSurfaceDbSet::sharedCount()
{
    cache_t& shelf = cache();
    const QMutexLocker lock(&shelf.mutex);
    return shelf.entries.size();
}

qint64 CSurfaceDbSet::chunkCount() const
{
    qint64 sum = 0;
    for (const auto& db : databases)
        sum += db->chunkCount();
    return sum;
}

qint64 CSurfaceDbSet::wayCount() const
{
    qint64 sum = 0;
    for (const auto& db : databases)
        sum += db->wayCount();
    return sum;
}

bool CSurfaceDbSet::cellAnswer(double lat, double lon, std::optional<answer_t>& answer)
{
    answer.reset();
    if (!valid || !lookups || !std::isfinite(lat) || !std::isfinite(lon))
        return true;

    qint64 cx = 0;
    qint64 cy = 0;
    LookupGeometry::cell(lat, lon, cx, cy);
    const rect_t cellRect = LookupGeometry::cellRect(cx, cy);
    const members_t members = membersMeeting(databases, cellRect);
    if (members.isEmpty())
        return true;
    if (members.size() == 1) {
        CSurfaceDb& db = *databases[std::size_t(members.first())];
        if (db.cellAnswer(lat, lon, answer))
            return true;
        error = fileError(db);
        return false;
    }

    const QPair<qint64, qint64> key(cx, cy);
    {
        const QMutexLocker lock(&shared->cellMutex);
        const auto hit = shared->cells.constFind(key);
        if (hit != shared->cells.constEnd()) {
            answer = *hit;
            return true;
        }
    }

    QList<wayChunk_t> chunks;
    if (!gather(databases, members, cellRect, chunks, error))
        return false;
    const std::optional<answer_t> winning = cellWinner(chunks, cx, cy, cellRect);
    {
        const QMutexLocker lock(&shared->cellMutex);
        if (shared->cells.size() >= LookupGeometry::kMaxCachedCells)
            shared->cells.clear();
        // Another thread may have stored the same winner meanwhile.
        shared->cells.insert(key, winning);
    }
    answer = winning;
    return true;
}

bool CSurfaceDbSet::nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer)
{
    answer.reset();
    if (!valid || !lookups)
        return true;

    const auto rects = LookupGeometry::nearestRects(lat, lon, radius);
    QVarLengthArray<members_t, 2> members;
    QSet<int> asked;
    for (const rect_t& rect : rects) {
        members.append(membersMeeting(databases, rect));
        for (const int m : members.last())
            asked.insert(m);
    }
    if (asked.isEmpty())
        return true;
    if (asked.size() == 1) {
        CSurfaceDb& db = *databases[std::size_t(*asked.cbegin())];
        if (db.nearestAnswer(lat, lon, radius, answer))
            return true;
        error = fileError(db);
        return false;
    }

    // The chunks of each rectangle in turn, as one database searches them.
    QList<wayChunk_t> chunks;
    for (qsizetype r = 0; r < rects.size(); ++r) {
        if (!gather(databases, members[r], rects[r], chunks, error))
            return false;
    }
    QList<const QList<qint32>*> nodes;
    nodes.reserve(chunks.size());
    for (const wayChunk_t& chunk : std::as_const(chunks))
        nodes.append(&chunk.nodes);
    const qsizetype best = LookupGeometry::nearestChunk(nodes, lat, lon, radius);
    // A nearest chunk whose tag has no row gives no answer, as in one
    // database.
    if (best >= 0 && chunks[best].info)
        answer = answer_t{*chunks[best].info, chunks[best].way};
    return true;
}

// The one database whose box the point's search meets, as nearestAnswer
// asks them.
int CSurfaceDbSet::soleMember(const geo_point_t& point, double radius) const
{
    int sole = kNoMember;
    for (const rect_t& rect : LookupGeometry::nearestRects(point.lat, point.lon, radius)) {
        for (const int m : membersMeeting(databases, rect)) {
            if (sole != kNoMember && sole != m)
                return kSeveralMembers;
            sole = m;
        }
    }
    return sole;
}

bool CSurfaceDbSet::nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers)
{
    answers.clear();
    answers.resize(points.size());
    if (!valid || !lookups)
        return true;
    QList<std::optional<answer_t>> part;
    for (qsizetype first = 0; first < points.size();) {
        const int member = soleMember(points[first], radius);
        qsizetype end = first + 1;
        while (end < points.size() && soleMember(points[end], radius) == member)
            ++end;
        if (member >= 0) {
            CSurfaceDb& db = *databases[std::size_t(member)];
            if (!db.nearestAnswers(points.mid(first, end - first), radius, part)) {
                error = fileError(db);
                return false;
            }
            std::move(part.begin(), part.end(), answers.begin() + first);
        } else if (member == kSeveralMembers) {
            for (qsizetype i = first; i < end; ++i) {
                if (!nearestAnswer(points[i].lat, points[i].lon, radius, answers[i]))
                    return false;
            }
        }
        first = end;
    }
    return true;
}

bool CSurfaceDbSet::wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks)
{
    chunks.clear();
    // The error of the open says why.
    if (!valid)
        return false;
    const rect_t rect{minLat, maxLat, minLon, maxLon};
    return gather(databases, membersMeeting(databases, rect), rect, chunks, error);
}
