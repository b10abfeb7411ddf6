/*
 * Each query empties its result, looks at the cancel flag, forwards to the wrapped lookup and
 * passes the outcome through one function that remembers failures.
 */
#include "CCheckedLookup.h"

CCheckedLookup::CCheckedLookup(CSurfaceLookup& lookup, const std::atomic<bool>* cancel)
    : lookup(lookup)
    , cancel(cancel)
{}

QString CCheckedLookup::errorString() const
{
    // The flag goes first: a query it stopped never reached the lookup, which then has no error to
    // tell.
    return canceled() ? QCoreApplication::translate("CSurfaceInfo", "Canceled.") : lookup.errorString();
}

bool CCheckedLookup::cellAnswer(double lat, double lon, std::optional<answer_t>& answer)
{
    answer.reset();
    return checked(!canceled() && lookup.cellAnswer(lat, lon, answer));
}

bool CCheckedLookup::nearestAnswer(double lat, double lon, double radius, std::optional<answer_t>& answer)
{
    answer.reset();
    return checked(!canceled() && lookup.nearestAnswer(lat, lon, radius, answer));
}

bool CCheckedLookup::nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers)
{
    answers.clear();
    // Sized before the flag is read, so a canceled call for three points still leaves three empty
    // answers.
    answers.resize(points.size());
    return checked(!canceled() && lookup.nearestAnswers(points, radius, answers));
}

bool CCheckedLookup::wayChunks(double minLat, double maxLat, double minLon, double maxLon, QList<wayChunk_t>& chunks)
{
    chunks.clear();
    return checked(!canceled() && lookup.wayChunks(minLat, maxLat, minLon, maxLon, chunks));
}

bool CCheckedLookup::canceled() const
{
    return cancel && cancel->load(std::memory_order_acquire);
}

bool CCheckedLookup::checked(bool answered)
{
    // Stays true once set; a later query that succeeds does not clear it.
    queryFailed = queryFailed || !answered;
    return answered;
}
