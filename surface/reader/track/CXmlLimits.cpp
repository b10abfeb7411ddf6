/*
 * Passes over the raw bytes of an XML text and refuses overlong texts and names, too many
 * attributes and entity declarations before an XML reader works on them. It goes in steps, and the
 * place and state reached are kept between calls, so a text can be scanned while it is still
 * growing. Steps end early by exceptions: an excess becomes an error, malformed markup stops the
 * pass and is left to the XML reader, and an incomplete step waits for more bytes. A whole text is
 * checked in one call, which also looks for NUL bytes and turns the offset into line and column.
 */
#include "CXmlLimits.h"

#include "CTrackFile.h"
#include "CTrackFormat.h"

#include <cstring>

namespace {

// Thrown where the text is not well-formed: the reader will say so.
struct malformed_t
{};

// Thrown where a step needs more bytes than have been read.
struct incomplete_t
{};

// Thrown where a limit is passed; offset counts from the start of the data and marks where the
// text, name, tag or declaration at fault begins.
struct excess_t
{
    qsizetype offset;
    QString fault;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// '=' ends an attribute's name and '/' that of an empty element such as <a/>.
bool endsName(char c)
{
    return isSpace(c) || c == '=' || c == '>' || c == '/';
}

// One step of the pass at a time: the text up to the next '<', or one
// piece of markup. A step that throws leaves at where it began.
class CLimitScan
{
public:
    // at and inUnbounded are references to the caller's state, so progress outlives this object,
    // which serves a single scan.
    CLimitScan(QByteArrayView data, const QList<QByteArrayView>& unbounded, qsizetype& at, bool& inUnbounded)
        : data(data)
        , unbounded(unbounded)
        , at(at)
        , inUnbounded(inUnbounded)
    {}

    void scan()
    {
        while (at < data.size()) {
            const qsizetype less = data.indexOf('<', at);
            // Checked before the '<' is known to exist, so a text already too long is refused
            // without waiting for its end.
            checkText(at, (less < 0 ? data.size() : less) - at);
            // at still marks the start of the text, so the next scan measures it whole. A newline
            // after the root's end tag ends here too; for a complete text that is simply the end.
            if (less < 0)
                throw incomplete_t();
            // Moved past the text before the markup is read: if step() throws, the next scan
            // resumes at this '<'.
            at = less;
            step();
        }
    }

private:
    const QByteArrayView data;
    const QList<QByteArrayView>& unbounded;
    qsizetype& at;
    bool& inUnbounded;

    // The steps work on a copy of the place and the state, committed when
    // the step is whole.
    void step()
    {
        qsizetype here = at;
        bool unboundedHere = inUnbounded;
        markup(here, unboundedHere);
        at = here;
        inUnbounded = unboundedHere;
    }

    // size is that of the bytes as written, and exempt lifts the limit for elements whose texts
    // are points.
    void checkText(qsizetype from, qsizetype size, bool exempt) const
    {
        if (size > CTrackFormat::kMaxTextBytes && !exempt)
            throw excess_t{from, CTrackFile::tr("a text of more than %1 bytes").arg(CTrackFormat::kMaxTextBytes)};
    }

    void checkText(qsizetype from, qsizetype size) const { checkText(from, size, inUnbounded); }

    void checkName(qsizetype from, qsizetype size) const
    {
        if (size > CTrackFormat::kMaxTextBytes)
            throw excess_t{from, CTrackFile::tr("a name of more than %1 bytes").arg(CTrackFormat::kMaxTextBytes)};
    }

    // Where needle begins, from on; a text that ends first may still be too
    // long, measured from contentAt.
    qsizetype findOrNeedMore(const char* needle, qsizetype from, qsizetype contentAt) const
    {
        const qsizetype found = data.indexOf(QByteArrayView(needle), from);
        if (found >= 0)
            return found;
        // Not exempt: a comment, CDATA section or instruction is bounded even inside an element
        // whose text is not.
        checkText(contentAt, data.size() - contentAt, false);
        throw incomplete_t();
    }

    bool startsWith(qsizetype here, const char* prefix) const
    {
        const QByteArrayView rest = data.sliced(here);
        const QByteArrayView wanted(prefix);
        // What there is fits so far, as "<![CD" does for a CDATA section, so the kind of markup
        // cannot be told yet.
        if (rest.size() < wanted.size() && wanted.startsWith(rest))
            throw incomplete_t();
        return rest.startsWith(wanted);
    }

    // Text between the markers of a comment, CDATA section or instruction.
    void skipTo(qsizetype& here, const char* close, qsizetype contentAt) const
    {
        // The search starts after the opening marker, so the dashes of "<!-->" do not close the
        // comment they open.
        const qsizetype end = findOrNeedMore(close, contentAt, contentAt);
        checkText(contentAt, end - contentAt, false);
        here = end + qsizetype(std::strlen(close));
    }

    // Told apart by the byte after '<', the hot path: most markup is tags.
    void markup(qsizetype& here, bool& unboundedHere) const
    {
        if (here + 1 >= data.size())
            throw incomplete_t();
        switch (data[here + 1]) {
        case '!':
            // Neither comments nor CDATA sections nor instructions touch unboundedHere, so the
            // text after them is still judged by the element around it. Skipping them whole keeps
            // a '<' inside from being taken for a tag.
            if (startsWith(here, "<!--"))
                skipTo(here, "-->", here + 4);
            else if (startsWith(here, "<![CDATA["))
                skipTo(here, "]]>", here + 9);
            else
                documentType(here);
            break;
        case '?': skipTo(here, "?>", here + 2); break;
        case '/': endTag(here, unboundedHere); break;
        default: startTag(here, unboundedHere); break;
        }
    }

    void endTag(qsizetype& here, bool& unboundedHere) const
    {
        const qsizetype close = data.indexOf('>', here);
        checkName(here + 2, (close < 0 ? data.size() : close) - here - 2);
        if (close < 0)
            throw incomplete_t();
        // The text that follows belongs to the parent and is bounded, whatever the parent's name.
        unboundedHere = false;
        here = close + 1;
    }

    // Quoted literals and an internal subset in brackets may hold '>'.
    void documentType(qsizetype& here) const
    {
        const qsizetype start = here;
        int brackets = 0;
        qsizetype i = here + 1;
        for (; i < data.size(); ++i) {
            const char c = data[i];
            if (c == '"' || c == '\'') {
                // A quoted literal is jumped over whole, so brackets and '>' in it do not count.
                // Without its closing quote the loop ends on the opening one, which the test for
                // '>' below takes as incomplete.
                const qsizetype close = data.indexOf(c, i + 1);
                if (close < 0)
                    break;
                i = close;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                break;
            }
        }
        // The part read so far is checked even when the end is missing, so an excess shows without
        // waiting for the rest. When the loop ran out, i equals the size, hence the min.
        const QByteArrayView declaration = data.sliced(start, std::min(i + 1, data.size()) - start);
        if (declaration.size() > CTrackFormat::kMaxTextBytes)
            throw excess_t{start, CTrackFile::tr("a document type of more than %1 bytes").arg(CTrackFormat::kMaxTextBytes)};
        // The limits here measure bytes as written, whereas a short reference to an entity can
        // expand to a far longer text.
        if (declaration.indexOf(QByteArrayView("<!ENTITY")) >= 0)
            throw excess_t{start, CTrackFile::tr("an entity declaration, which no track file needs")};
        if (i >= data.size() || data[i] != '>')
            throw incomplete_t();
        here = i + 1;
    }

    qsizetype nameEnd(qsizetype from) const
    {
        qsizetype end = from;
        while (end < data.size() && !endsName(data[end]))
            ++end;
        return end;
    }

    // The position returned holds a byte, so callers may read data[p] without a test of their own.
    qsizetype skipSpace(qsizetype from) const
    {
        while (from < data.size() && isSpace(data[from]))
            ++from;
        if (from == data.size())
            throw incomplete_t();
        return from;
    }

    void startTag(qsizetype& here, bool& unboundedHere) const
    {
        const qsizetype start = here;
        const qsizetype nameStart = here + 1, nameStop = nameEnd(nameStart);
        checkName(nameStart, nameStop - nameStart);
        const QByteArrayView name = data.sliced(nameStart, nameStop - nameStart);
        qsizetype p = nameStop;
        int attributes = 0;
        for (;;) {
            // Each turn takes one attribute. In <a b="1"> p goes from the space at 2 to the name
            // at 3, '=' at 4 and the quote at 5, then past the closing quote to '>' at 8, which
            // ends the loop. Following the quotes keeps a '>' inside a value from ending the tag.
            p = skipSpace(p);
            if (data[p] == '>' || data[p] == '/')
                break;
            const qsizetype attributeStop = nameEnd(p);
            checkName(p, attributeStop - p);
            // Namespace declarations count as well, and the error points at the tag's '<', not at
            // the attribute.
            if (++attributes > CTrackFormat::kMaxAttributes)
                throw excess_t{start, CTrackFile::tr("an element with more than %1 attributes").arg(CTrackFormat::kMaxAttributes)};
            p = skipSpace(attributeStop);
            if (data[p] != '=')
                throw malformed_t();
            p = skipSpace(p + 1);
            if (data[p] != '"' && data[p] != '\'')
                throw malformed_t();
            const qsizetype close = data.indexOf(data[p], p + 1);
            checkText(p + 1, (close < 0 ? data.size() : close) - p - 1, false);
            if (close < 0)
                throw incomplete_t();
            p = close + 1;
        }
        const bool empty = data[p] == '/';
        const qsizetype close = data.indexOf('>', p);
        if (close < 0)
            throw incomplete_t();
        here = close + 1;
        const QByteArrayView local = name.sliced(name.lastIndexOf(':') + 1);
        // Set anew by each start tag, so a child that is not listed is bounded inside one that is.
        // An empty element has no text, and what follows it is its parent's. The prefix is
        // ignored: <x:a> is looked up as "a".
        unboundedHere = !empty && unbounded.contains(local);
    }
};

} // namespace

CXmlLimits::CXmlLimits(const QList<QByteArrayView>& unbounded)
    : unbounded(unbounded)
{}

bool CXmlLimits::scan(QByteArrayView data, bool complete, qsizetype& offset, QString& fault)
{
    // A finished pass gives true from then on, after an excess too, so the caller has to act on
    // the first false.
    if (stopped)
        return true;
    try {
        CLimitScan(data, unbounded, at, inUnbounded).scan();
    } catch (const malformed_t&) {
        stopped = true;
    } catch (const incomplete_t&) {
        // With more to come, the next call resumes at the kept place. That place counts from the
        // start of the text, so data must again begin there.
        stopped = complete;
    } catch (const excess_t& excess) {
        stopped = true;
        offset = excess.offset;
        fault = excess.fault;
        return false;
    }
    return true;
}

bool CXmlLimits::check(const QString& path, QByteArrayView data, const QList<QByteArrayView>& unbounded, QString& error)
{
    qsizetype offset = 0;
    QString fault;
    // The reader takes a NUL before the declaration for the start of
    // UTF-16 and then finds the document ending early; XML holds none.
    const void* nul = std::memchr(data.data(), '\0', data.size());
    // A text with a NUL is refused at that byte without the pass being run.
    if (nul) {
        offset = static_cast<const char*>(nul) - data.data();
        fault = CTrackFile::tr("a NUL byte, which no XML text may hold");
    } else if (CXmlLimits(unbounded).scan(data, true, offset, fault)) {
        return true;
    }
    qint64 line = 0, column = 0;
    // Line and column are counted just for a refused text; the pass itself carries byte offsets.
    CTrackFormat::textPosition(data, offset, line, column);
    error = CTrackFormat::textError(path, line, column, fault);
    return false;
}
