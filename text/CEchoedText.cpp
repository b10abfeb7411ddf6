#include "CEchoedText.h"

namespace {

bool isPairAt(QStringView text, qsizetype i)
{
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
}

// Besides the control characters: a surrogate without its pair, the line
// and paragraph separators, which end a line, and the marks and overrides
// that turn the direction of what follows, which make a name read as
// another. None of them lies outside the basic plane.
bool actsOnTerminal(char16_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Surrogate:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: break;
    }
    return c == 0x061c || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

void appendEscape(QString& out, char16_t c)
{
    switch (c) {
    case '\n': out += QLatin1String("\\n"); return;
    case '\r': out += QLatin1String("\\r"); return;
    case '\t': out += QLatin1String("\\t"); return;
    default: break;
    }
    if (c < 0x100) {
        out += QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'));
    } else {
        out += QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'));
    }
}

void appendShown(QString& out, QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (isPairAt(text, i)) {
            out += text.mid(i++, 2);
        } else if (actsOnTerminal(text[i].unicode())) {
            appendEscape(out, text[i].unicode());
        } else {
            out += text[i];
        }
    }
}

// Where the character after the first count characters starts, or -1 when
// the text holds no more than count; a pair of surrogates is one character,
// never cut apart. Reads no further than it counts, however long the text.
qsizetype afterFirst(QStringView text, qsizetype count)
{
    qsizetype i = 0;
    for (qsizetype n = 0; n < count; ++n) {
        if (i >= text.size()) {
            return -1;
        }
        i += isPairAt(text, i) ? 2 : 1;
    }
    return i < text.size() ? i : -1;
}

// Where the last count characters start.
qsizetype lastStart(QStringView text, qsizetype count)
{
    qsizetype i = text.size();
    for (qsizetype n = 0; n < count && i > 0; ++n) {
        i -= i >= 2 && isPairAt(text, i - 2) ? 2 : 1;
    }
    return i;
}

QString cut(const QString& text, qsizetype maxChars)
{
    QString out;
    const qsizetype headChars = maxChars / 2;
    if (afterFirst(text, maxChars) < 0) {
        appendShown(out, text);
        return out;
    }
    appendShown(out, QStringView(text).left(afterFirst(text, headChars)));
    out += QLatin1String("...");
    appendShown(out, QStringView(text).mid(lastStart(text, maxChars - headChars - 3)));
    return out;
}

} // namespace

QString CEchoedText::of(const QString& text)
{
    return cut(text, kMaxChars);
}

QString CEchoedText::line(const QString& text)
{
    return cut(text, kMaxLineChars);
}
