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
// and leaves the fault to the reader, which stops there too. It may be fed
// a file as it is read, so that reading stops at the first excess: each
// call takes the bytes read so far and goes on where the last one stopped,
// and finds what one call over the whole text would.
class CXmlLimits
{
public:
    explicit CXmlLimits(const QList<QByteArrayView>& unbounded);

    // False at the first excess in data, the bytes read so far (complete
    // once they are all), with the fault and its byte offset.
    bool scan(QByteArrayView data, bool complete, qsizetype& offset, QString& fault);

    // One pass over a whole text: false at its first NUL byte, else at the
    // first excess, with an error at its line and column that begins with
    // path.
    static bool check(const QString& path, QByteArrayView data, const QList<QByteArrayView>& unbounded, QString& error);

private:
    QList<QByteArrayView> unbounded;
    qsizetype at = 0; // where the next step begins
    bool inUnbounded = false; // just after the start tag of an unbounded element
    bool stopped = false; // at a fault the reader will find
};

#endif // CXMLLIMITS_H
