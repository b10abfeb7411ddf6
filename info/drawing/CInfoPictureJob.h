#ifndef CINFOPICTUREJOB_H
#define CINFOPICTUREJOB_H

#include "CInfoJob.h"
#include "CSurfaceMap.h"
#include "SurfaceInfoOptions.h"

class CChunkRows;
class CInfoSource;
class QIODevice;

// brv_surfaceinfo DATABASE --png FILE: the chunks drawn into a picture of
// --width pixels, coloured --by class or way type, with its world file
// beside it; the colours used are told on the error stream. Of several
// databases, every chunk once, in the order of the database of the whole
// area, under the regions' names and the oldest timestamp.
class CInfoPictureJob : public CInfoJob
{
public:
    explicit CInfoPictureJob(const SurfaceInfo::options_t& options);

    // The world file that goes with the picture `png`: a new one with a
    // picture of the map, none with any other picture of that name.
    static QString worldFileOf(const QString& png);

    QStringList outputs() const override;
    bool read(CInfoSource& source) override;
    bool create(COutputFiles& outputs) override;
    bool write() override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    const SurfaceInfo::options_t& options;
    CInfoSource* source = nullptr;
    CChunkRows* rows = nullptr;
    QIODevice* png = nullptr;
    QIODevice* pgw = nullptr;
    CSurfaceMap map;
};

#endif // CINFOPICTUREJOB_H
