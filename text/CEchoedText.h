#ifndef CECHOEDTEXT_H
#define CECHOEDTEXT_H

#include <QString>

// Text that came from outside, a path of the command line or a string of an
// extract, as a message shows it: at most 80 characters, so that the message
// stays one readable line, and the characters that would act on a terminal
// (move the cursor, end the line, turn the text around) written as escapes.
// One rule for every library and tool, so that they all show such text
// alike.
class CEchoedText
{
public:
    // A longer text keeps its first and last characters around "...", the
    // end of a path being its file name.
    static constexpr qsizetype kMaxChars = 80;
    static constexpr qsizetype kHeadChars = 40;
    static constexpr qsizetype kTailChars = kMaxChars - kHeadChars - 3;

    static QString of(const QString& text);
};

#endif // CECHOEDTEXT_H
