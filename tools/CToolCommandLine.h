#ifndef CTOOLCOMMANDLINE_H
#define CTOOLCOMMANDLINE_H

#include <QCoreApplication>
#include <QString>

class QCommandLineParser;
class QTextStream;

// How both tools speak on their standard error: every error is one line
// that begins with "error: ", every warning one that begins with
// "warning: ", the parser's complaints included, and outside text in them
// is shown as CEchoedText shows it.
class CToolCommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CToolCommandLine)

public:
    CToolCommandLine() = delete;

    // The parser's own message after a failed parse, with the options it did
    // not know echoed; the texts stay the parser's, whose translations apply.
    static QString parseError(const QCommandLineParser& parser);
    static void printError(QTextStream& err, const QString& message);
    static void printWarning(QTextStream& err, const QString& message);
    // "usage: TOOL [options] ARGUMENTS; --help lists the options", the
    // arguments named as the help names them.
    static QString usage(const QString& tool, const QString& synopsis);
};

#endif // CTOOLCOMMANDLINE_H
