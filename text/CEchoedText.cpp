#include "CEchoedText.h"

#include <QList>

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

// Where each character starts; a pair of surrogates is one character, never
// cut apart.
QList<qsizetype> characterStarts(QStringView text)
{
    QList<qsizetype> starts;
    for (qsizetype i = 0; i < text.size(); i += isPairAt(text, i) ? 2 : 1) {
        starts.append(i);
    }
    return starts;
}

} // namespace

QString CEchoedText::of(const QString& text)
{
    QString out;
    const QList<qsizetype> starts = characterStarts(text);
    if (starts.size() <= kMaxChars) {
        appendShown(out, text);
        return out;
    }
    appendShown(out, QStringView(text).left(starts[kHeadChars]));
    out += QLatin1String("...");
    appendShown(out, QStringView(text).mid(starts[starts.size() - kTailChars]));
    return out;
}
