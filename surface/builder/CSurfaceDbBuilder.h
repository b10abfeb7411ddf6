#ifndef CSURFACEDBBUILDER_H
#define CSURFACEDBBUILDER_H

#include <QCoreApplication>
#include <QRectF>
#include <QString>

#include <atomic>
#include <functional>

// Builds a surface database from an OSM PBF extract: reads the extract twice
// (ways, then the locations of their nodes), writes the database under a
// temporary name and moves it over the target. The file it writes is
// described in SurfaceDbFormat.h.
class CSurfaceDbBuilder
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceDbBuilder)
public:
    struct options_t
    {
        QString source; // path of the OSM PBF extract
        QString target; // path of the database to write
        QString name; // region name, stored in the meta data
        QRectF area; // degrees, x = longitude; clips only with width and height > 0
        qint32 chunkSize = 16; // nodes between chunk starts; at least 1
    };

    // Fraction from 0.0 to 1.0 and the phase's message.
    using progress_f = std::function<void(double fraction, const QString& message)>;

    // File names of surface databases end in this suffix, after the region name and a dot.
    static constexpr const char* fileSuffix = "surface.sqlite";

    explicit CSurfaceDbBuilder(const options_t& options);

    // True when the new database stands at the target. `cancel` may be null;
    // when it reads true the build stops at its next check with "Canceled.".
    // Refused before the extract is read: a source or an existing target that
    // is not a regular file, a target's ".old" name taken by a directory or
    // a node of another kind, an empty target, a target folder that cannot be
    // written, a target another build is writing, and a build that cannot
    // load Qt's SQLite driver or open its file. Fails when the source changes
    // while it is read, and when the target is no longer a regular file (or
    // nothing) at the end. A rebuild gives the new file the old one's
    // permission bits and, as root, its owner and group.
    bool build(const progress_f& progress, const std::atomic<bool>* cancel);

    // A region name for `source`; keeps `name` when `previousSource` is the same path.
    static QString nameForSource(const QString& source, const QString& previousSource, const QString& name);
    // The database file name (no directory) for a region; empty for a blank name.
    static QString fileName(const QString& name);

    options_t options;
    QString error;
    qint64 waysWritten = 0;
    qint64 nodesWritten = 0;
    qint64 chunksWritten = 0;
    qint64 tagsWritten = 0;
};

#endif // CSURFACEDBBUILDER_H
