#ifndef CSURFACEINFO_H
#define CSURFACEINFO_H

#include "CSurfaceGeoJson.h"
#include "CSurfaceMap.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// The front end of brv_surfaceinfo: looks into a surface database and tells
// what it holds (a summary table), what the reader answers at a point, or
// draws it as a picture or exports it as GeoJSON.
class CSurfaceInfo
{
public:
    struct options_t
    {
        QString database;
        bool point = false;
        double lat = 0.0;
        double lon = 0.0;
        double radius = 25.0; // metres
        bool json = false;
        QString png;
        QString geojson;
        bool geojsonSeq = false; // the GeoJSON as a text sequence
        CSurfaceGeoJson::per_e per = CSurfaceGeoJson::ePerChunk;
        CSurfaceMap::by_e by = CSurfaceMap::eByClass;
        int width = 2000;
        std::optional<QRectF> bbox; // degrees, x = longitude, y = latitude
        QString track;
        double step = 10.0; // metres
        QString csv;
        bool map = false;
    };

    CSurfaceInfo();

    // Fills the options from the command line; opens no file. Help, version
    // and malformed options are answered by the parser, which ends the
    // process; a wrong number of arguments shows the help with status 1.
    bool parse(const QStringList& arguments);
    // The exit status: 0 on success, 1 after an error line.
    int run();

    const options_t& settings() const { return options; }
    QString errorString() const { return error; }

private:
    bool checkOptions();
    bool checkTrackOptions();
    bool runSummary(QTextStream& out);
    bool runPoint(QTextStream& out);
    bool runExports(QTextStream& err);
    bool runTrack(QTextStream& out, QTextStream& err);

    QCommandLineParser parser;
    QCommandLineOption radiusOption;
    QCommandLineOption jsonOption;
    QCommandLineOption pngOption;
    QCommandLineOption byOption;
    QCommandLineOption widthOption;
    QCommandLineOption bboxOption;
    QCommandLineOption geojsonOption;
    QCommandLineOption geojsonSeqOption;
    QCommandLineOption perOption;
    QCommandLineOption trackOption;
    QCommandLineOption stepOption;
    QCommandLineOption csvOption;
    QCommandLineOption mapOption;

    options_t options;
    QString error;
};

#endif // CSURFACEINFO_H
