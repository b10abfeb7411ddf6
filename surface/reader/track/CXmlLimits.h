#ifndef CXMLLIMITS_H
#define CXMLLIMITS_H

#include <QByteArrayView>
#include <QList>
#include <QString>

// What QXmlStreamReader would take too long or too much memory for, found
// in one pass over the bytes before it reads them: it holds every text
// whole, checks an element's attributes against one another, and expands
// entities. A text, comment, name or attribute value of more than
// CTrackFormat::kMaxTextBytes bytes, an element of more than
// CTrackFormat::kMaxAttributes attributes and an entity declaration are
// refused. The texts of the elements named unbounded (by their local name)
// are the points themselves, which the point limit bounds.
//
// The pass follows well-formed XML exactly; where a text is not, it stops
// and leaves the fault to the reader, which stops there too.
class CXmlLimits
{
public:
    CXmlLimits() = delete;

    // False at the first excess, with an error at its line and column that
    // begins with path.
    static bool check(const QString& path, QByteArrayView data, const QList<QByteArrayView>& unbounded, QString& error);
};

#endif // CXMLLIMITS_H
