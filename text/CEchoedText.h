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
    // A longer text keeps its first half and its last characters around
    // "...", the end of a path being its file name: 40 and 37 of 80.
    static constexpr qsizetype kMaxChars = 80;
    // A whole message line, the tool's own words and the texts it echoes,
    // some of which come from other parts that do not cut them.
    static constexpr qsizetype kMaxLineChars = 4 * kMaxChars;

    static QString of(const QString& text);
    // The same for a line as the terminal gets it, cut at kMaxLineChars.
    static QString line(const QString& text);
};

#endif // CECHOEDTEXT_H
