#ifndef CCHECKEDLOOKUP_H
#define CCHECKEDLOOKUP_H

#include "CSurfaceLookup.h"

#include <QCoreApplication>

#include <atomic>

// A database as a profile asks it, watched: a query that fails is
// remembered, so that a profile that reads no answer there is not taken for
// one of a street without data, and once the cancel flag is raised every
// query fails at once, so that a long profile ends at its next sample.
class CCheckedLookup : public CSurfaceLookup
{
public:
    // The flag may be null.
    CCheckedLookup(CSurfaceLookup& lookup, const std::atomic<bool>* cancel);

    bool isValid() const override { return lookup.isValid(); }
    QString errorString() const override;

    bool cellAnswer(double lat, double lon, std::optional<answer_t>& answer) override;
    bool nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer) override;
    // Passed on whole, so that the reader shares its queries; a cancel ends
    // the profile at its next batch of samples.
    bool nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers) override;
    bool wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks) override;

    // Whether a query failed, a cancel included, since the object was made.
    bool failed() const { return queryFailed; }

private:
    bool canceled() const;
    bool checked(bool answered);

    CSurfaceLookup& lookup;
    const std::atomic<bool>* cancel;
    bool queryFailed = false;
};

#endif // CCHECKEDLOOKUP_H
