#ifndef CINFOAREA_H
#define CINFOAREA_H

#include "CSurfaceProfile.h"

#include <QCoreApplication>
#include <QList>
#include <QRectF>
#include <QString>

// Where a run looks outside the area of its database, and the warning that
// says so: there every answer is "no data" for a reason the user can mend,
// such as a track of another region or a box given longitude first.
//
// An area is the box of a file's stored nodes (CSurfaceDb::boundingBox),
// edges included, named in the words of CSurfaceDb::areaText; a point's
// warning gives its edges with as many places as show the point off them. A
// point counts as
// outside when it lies farther from the area than the search radius, so
// that a track along the outermost way, a few metres beside it, does not
// count. A box counts as outside when it does not meet the area.
//
// Of several databases read as one, outside means outside every file's
// area, and the warning names each file with its area: the box around them
// all may hold a point that no file covers, so it would name the wrong
// area.
class CInfoArea
{
    Q_DECLARE_TR_FUNCTIONS(CInfoArea)

public:
    struct area_t
    {
        QString file;
        QRectF box;
    };

    // At least one area.
    CInfoArea(const QList<area_t>& areas, double radius);

    // Each is empty when nothing lies outside.
    QString pointWarning(double lat, double lon) const;
    QString boxWarning(const QRectF& box) const;
    // Names the share of the track's length whose samples lie outside.
    QString trackWarning(const QString& trackFile, const CSurfaceProfile& profile) const;

private:
    bool isOutside(double lat, double lon) const;
    bool meets(const QRectF& box) const;
    // Each area with its edges to the places given.
    QString areasText(int decimals) const;
    int decimalsApart(const QRectF& box) const;

    QList<area_t> areas;
    double radius;
};

#endif // CINFOAREA_H
