/*
 * Opens the databases of a run and gives its jobs one view of them, be it one file or several.
 * open() builds the set, which owns the files, and for several files the joint tables over them;
 * lookups, rows, track and warnings draw on these. Accessors that do not call open() themselves
 * need it to have succeeded. A null tables member marks the single file.
 */
#include "CInfoSource.h"

#include "CCheckedLookup.h"
#include "CEchoedText.h"
#include "CInfoArea.h"
#include "CSurfaceDbSet.h"
#include "CSurfaceDbSetTables.h"
#include "CSurfaceInfo.h"
#include "CSurfaceTrackReport.h"


CInfoSource::CInfoSource(const SurfaceInfo::options_t& options, const std::atomic<bool>* cancel)
    : options(options)
    , cancel(cancel)
{}

// Defined here because the header just declares the classes its unique pointers hold, and deleting
// them needs their definitions.
CInfoSource::~CInfoSource() = default;

bool CInfoSource::open()
{
    if (opened)
        return set && set->isValid();
    // Set before the attempt, so that a failed open is not tried again and the warnings below are
    // not gathered twice.
    opened = true;
    // The set opens each file as the tables the jobs read, so that a file is
    // opened once for its lookups and its rows.
    set = std::make_unique<CSurfaceDbSet>(options.databases, CSurfaceDb::eModeFull, [this](const QString& file, CSurfaceDb::mode_e) {
        auto db = std::make_unique<CSurfaceDbTables>(file);
        db->setCancel(cancel);
        // The set takes over the object; files keeps a plain pointer, valid as long as the set
        // holds it.
        files.append(db.get());
        return db;
    });
    if (!set->isValid()) {
        files.clear();
        error = set->errorString();
        return false;
    }
    if (files.size() > 1) {
        QList<int> precedence;
        for (int f = 0; f < set->count(); ++f)
            precedence.append(set->precedence(f));
        tables = std::make_unique<CSurfaceDbSetTables>(files, precedence);
    }
    const CInfoArea outside = area(options.radius);
    if (options.point)
        warn(outside.pointWarning(options.lat, options.lon));
    if (options.bbox)
        warn(outside.boxWarning(*options.bbox));
    return true;
}

QRectF CInfoSource::boundingBox() const
{
    return files.size() == 1 ? files[0]->boundingBox() : set->boundingBox();
}

QString CInfoSource::region() const
{
    QStringList names;
    for (const CSurfaceDbTables* db : files) {
        const QString name = db->metaData().value(SurfaceDbFormat::metaKey(SurfaceDbFormat::eMetaName));
        if (!names.contains(name))
            names.append(name);
    }
    return names.join(QStringLiteral(", "));
}

QDateTime CInfoSource::osmTimestamp() const
{
    QDateTime oldest;
    for (const CSurfaceDbTables* db : files) {
        const QDateTime time = db->osmTimestamp();
        // One file of unknown age leaves the age of the whole unknown; otherwise files 3 and 5
        // days old give 5 days.
        if (!time.isValid())
            return QDateTime();
        if (!oldest.isValid() || time < oldest)
            oldest = time;
    }
    return oldest;
}

CSurfaceLookup& CInfoSource::lookup()
{
    if (files.size() == 1)
        return *files[0];
    return *set;
}

// The set names the file itself.
QString CInfoSource::lookupError()
{
    return files.size() == 1 ? fileError(*files[0]) : set->errorString();
}

QString CInfoSource::fileError(const CSurfaceDbTables& db) const
{
    return CSurfaceInfo::tr("%1: %2").arg(CEchoedText::of(db.filePath()), db.errorString());
}

CChunkRows* CInfoSource::chunks()
{
    if (!tables)
        return files[0];
    // After a success the tags are not read again; a failure leaves the flag unset, so the next
    // call tries once more.
    if (!tablesRead && !tables->readFileTags()) {
        error = tables->errorString();
        return nullptr;
    }
    tablesRead = true;
    return tables.get();
}

QString CInfoSource::chunksError() const
{
    if (tables)
        return tables->errorString();
    return fileError(*files[0]);
}

const CInfoTrack* CInfoSource::track()
{
    if (!open())
        return nullptr;
    // The outcome is kept, also a failure: later calls then return null without computing again.
    if (!trackComputed)
        trackComputed = computeTrack();
    return *trackComputed ? &infoTrack : nullptr;
}

// A query that fails is the database's error, not the track's, and a cancel
// stops the profile at its next sample.
bool CInfoSource::computeTrack()
{
    CCheckedLookup checked(lookup(), cancel);
    const bool computed = infoTrack.compute(checked, options);
    // Asked before the result, so that a failed query is reported as such whatever compute()
    // returned.
    if (checked.failed()) {
        error = lookupError();
        return false;
    }
    if (!computed) {
        error = infoTrack.errorString();
        return false;
    }
    // The profile searches with the radius of its own settings, so the area is built anew rather
    // than with options.radius as in open().
    warn(area(CSurfaceTrackReport::searchRadius(infoTrack.settings())).trackWarning(CEchoedText::of(options.track), infoTrack.profile()));
    return true;
}

const CInfoTrack* CInfoSource::trackWithLines()
{
    if (!track())
        return nullptr;
    if (!infoTrack.makeLines()) {
        error = infoTrack.errorString();
        return nullptr;
    }
    return &infoTrack;
}

// Each file's own area, also of several: the box around them all may hold
// what none of them covers. The radius is the one of the lookup asked.
CInfoArea CInfoSource::area(double radius) const
{
    QList<CInfoArea::area_t> areas;
    for (const CSurfaceDbTables* db : files)
        areas.append({db->filePath(), db->boundingBox()});
    return CInfoArea(areas, radius);
}

QStringList CInfoSource::warnings() const
{
    // The tables' warnings are fetched at each call and not stored, as they grow with the rows
    // read.
    return tables ? warningList + tables->versionWarnings() : warningList;
}

void CInfoSource::warn(const QString& warning)
{
    if (!warning.isEmpty())
        warningList.append(warning);
}
