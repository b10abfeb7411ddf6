#ifndef CSURFACETRACKREPORT_H
#define CSURFACETRACKREPORT_H

#include "CSurfaceProfile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

class QTextStream;

// What brv_surfaceinfo tells about the surface along a track: a table of
// lengths and shares per surface class, way type and label with the
// stretches that are not paved, or the same as one JSON object, and one CSV
// row per sample. Each says which lookup answered; the machine outputs name
// lookups and travel modes by the keys the command line takes. The table and
// the JSON say the travel mode and GPS accuracy the match used, whether they
// were found from the track, and where the match broke.
class CSurfaceTrackReport
{
    Q_DECLARE_TR_FUNCTIONS(CSurfaceTrackReport)

public:
    // Stretches listed in the table; the rest are counted in one line.
    static constexpr int kMaxStretchRows = 20;

    CSurfaceTrackReport(const CSurfaceProfile& profile, const QString& trackFile, const CSurfaceProfile::options_t& options);

    // How far the lookup the options choose looks for ways.
    static double searchRadius(const CSurfaceProfile::options_t& options);

    void printTable(QTextStream& out) const;
    void printJson(QTextStream& out) const;
    QByteArray csv() const;

private:
    // How many samples, how far apart and what answered them.
    QString samplesText() const;
    // The travel mode and GPS accuracy the match used, and why.
    QString travelText() const;
    QString accuracyText() const;
    void printBreaks(QTextStream& out) const;

    const CSurfaceProfile& profile;
    QString trackFile;
    CSurfaceProfile::options_t options;
};

#endif // CSURFACETRACKREPORT_H
