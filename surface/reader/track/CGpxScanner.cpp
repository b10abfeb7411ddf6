#include "CGpxScanner.h"

#include "CTrackTime.h"

#include <QByteArrayView>

#include <array>
#include <charconv>
#include <cstring>
#include <vector>

namespace {

const QByteArrayView kGpx10 = "http://www.topografix.com/GPX/1/0";
const QByteArrayView kGpx11 = "http://www.topografix.com/GPX/1/1";
const QByteArrayView kXml = "xml";
const QByteArrayView kXmlns = "xmlns";

// Thrown where the scanner leaves the file to QXmlStreamReader.
struct decline_t
{};

[[noreturn]] void decline()
{
    throw decline_t();
}

// What an element's children mean, by the element.
enum context_e : quint8 { eContextSkip, eContextGpx, eContextMetadata, eContextTrack, eContextTrackSegment, eContextRoute, eContextPoint };

// A name as written, with the place of its colon (-1 without a prefix).
struct qname_t
{
    QByteArrayView whole;
    qsizetype colon = -1;

    QByteArrayView prefix() const { return colon < 0 ? QByteArrayView() : whole.first(colon); }
    QByteArrayView local() const { return whole.sliced(colon + 1); }
};

struct frame_t
{
    QByteArrayView name;
    context_e context;
};

struct attribute_t
{
    qname_t name;
    QByteArrayView value; // as written, between the quotes
};

// Bytes of text by what the scanner does with them: most pass through;
// the others need a look.
enum byte_e : quint8 { eBytePlain, eByteControl, eByteAmpersand, eByteBracket, eByteLess, eByteQuote, eByteHigh };

constexpr std::array<byte_e, 256> makeClasses()
{
    std::array<byte_e, 256> classes{};
    for (int c = 0; c < 0x20; ++c)
        classes[c] = eByteControl;
    classes['\t'] = classes['\n'] = classes['\r'] = eBytePlain;
    classes['&'] = eByteAmpersand;
    classes[']'] = eByteBracket;
    classes['<'] = eByteLess;
    classes['"'] = classes['\''] = eByteQuote;
    for (int c = 0x80; c < 0x100; ++c)
        classes[c] = eByteHigh;
    return classes;
}

constexpr std::array<byte_e, 256> kClasses = makeClasses();

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// ASCII letters and '_' begin a name; digits, '.' and '-' follow.
enum name_e : quint8 { eNameNone, eNameStart, eNameChar };

constexpr std::array<name_e, 256> makeNameChars()
{
    std::array<name_e, 256> chars{};
    for (int c = 'a'; c <= 'z'; ++c)
        chars[c] = chars[c - 'a' + 'A'] = eNameStart;
    chars['_'] = eNameStart;
    for (int c = '0'; c <= '9'; ++c)
        chars[c] = eNameChar;
    chars['.'] = chars['-'] = eNameChar;
    return chars;
}

constexpr std::array<name_e, 256> kNameChars = makeNameChars();

bool isNameStart(char c)
{
    return kNameChars[quint8(c)] == eNameStart;
}

bool isNameChar(char c)
{
    return kNameChars[quint8(c)] != eNameNone;
}

// Equal bytes; QByteArrayView's own comparison is a call into Qt.
bool same(QByteArrayView a, QByteArrayView b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// A character of two to four bytes that XML allows: no overlong form, no
// surrogate, nothing above U+10FFFF, no U+FFFE or U+FFFF. Gives the byte
// after it.
const char* skipUtf8(const char* from, const char* to)
{
    const quint8 lead = quint8(*from);
    int size = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        code = lead & 0x07;
    } else {
        decline();
    }
    if (to - from < size)
        decline();
    for (int i = 1; i < size; ++i) {
        const quint8 next = quint8(from[i]);
        if ((next & 0xC0) != 0x80)
            decline();
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[size] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
        decline();
    return from + size;
}

// An entity or character reference at '&'; its character appended to out,
// when given. Gives the byte after its ';'.
const char* skipReference(const char* from, const char* to, QString* out)
{
    const char* semicolon = static_cast<const char*>(std::memchr(from, ';', to - from));
    if (semicolon == nullptr)
        decline();
    const QByteArrayView body(from + 1, semicolon - from - 1);
    static const struct
    {
        const char* name;
        char character;
    } entities[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"apos", '\''}, {"quot", '"'}};
    for (const auto& entity : entities) {
        if (body == entity.name) {
            if (out)
                out->append(QLatin1Char(entity.character));
            return semicolon + 1;
        }
    }
    const bool hex = body.startsWith("#x");
    if (!hex && !body.startsWith('#'))
        decline();
    const QByteArrayView digits = body.sliced(hex ? 2 : 1);
    if (digits.isEmpty() || digits.front() == '+' || digits.front() == '-')
        decline();
    quint32 code = 0;
    const auto [last, fault] = std::from_chars(digits.begin(), digits.end(), code, hex ? 16 : 10);
    if (fault != std::errc() || last != digits.end())
        decline();
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD)
                         || (code >= 0x10000 && code <= 0x10FFFF);
    if (!allowed)
        decline();
    if (out) {
        const char32_t character = code;
        out->append(QString::fromUcs4(&character, 1));
    }
    return semicolon + 1;
}

// What XML allows between markup (stop eByteLess) or in an attribute value
// (stop eByteQuote), up to the '<' or the closing quote: well-formed UTF-8 of
// XML's characters and whole references. Gives the place of that byte.
// Longer texts are left to the reader, which refuses them.
void checkLength(const char* from, const char* to)
{
    if (to - from > CTrackFormat::kMaxTextBytes)
        decline();
}

template <byte_e stop>
const char* skipText(const char* from, const char* to, char quote = 0)
{
    const char* const start = from;
    for (;;) {
        // The hot loop: white space, digits and letters.
        while (from < to && kClasses[quint8(*from)] == eBytePlain)
            ++from;
        if (from == to)
            decline();
        switch (kClasses[quint8(*from)]) {
        case eBytePlain: ++from; break;
        case eByteControl: decline();
        case eByteAmpersand: from = skipReference(from, to, nullptr); break;
        case eByteBracket:
            // "]]>" would end a CDATA section that is not there.
            if (stop == eByteLess && to - from >= 3 && from[1] == ']' && from[2] == '>')
                decline();
            ++from;
            break;
        case eByteLess:
            if (stop == eByteLess) {
                checkLength(start, from);
                return from;
            }
            if (stop == eByteQuote)
                decline();
            ++from;
            break;
        case eByteQuote:
            if (stop == eByteQuote && *from == quote) {
                checkLength(start, from);
                return from;
            }
            ++from;
            break;
        case eByteHigh: from = skipUtf8(from, to); break;
        }
    }
}

// The inside of a comment or a processing instruction: XML's characters,
// '&' and '<' among them.
void checkChars(const char* from, const char* to)
{
    checkLength(from, to);
    while (from < to) {
        const byte_e kind = kClasses[quint8(*from)];
        if (kind == eByteControl)
            decline();
        from = kind == eByteHigh ? skipUtf8(from, to) : from + 1;
    }
}

// A plain decimal, "-12.345"; false for every other form. Up to 15 digits
// and 22 decimals the value is the quotient of two exact doubles, which IEEE
// division rounds as correctly as a full conversion.
bool plainDecimal(QByteArrayView text, double& value)
{
    static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    qsizetype i = text.startsWith('-') ? 1 : 0;
    quint64 mantissa = 0;
    int digits = 0, decimals = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        mantissa = mantissa * 10 + quint64(text[i] - '0');
    if (digits == 0)
        return false;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, ++decimals)
            mantissa = mantissa * 10 + quint64(text[i] - '0');
        if (decimals == 0)
            return false;
    }
    if (i != text.size())
        return false;
    if (digits <= 15) {
        value = double(mantissa) / powers[decimals];
        if (text.startsWith('-'))
            value = -value;
        return true;
    }
    const auto [last, fault] = std::from_chars(text.begin(), text.end(), value);
    return fault == std::errc() && last == text.end();
}

// A coordinate in the scanner's form; every other is left to QXmlStreamReader.
double decimal(QByteArrayView text)
{
    double value = 0;
    if (!plainDecimal(text, value))
        decline();
    return value;
}

// Text of ASCII characters without references, read where it stands.
bool isPlainAscii(QByteArrayView text)
{
    for (const char c : text) {
        if (c == '&' || quint8(c) >= 0x80)
            return false;
    }
    return true;
}

// A point's elevation and time from text read where it stands: plain ASCII
// as devices write it, else as the XML reader has it, through a QString.
double elevationOf(QByteArrayView text)
{
    double value = 0;
    if (plainDecimal(text.trimmed(), value))
        return value;
    return CGpxTrack::elevationOf(QString::fromLatin1(text));
}

double timeOf(QByteArrayView text)
{
    return CTrackTime::parse(text);
}

class CScanner
{
public:
    CScanner(const QByteArray& data, CGpxTrack::gpx_t& gpx)
        : at(data.constData())
        , end(data.constData() + data.size())
        , gpx(gpx)
    {}

    void scan()
    {
        if (rest().startsWith("\xEF\xBB\xBF"))
            at += 3;
        if (rest().startsWith("<?xml") && end - at > 5 && isSpace(at[5]))
            declaration();
        misc();
        if (at == end || *at != '<')
            decline();
        ++at;
        root();
        while (!stack.empty())
            content();
        misc();
        if (at != end)
            decline();
    }

private:
    QByteArrayView rest() const { return QByteArrayView(at, end - at); }

    void skipSpace()
    {
        while (at < end && isSpace(*at))
            ++at;
    }

    // ---- markup ---------------------------------------------------------

    // version="1.0", then maybe encoding="UTF-8" and standalone.
    void declaration()
    {
        // The reader's limits see the declaration as an instruction.
        const char* content = at + 2;
        at += 5;
        attributes.clear();
        readAttributes();
        if (!rest().startsWith("?>"))
            decline();
        checkLength(content, at);
        at += 2;
        std::size_t i = 0;
        const auto next = [&](const char* name) { return i < attributes.size() && attributes[i].name.whole == name; };
        if (!next("version") || attributes[i++].value != "1.0")
            decline();
        if (next("encoding") && attributes[i++].value.compare("UTF-8", Qt::CaseInsensitive) != 0)
            decline();
        if (next("standalone") && attributes[i].value != "yes" && attributes[i].value != "no")
            decline();
        if (next("standalone"))
            ++i;
        if (i != attributes.size())
            decline();
    }

    // White space, comments and processing instructions, outside the root.
    void misc()
    {
        for (;;) {
            const char* before = at;
            skipSpace();
            checkLength(before, at);
            if (end - at < 2 || at[0] != '<' || (at[1] != '!' && at[1] != '?'))
                return;
            ++at;
            commentOrInstruction();
        }
    }

    // At the character after '<'.
    void commentOrInstruction()
    {
        if (*at == '?') {
            const char* content = ++at;
            const qname_t target = name();
            if (target.whole.compare(kXml, Qt::CaseInsensitive) == 0 || target.colon >= 0)
                decline();
            const char* close = find("?>");
            if (close != at && !isSpace(*at))
                decline();
            checkLength(content, close);
            checkChars(at, close);
            at = close + 2;
        } else if (rest().startsWith("!--")) {
            at += 3;
            const char* close = find("--");
            if (close + 2 >= end || close[2] != '>')
                decline();
            checkChars(at, close);
            at = close + 3;
        } else {
            decline(); // CDATA, a document type
        }
    }

    const char* find(const char* needle) const
    {
        const qsizetype found = rest().indexOf(QByteArrayView(needle));
        if (found < 0)
            decline();
        return at + found;
    }

    // An XML name of ASCII letters, digits and ._-, with at most one colon
    // between its prefix and its local name.
    qname_t name()
    {
        const char* start = at;
        qname_t name;
        if (at == end || !isNameStart(*at))
            decline();
        while (++at < end && isNameChar(*at)) {
        }
        if (at < end && *at == ':') {
            name.colon = at - start;
            if (++at == end || !isNameStart(*at))
                decline();
            while (++at < end && isNameChar(*at)) {
            }
        }
        checkLength(start, at);
        name.whole = QByteArrayView(start, at - start);
        return name;
    }

    // Attributes up to the end of a tag, white space before each; no two
    // with the same local name, which might be one attribute by namespace.
    void readAttributes()
    {
        for (;;) {
            const char* before = at;
            skipSpace();
            if (at == end)
                decline();
            if (*at == '>' || *at == '/' || *at == '?')
                return;
            if (at == before)
                decline();
            const qname_t attributeName = name();
            skipSpace();
            if (at == end || *at++ != '=')
                decline();
            skipSpace();
            if (at == end || (*at != '"' && *at != '\''))
                decline();
            const char quote = *at++;
            const char* close = skipText<eByteQuote>(at, end, quote);
            if (attributes.size() == std::size_t(CTrackFormat::kMaxAttributes))
                decline();
            for (const attribute_t& earlier : attributes) {
                if (same(earlier.name.local(), attributeName.local()))
                    decline();
            }
            attributes.push_back({attributeName, QByteArrayView(at, close - at)});
            at = close + 1;
        }
    }

    // The end of a start tag; true for an empty element's "/>".
    bool tagEnd()
    {
        const bool empty = *at == '/';
        if (empty && (end - at < 2 || at[1] != '>'))
            decline();
        if (!empty && *at != '>')
            decline();
        at += empty ? 2 : 1;
        return empty;
    }

    // ---- elements -------------------------------------------------------

    // The root's namespace is the file's; prefixes declared there name
    // other namespaces, and no namespace is declared below it.
    void root()
    {
        const qname_t rootName = name();
        if (rootName.whole != "gpx")
            decline();
        attributes.clear();
        readAttributes();
        QByteArrayView space;
        for (const attribute_t& attribute : attributes) {
            if (attribute.value.contains('&'))
                decline();
            if (attribute.name.whole == kXmlns) {
                space = attribute.value;
            } else if (attribute.name.prefix() == kXmlns) {
                const QByteArrayView prefix = attribute.name.local();
                if (attribute.value.isEmpty() || prefix.compare(kXml, Qt::CaseInsensitive) == 0 || prefix == kXmlns)
                    decline();
                prefixes.push_back({prefix, attribute.value});
            }
        }
        if (!space.isEmpty() && space != kGpx10 && space != kGpx11)
            decline();
        for (const prefix_t& declared : prefixes) {
            if (declared.uri == space)
                decline();
        }
        checkAttributePrefixes();
        if (tagEnd())
            decline(); // an empty root holds no points
        stack.push_back({rootName.whole, eContextGpx});
    }

    void checkPrefix(QByteArrayView prefix) const
    {
        for (const prefix_t& declared : prefixes) {
            if (declared.prefix == prefix)
                return;
        }
        decline();
    }

    void checkAttributePrefixes() const
    {
        for (const attribute_t& attribute : attributes) {
            const QByteArrayView prefix = attribute.name.prefix();
            if (!prefix.isEmpty() && prefix != kXml && prefix != kXmlns)
                checkPrefix(prefix);
        }
    }

    // Whatever comes next inside the innermost open element.
    void content()
    {
        at = skipText<eByteLess>(at, end) + 1;
        if (at == end)
            decline();
        if (*at == '/') {
            ++at;
            closeTag();
        } else if (*at == '!' || *at == '?') {
            commentOrInstruction();
        } else {
            startTag();
        }
    }

    void closeTag()
    {
        const qname_t closed = name();
        skipSpace();
        if (at == end || *at++ != '>' || !same(closed.whole, stack.back().name))
            decline();
        close();
    }

    void startTag()
    {
        const qname_t element = name();
        attributes.clear();
        readAttributes();
        for (const attribute_t& attribute : attributes) {
            if (attribute.name.whole == kXmlns || attribute.name.prefix() == kXmlns)
                decline();
        }
        const bool ours = element.colon < 0;
        if (!ours)
            checkPrefix(element.prefix());
        checkAttributePrefixes();
        const bool empty = tagEnd();

        const context_e parent = stack.back().context;
        const QByteArrayView local = element.local();
        context_e context = eContextSkip;
        QString* nameTarget = nullptr;
        if (!ours || parent == eContextSkip) {
        } else if (parent == eContextTrackSegment || parent == eContextRoute) {
            if (local == (parent == eContextRoute ? "rtept" : "trkpt")) {
                point();
                context = eContextPoint;
            } else if (local == "name") {
                nameTarget = parent == eContextRoute ? &gpx.routes.name : &gpx.tracks.name;
            }
        } else if (parent == eContextPoint) {
            if (local == "ele") {
                line.last().elevation = pointValue(empty, element.whole, elevationOf, CGpxTrack::elevationOf);
                return;
            }
            if (local == "time") {
                line.last().time = pointValue(empty, element.whole, timeOf, CGpxTrack::timeOf);
                return;
            }
        } else if (parent == eContextGpx) {
            if (local == "trk")
                context = eContextTrack;
            else if (local == "rte")
                context = eContextRoute;
            else if (local == "metadata")
                context = eContextMetadata;
            else if (local == "name")
                nameTarget = &gpx.fileName;
        } else if (parent == eContextMetadata) {
            if (local == "name")
                nameTarget = &gpx.fileName;
        } else if (parent == eContextTrack) {
            if (local == "trkseg")
                context = eContextTrackSegment;
            else if (local == "name")
                nameTarget = &gpx.tracks.name;
        }
        if (nameTarget) {
            const QString text = elementText(empty, element.whole);
            if (nameTarget->isEmpty())
                *nameTarget = text.simplified();
            return;
        }
        stack.push_back({element.whole, context});
        if (empty)
            close();
    }

    void close()
    {
        const context_e context = stack.back().context;
        stack.pop_back();
        if ((context == eContextTrackSegment || context == eContextRoute) && !line.isEmpty()) {
            CGpxTrack::part_t& part = context == eContextRoute ? gpx.routes : gpx.tracks;
            part.lines.append(line);
            line = CSurfaceProfile::polyline_t();
        }
    }

    // The text of an element up to its end tag, markup declined.
    QString elementText(bool empty, QByteArrayView element)
    {
        QString text;
        if (!empty) {
            const char* less = skipText<eByteLess>(at, end);
            text = decode(at, less);
            at = less + 1;
            if (at == end || *at++ != '/')
                decline();
            stack.push_back({element, eContextSkip});
            closeTag();
        }
        return text;
    }

    // The value of a point's <ele> or <time> up to its end tag, markup
    // declined: read where it stands when it is plain ASCII, the hot path,
    // else from its decoded text.
    double pointValue(bool empty, QByteArrayView element, double (*fromBytes)(QByteArrayView), double (*fromText)(QStringView))
    {
        if (empty)
            return fromText(QString());
        const char* less = skipText<eByteLess>(at, end);
        const QByteArrayView raw(at, less - at);
        const double value = isPlainAscii(raw) ? fromBytes(raw) : fromText(decode(at, less));
        at = less + 1;
        if (at == end || *at++ != '/')
            decline();
        stack.push_back({element, eContextSkip});
        closeTag();
        return value;
    }

    // QString::fromUtf8 drops a byte order mark at the start of what it is
    // given; in a text it is the character U+FEFF, which the XML reader
    // keeps.
    static void appendUtf8(QString& out, const char* from, const char* to)
    {
        if (to - from >= 3 && std::memcmp(from, "\xEF\xBB\xBF", 3) == 0) {
            out += QChar(0xFEFF);
            from += 3;
        }
        out += QString::fromUtf8(from, to - from);
    }

    static QString decode(const char* from, const char* to)
    {
        QString decoded;
        while (from < to) {
            const char* amp = static_cast<const char*>(std::memchr(from, '&', to - from));
            const char* stop = amp ? amp : to;
            appendUtf8(decoded, from, stop);
            from = amp ? skipReference(amp, to, &decoded) : to;
        }
        return decoded;
    }

    // ---- points ---------------------------------------------------------

    void point()
    {
        QByteArrayView lat, lon;
        for (const attribute_t& attribute : attributes) {
            if (attribute.name.whole == "lat")
                lat = attribute.value;
            else if (attribute.name.whole == "lon")
                lon = attribute.value;
        }
        const double latitude = decimal(lat), longitude = decimal(lon);
        if (!CSurfaceProfile::point_t{latitude, longitude}.isValid() || !gpx.countPoint())
            decline();
        line.append({latitude, longitude});
    }

    struct prefix_t
    {
        QByteArrayView prefix;
        QByteArrayView uri;
    };

    const char* at;
    const char* const end;
    CGpxTrack::gpx_t& gpx;
    std::vector<frame_t> stack;
    std::vector<attribute_t> attributes; // of the tag being read
    std::vector<prefix_t> prefixes; // declared at the root
    CSurfaceProfile::polyline_t line; // of the segment or route being read
};

} // namespace

bool CGpxScanner::scan(const QByteArray& data, CGpxTrack::gpx_t& gpx)
{
    try {
        CScanner(data, gpx).scan();
        return true;
    } catch (const decline_t&) {
        gpx = CGpxTrack::gpx_t();
        return false;
    }
}
