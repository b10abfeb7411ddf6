/*
 * Reduces an answer to its classification, dropping the way and the difference between failure and
 * no data, and answers a list of points through the virtual single-point query.
 */
#include "CSurfaceLookup.h"

std::optional<CSurface::info_t> CSurfaceLookup::lookupCell(double lat, double lon)
{
    std::optional<answer_t> answer;
    if (!cellAnswer(lat, lon, answer) || !answer)
        return std::nullopt;
    return answer->info;
}

std::optional<CSurface::info_t> CSurfaceLookup::lookupNearest(double lat, double lon, double radius)
{
    std::optional<answer_t> answer;
    if (!nearestAnswer(lat, lon, radius, answer) || !answer)
        return std::nullopt;
    return answer->info;
}

bool CSurfaceLookup::nearestAnswers(const QList<geo_point_t>& points, double radius, QList<std::optional<answer_t>>& answers)
{
    answers.clear();
    answers.resize(points.size());
    for (qsizetype i = 0; i < points.size(); ++i) {
        // Stops at the first failure: if the third of five points fails, answers still has five
        // entries, the last two empty because they were never asked.
        if (!nearestAnswer(points[i].lat, points[i].lon, radius, answers[i]))
            return false;
    }
    return true;
}
