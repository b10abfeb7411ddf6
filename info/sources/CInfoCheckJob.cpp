#include "CInfoCheckJob.h"

#include "CEchoedText.h"
#include "CSurfaceDb.h"
#include "CSurfaceDbSet.h"
#include "SurfaceDbFormat.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

namespace {

// Problems told of one file before the rest are left out.
constexpr int kMaxProblems = 10;

// The files the paths name: a folder as its databases in name order.
QStringList filesOf(const QStringList& paths)
{
    QStringList files;
    for (const QString& path : paths)
        files += QFileInfo(path).isDir() ? CSurfaceDbSet::folderEntries(path) : QStringList{path};
    return files;
}

// The rows of SQLite's checks that are not "ok", on a read-only connection
// of the file's own; the statement's error when one fails.
QStringList sqliteProblems(const QString& file)
{
    const QString name = QStringLiteral("check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QStringList problems;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(SurfaceDbFormat::immutableUri(QFileInfo(file).absoluteFilePath()));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
        if (!db.open()) {
            problems.append(db.lastError().text());
        } else {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            const QString checks[] = {QStringLiteral("PRAGMA integrity_check(%1)").arg(kMaxProblems),
                                      QStringLiteral("SELECT rtreecheck('%1')").arg(QLatin1String(SurfaceDbFormat::kIndexTable))};
            for (const QString& check : checks) {
                if (!query.exec(check)) {
                    problems.append(query.lastError().text());
                    continue;
                }
                while (query.next()) {
                    // rtreecheck gives its findings as one text, a line each.
                    for (const QString& line : query.value(0).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                        if (line != QLatin1String("ok"))
                            problems.append(line);
                    }
                }
                if (query.lastError().isValid())
                    problems.append(query.lastError().text());
                query.finish();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return problems;
}

// What is wrong with the file: the reader's refusal, then SQLite's
// findings; nothing for a sound file. A file the reader cannot take as a
// database at all (a FIFO, a text) is not handed to SQLite.
QStringList problemsOf(const QString& file)
{
    const CSurfaceDb meta(file, CSurfaceDb::eModeMetaOnly);
    if (!meta.isValid())
        return {meta.errorString()};
    QStringList problems;
    const CSurfaceDb full(file);
    if (!full.isValid())
        problems.append(full.errorString());
    problems += sqliteProblems(file);
    return problems;
}

} // namespace

CInfoCheckJob::CInfoCheckJob(const SurfaceInfo::options_t& options)
    : options(options)
{}

// The source is not opened: a damaged file would end the run before its
// check says what is wrong with it.
bool CInfoCheckJob::read(CInfoSource& source)
{
    Q_UNUSED(source);
    const QStringList files = filesOf(options.databases);
    if (files.isEmpty()) {
        error = tr("no surface database to check");
        return false;
    }
    for (const QString& file : files) {
        QStringList problems = problemsOf(file);
        if (problems.isEmpty()) {
            checked.append(file);
            continue;
        }
        const qsizetype found = problems.size();
        if (found > kMaxProblems)
            problems = problems.first(kMaxProblems);
        error = tr("%1: damaged (%2 problems found): %3")
                    .arg(CEchoedText::of(file))
                    .arg(found > kMaxProblems ? tr("%1 and more").arg(kMaxProblems) : QString::number(found))
                    .arg(problems.join(QStringLiteral("; ")));
        return false;
    }
    return true;
}

void CInfoCheckJob::report(QTextStream& out, QTextStream& err) const
{
    Q_UNUSED(err);
    for (const QString& file : checked)
        out << CEchoedText::line(tr("%1: ok").arg(CEchoedText::of(file))) << '\n';
}
