/*
 * Builds the one-line texts for the tools' error output, passing outside text through CEchoedText
 * before it is written.
 */
#include "CToolCommandLine.h"

#include "CEchoedText.h"

#include <QCommandLineParser>
#include <QStringList>
#include <QTextStream>

QString CToolCommandLine::parseError(const QCommandLineParser& parser)
{
    QStringList unknown = parser.unknownOptionNames();
    // Other parse failures, such as a missing value, name no unknown option and keep the parser's
    // text unchanged.
    if (unknown.isEmpty())
        return parser.errorText();
    for (QString& name : unknown)
        name = CEchoedText::of(name);
    // Translated in the parser's own context, so that Qt's catalogue supplies the wording.
    return unknown.size() == 1
               ? QCoreApplication::translate("QCommandLineParser", "Unknown option '%1'.").arg(unknown.first())
               : QCoreApplication::translate("QCommandLineParser", "Unknown options: %1.").arg(unknown.join(QStringLiteral(", ")));
}

void CToolCommandLine::printError(QTextStream& err, const QString& message)
{
    err << CEchoedText::line(tr("error: %1").arg(message)) << '\n';
}

void CToolCommandLine::printWarning(QTextStream& err, const QString& message)
{
    err << CEchoedText::line(tr("warning: %1").arg(message)) << '\n';
}

QString CToolCommandLine::usage(const QString& tool, const QString& synopsis)
{
    // Both arguments go in at once, so a "%2" inside the tool's name is not taken for a
    // placeholder.
    return tr("usage: %1 [options] %2; --help lists the options").arg(tool, synopsis);
}
