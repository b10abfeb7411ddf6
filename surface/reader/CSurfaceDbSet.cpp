#include "CSurfaceDbSet.h"

#include "LookupGeometry.h"
#include "SharedCache.h"
#include "SurfaceDbShared.h"
#include "SurfaceDbFormat.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QVarLengthArray>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numeric>
#include <tuple>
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

// The error of a file's reader, named by the file unless it names it
// already, as the errors of an open do.
QString fileError(const CSurfaceDb& db)
{
    const QString named = db.filePath() + QStringLiteral(": ");
    return db.errorString().startsWith(named) ? db.errorString() : CSurfaceDbSet::tr("%1: %2").arg(db.filePath(), db.errorString());
}

// The files that paths name: a file as given, a folder as its databases in
// name order; a file named twice is taken once. False with an error text
// for a folder without databases.
bool expandPaths(const QStringList& paths, QStringList& files, QString& error)
{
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
        const QStringList inFolder = CSurfaceDbSet::folderEntries(path);
        if (inFolder.isEmpty()) {
            error = CSurfaceDbSet::tr("%1: no surface databases (*.%2) in this folder").arg(path, QLatin1String(SurfaceDbFormat::kFileSuffix));
            return false;
        }
        for (const QString& file : inFolder)
            add(file);
    }
    return true;
}

// Descriptors of each database: its reader's SQLite file, and one for a
// reader of more of it (a host's subclass with a connection of its own, as
// the info tool's tables have). Those the process holds already come on
// top, and room for what a host and Qt open meanwhile.
constexpr rlim_t kDescriptorsPerDatabase = 2;
constexpr rlim_t kSpareDescriptors = 32;

rlim_t openDescriptors()
{
    return rlim_t(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

// Each database keeps its SQLite file open: the soft limit of descriptors
// is raised toward the hard one as far as the files need, and as far as a
// second reader of each would (a tool's tables keep one beside the set's),
// where the hard limit allows. False with an error text with the numbers
// when even the hard limit is below what the set itself needs.
bool enoughDescriptors(qsizetype files, QString& error)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    const rlim_t held = openDescriptors();
    const rlim_t needed = held + rlim_t(files) + kSpareDescriptors;
    const rlim_t wanted = held + kDescriptorsPerDatabase * rlim_t(files) + kSpareDescriptors;
    if (limit.rlim_cur >= wanted)
        return true;
    const rlim_t reachable = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(limit.rlim_max, wanted);
    if (reachable > limit.rlim_cur) {
        struct rlimit raised = limit;
        raised.rlim_cur = reachable;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    if (limit.rlim_cur >= needed)
        return true;
    error = CSurfaceDbSet::tr("%1 databases need about %2 file descriptors (%3 open already), and the process may have at most %4 "
                              "(its hard limit; ulimit -Hn)")
                .arg(files)
                .arg(qulonglong(needed))
                .arg(qulonglong(held))
                .arg(qulonglong(limit.rlim_cur));
    return false;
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

// The positions of the databases in the order that decides which one answers
// for a way that several hold: the newest OSM timestamp first (none is the
// oldest), then the newest build, then the first file name and path, so
// that the order the files are given in never matters.
std::vector<int> precedenceOf(const databases_t& databases)
{
    const auto secondsOf = [](const QDateTime& time) {
        return time.isValid() ? time.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
    };
    std::vector<int> order(databases.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const CSurfaceDb& x = *databases[std::size_t(a)];
        const CSurfaceDb& y = *databases[std::size_t(b)];
        const qint64 osmX = secondsOf(x.osmTimestamp());
        const qint64 osmY = secondsOf(y.osmTimestamp());
        if (osmX != osmY)
            return osmX > osmY;
        const qint64 builtX = secondsOf(x.created());
        const qint64 builtY = secondsOf(y.created());
        if (builtX != builtY)
            return builtX > builtY;
        const QFileInfo fx(x.filePath());
        const QFileInfo fy(y.filePath());
        return std::make_tuple(fx.fileName(), fx.absoluteFilePath()) < std::make_tuple(fy.fileName(), fy.absoluteFilePath());
    });
    std::vector<int> ranks(databases.size());
    for (std::size_t r = 0; r < order.size(); ++r)
        ranks[std::size_t(order[r])] = int(r);
    return ranks;
}

// Keeps of each way the chunks of the one database that answers for it: the
// first in precedence among the members that hold the way anywhere, so that
// a newer version of a way outside the rectangle hides an older one inside
// it. Chunks come by member; false with an error text naming the file whose
// read failed.
bool keepAnswering(QList<wayChunk_t>& chunks, databases_t& databases, const std::vector<int>& ranks, const members_t& members,
                   QString& error)
{
    std::stable_sort(chunks.begin(), chunks.end(), [](const wayChunk_t& a, const wayChunk_t& b) { return a.way < b.way; });
    qsizetype out = 0;
    for (qsizetype first = 0; first < chunks.size();) {
        const qint64 way = chunks[first].way;
        int best = chunks[first].source;
        qsizetype end = first + 1;
        for (; end < chunks.size() && chunks[end].way == way; ++end) {
            if (ranks[std::size_t(chunks[end].source)] < ranks[std::size_t(best)])
                best = chunks[end].source;
        }
        bool hidden = false;
        for (const int m : members) {
            if (hidden || ranks[std::size_t(m)] >= ranks[std::size_t(best)])
                continue;
            CSurfaceDb& db = *databases[std::size_t(m)];
            if (!db.holdsWay(way, hidden)) {
                error = fileError(db);
                return false;
            }
        }
        for (qsizetype i = first; i < end; ++i) {
            if (hidden || chunks[i].source != best)
                continue;
            if (out != i)
                chunks[out] = std::move(chunks[i]);
            ++out;
        }
        first = end;
    }
    chunks.resize(out);
    return true;
}

// The chunks of the members in the rectangle, appended to chunks as one
// database would give them. False with an error text naming the file whose
// query failed, or saying that memory ran out.
bool gather(databases_t& databases, const std::vector<int>& ranks, const members_t& members, const rect_t& rect, QList<wayChunk_t>& chunks,
            QString& error)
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
        if (!keepAnswering(merged, databases, ranks, members, error))
            return false;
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
    if (!expandPaths(paths, files, error) || !enoughDescriptors(files.size(), error) || !open(files, mode, opener)) {
        databases.clear();
        box = QRectF();
        return;
    }
    ranks = precedenceOf(databases);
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

namespace {

// The files' absolute paths in order, joined -> the cells of the sets of
// those files, under the files' build stamps, joined.
CSharedCache<CSurfaceDbSet::shared_t>& sharedCache()
{
    static CSharedCache<CSurfaceDbSet::shared_t> instance;
    return instance;
}

} // namespace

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
    shared = sharedCache().find(key, stamp);
    if (!shared)
        shared = sharedCache().adopt(key, stamp, std::make_shared<shared_t>());
}

void CSurfaceDbSet::releaseShared(const QList<QString>& keep)
{
    QSet<QString> kept;
    for (const QString& path : keep)
        kept.insert(QFileInfo(path).absoluteFilePath());
    sharedCache().release([&kept](const QString& key) {
        const QStringList paths = key.split(kKeySeparator);
        return std::all_of(paths.cbegin(), paths.cend(), [&kept](const QString& path) { return kept.contains(path); });
    });
}

qint64 CSurfaceDbSet::sharedCount()
{
    return sharedCache().size();
}

QStringList CSurfaceDbSet::folderEntries(const QString& folder)
{
    // Every kind of entry: a broken link, a FIFO or a folder under the name
    // of a database is an error of the set, not one left out unseen.
    const QDir dir(folder);
    QStringList files;
    const QString filter = QStringLiteral("*.") + QLatin1String(SurfaceDbFormat::kFileSuffix);
    for (const QString& name :
         dir.entryList({filter}, QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::CaseSensitive, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

int CSurfaceDbSet::precedence(int index) const
{
    return ranks[std::size_t(index)];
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
    if (!gather(databases, ranks, members, cellRect, chunks, error))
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
        if (!gather(databases, ranks, members[r], rects[r], chunks, error))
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
    return gather(databases, ranks, membersMeeting(databases, rect), rect, chunks, error);
}
