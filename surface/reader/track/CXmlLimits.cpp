#include "CXmlLimits.h"

#include "CTrackFile.h"
#include "CTrackFormat.h"

#include <cstring>

namespace {

// Thrown where the text is not well-formed: the reader will say so.
struct malformed_t
{};

struct excess_t
{
    qsizetype offset;
    QString fault;
};

class CLimitScan
{
public:
    CLimitScan(QByteArrayView data, const QList<QByteArrayView>& unbounded)
        : data(data)
        , unbounded(unbounded)
    {}

    void scan()
    {
        while (at < data.size()) {
            const qsizetype less = find("<", at);
            checkText(at, (less < 0 ? data.size() : less) - at);
            if (less < 0)
                return;
            at = less;
            markup();
        }
    }

private:
    const QByteArrayView data;
    const QList<QByteArrayView>& unbounded;
    qsizetype at = 0;
    bool inUnbounded = false; // just after the start tag of an unbounded element

    qsizetype find(const char* needle, qsizetype from) const { return data.indexOf(QByteArrayView(needle), from); }

    qsizetype findOrStop(const char* needle, qsizetype from) const
    {
        const qsizetype found = find(needle, from);
        if (found < 0)
            throw malformed_t();
        return found;
    }

    bool startsWith(const char* prefix) const { return data.sliced(at).startsWith(QByteArrayView(prefix)); }

    void checkText(qsizetype from, qsizetype size) const
    {
        if (size > CTrackFormat::kMaxTextBytes && !inUnbounded)
            throw excess_t{from, CTrackFile::tr("a text of more than %1 bytes").arg(CTrackFormat::kMaxTextBytes)};
    }

    void checkName(qsizetype from, qsizetype size) const
    {
        if (size > CTrackFormat::kMaxTextBytes)
            throw excess_t{from, CTrackFile::tr("a name of more than %1 bytes").arg(CTrackFormat::kMaxTextBytes)};
    }

    // Text between the markers of a comment, CDATA section or instruction.
    void skipTo(const char* close, qsizetype contentAt)
    {
        const qsizetype end = findOrStop(close, contentAt);
        const bool keep = inUnbounded;
        inUnbounded = false;
        checkText(contentAt, end - contentAt);
        inUnbounded = keep;
        at = end + qsizetype(std::strlen(close));
    }

    void markup()
    {
        if (startsWith("<!--")) {
            skipTo("-->", at + 4);
        } else if (startsWith("<![CDATA[")) {
            skipTo("]]>", at + 9);
        } else if (startsWith("<?")) {
            skipTo("?>", at + 2);
        } else if (startsWith("<!")) {
            documentType();
        } else if (startsWith("</")) {
            const qsizetype close = findOrStop(">", at);
            checkName(at + 2, close - at - 2);
            inUnbounded = false;
            at = close + 1;
        } else {
            startTag();
        }
    }

    // Quoted literals and an internal subset in brackets may hold '>'.
    void documentType()
    {
        const qsizetype start = at;
        int brackets = 0;
        for (++at; at < data.size(); ++at) {
            const char c = data[at];
            if (c == '"' || c == '\'') {
                const qsizetype close = data.indexOf(c, at + 1);
                if (close < 0)
                    throw malformed_t();
                at = close;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                break;
            }
        }
        if (at == data.size())
            throw malformed_t();
        ++at;
        const QByteArrayView declaration = data.sliced(start, at - start);
        if (declaration.size() > CTrackFormat::kMaxTextBytes)
            throw excess_t{start, CTrackFile::tr("a document type of more than %1 bytes").arg(CTrackFormat::kMaxTextBytes)};
        if (declaration.indexOf(QByteArrayView("<!ENTITY")) >= 0)
            throw excess_t{start, CTrackFile::tr("an entity declaration, which no track file needs")};
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

    static bool endsName(char c) { return isSpace(c) || c == '=' || c == '>' || c == '/'; }

    qsizetype nameEnd(qsizetype from) const
    {
        qsizetype end = from;
        while (end < data.size() && !endsName(data[end]))
            ++end;
        return end;
    }

    void skipSpace()
    {
        while (at < data.size() && isSpace(data[at]))
            ++at;
    }

    void startTag()
    {
        const qsizetype start = at;
        const qsizetype nameStart = at + 1, nameStop = nameEnd(nameStart);
        checkName(nameStart, nameStop - nameStart);
        const QByteArrayView name = data.sliced(nameStart, nameStop - nameStart);
        at = nameStop;
        int attributes = 0;
        for (;;) {
            skipSpace();
            if (at >= data.size())
                throw malformed_t();
            if (data[at] == '>' || data[at] == '/')
                break;
            const qsizetype attributeStop = nameEnd(at);
            checkName(at, attributeStop - at);
            if (++attributes > CTrackFormat::kMaxAttributes)
                throw excess_t{start, CTrackFile::tr("an element with more than %1 attributes").arg(CTrackFormat::kMaxAttributes)};
            at = attributeStop;
            skipSpace();
            if (at >= data.size() || data[at] != '=')
                throw malformed_t();
            ++at;
            skipSpace();
            if (at >= data.size() || (data[at] != '"' && data[at] != '\''))
                throw malformed_t();
            const qsizetype close = data.indexOf(data[at], at + 1);
            if (close < 0)
                throw malformed_t();
            inUnbounded = false;
            checkText(at + 1, close - at - 1);
            at = close + 1;
        }
        const bool empty = data[at] == '/';
        at = findOrStop(">", at) + 1;
        const QByteArrayView local = name.sliced(name.lastIndexOf(':') + 1);
        inUnbounded = !empty && unbounded.contains(local);
    }
};

} // namespace

bool CXmlLimits::check(const QString& path, QByteArrayView data, const QList<QByteArrayView>& unbounded, QString& error)
{
    try {
        CLimitScan(data, unbounded).scan();
    } catch (const malformed_t&) {
    } catch (const excess_t& excess) {
        qint64 line = 0, column = 0;
        CTrackFormat::textPosition(data, excess.offset, line, column);
        error = CTrackFormat::textError(path, line, column, excess.fault);
        return false;
    }
    return true;
}
