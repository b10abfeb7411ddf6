#ifndef CINFOPOINTJOB_H
#define CINFOPOINTJOB_H

#include "CInfoJob.h"
#include "CSurface.h"
#include "SurfaceInfoOptions.h"

#include <QList>

#include <optional>

// brv_surfaceinfo DATABASE LAT LON: what the reader answers at the point,
// from its grid cell and from the nearest way within --radius; a table, or
// with --json one JSON object per answer.
class CInfoPointJob : public CInfoJob
{
public:
    explicit CInfoPointJob(const SurfaceInfo::options_t& options);

    bool read(CInfoSource& source) override;
    void report(QTextStream& out, QTextStream& err) const override;

private:
    struct answer_t
    {
        QString lookup;
        QString title;
        std::optional<CSurface::info_t> info;
    };

    void printJson(QTextStream& out) const;
    void printTable(QTextStream& out) const;

    const SurfaceInfo::options_t& options;
    QList<answer_t> answers;
};

#endif // CINFOPOINTJOB_H
