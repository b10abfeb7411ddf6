/*
 * Reduces the answers of the two virtual lookups to their classification, so that a failed query
 * and a place without data both come back empty.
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
