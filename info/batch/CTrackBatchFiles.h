#ifndef CTRACKBATCHFILES_H
#define CTRACKBATCHFILES_H

#include <QString>
#include <QStringList>

// The track files of a batch, in the order their rows come: the paths in the
// order given, a file as itself whatever its name, a folder as the files in
// it whose names end in a track suffix (.gpx, .tcx, .kml, .fit, .geojson,
// .json, each also with .gz, in any case), in name order by the characters'
// code points, as "LC_ALL=C ls" lists them. With subfolders, each comes
// where its name falls among the files, its own files in the same order;
// hidden entries and folders reached through a link are left out, so that a
// link back up cannot lead round in a circle. A path that is no folder is
// taken as a file, and one that cannot be read gets its row with the
// reader's error.
class CTrackBatchFiles
{
public:
    CTrackBatchFiles() = delete;

    static QStringList list(const QStringList& paths, bool recursive);
    // Whether the name ends in a track suffix.
    static bool isTrackName(const QString& name);

private:
    static void addFolder(const QString& folder, bool recursive, QStringList& files);
};

#endif // CTRACKBATCHFILES_H
