/*
 * Turns the given paths into one flat list of files. list() passes anything that is not a folder
 * through unchecked and hands folders to addFolder(), which calls itself for subfolders and keeps
 * only the names isTrackName() accepts. No file is opened and duplicates stay, so a file reached
 * by two paths is listed twice.
 */
#include "CTrackBatchFiles.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kSuffixes[] = {".gpx", ".tcx", ".kml", ".fit", ".geojson", ".json"};

} // namespace

QStringList CTrackBatchFiles::list(const QStringList& paths, bool recursive)
{
    QStringList files;
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            addFolder(path, recursive, files);
        else
            files.append(path);
    }
    return files;
}

bool CTrackBatchFiles::isTrackName(const QString& name)
{
    QString base = name.toLower();
    if (base.endsWith(QLatin1String(".gz")))
        base.chop(3);
    for (const char* suffix : kSuffixes) {
        // Something must stand before the suffix: "a.gpx.gz" is cut to "a.gpx" and passes, while
        // ".gpx" alone does not.
        if (base.endsWith(QLatin1String(suffix)) && base.size() > qsizetype(qstrlen(suffix)))
            return true;
    }
    return false;
}

void CTrackBatchFiles::addFolder(const QString& folder, bool recursive, QStringList& files)
{
    const QDir dir(folder);
    const QDir::Filters filter = recursive ? QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot : QDir::Files;
    for (const QFileInfo& entry : dir.entryInfoList(filter, QDir::Name)) {
        if (entry.isDir()) {
            if (!entry.isSymLink())
                addFolder(entry.filePath(), recursive, files);
        } else if (isTrackName(entry.fileName())) {
            files.append(entry.filePath());
        }
    }
}
