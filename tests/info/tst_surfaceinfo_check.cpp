// brv_surfaceinfo --check as a process: a sound file says ok, each kind of
// damage fails the run with the file and what SQLite or the reader found.

#include "SurfaceDbFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <QtEndian>

namespace {

struct run_t
{
    int status = -1;
    QString out;
    QString err;
};

run_t info(const QStringList& arguments)
{
    QProcess process;
    process.start(BRV_SURFACEINFO, arguments);
    run_t result;
    if (!process.waitForFinished(60000))
        return result;
    result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A database of 400 chunks, so that its index has leaves below the root.
QString writeSound(const QString& path)
{
    using namespace SurfaceDbFixture;
    QStringList statements = schema() + meta() + QStringList{tagRow(0, "residential", "asphalt")};
    for (int id = 1; id <= 400; ++id)
        statements += chunkRows(id, id, 0, {47.0 + id * 0.001, 8.0, 47.0 + id * 0.001, 8.0005});
    return write(path, statements);
}

QString execute(const QString& path, const QStringList& statements)
{
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (!db.open())
            error = db.lastError().text();
        for (const QString& statement : statements) {
            if (error.isEmpty() && !q.exec(statement))
                error = statement + ": " + q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

// The first page of the chunks table zeroed in its page type.
QString damageChunksPage(const QString& path)
{
    qint64 offset = -1;
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (db.open() && q.exec("SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master WHERE name = 'chunks'")
            && q.next())
            offset = (q.value(0).toLongLong() - 1) * q.value(1).toLongLong();
    }
    QSqlDatabase::removeDatabase(name);
    QFile file(path);
    if (offset < 0 || !file.open(QIODevice::ReadWrite) || !file.seek(offset) || file.write("\x00", 1) != 1)
        return "cannot damage " + path;
    return QString();
}

// The first entry of the first leaf placed at 80 N, outside its parent's
// box, the counts left as they are.
QString moveLeafBox(const QString& path)
{
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (!db.open() || !q.exec("SELECT nodeno, data FROM chunk_index_node WHERE nodeno = (SELECT min(nodeno) FROM chunk_index_rowid)")
            || !q.next()) {
            error = "no leaf";
        } else {
            const qint64 node = q.value(0).toLongLong();
            QByteArray data = q.value(1).toByteArray();
            q.finish();
            // After the node's 4 bytes of head and the entry's 8-byte id:
            // minLat and maxLat as big-endian floats.
            for (const int at : {12, 16})
                qToBigEndian<float>(80.0f, data.data() + at);
            q.prepare("UPDATE chunk_index_node SET data = ? WHERE nodeno = ?");
            q.addBindValue(data);
            q.addBindValue(node);
            if (!q.exec())
                error = q.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

class TestSurfaceInfoCheck : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void check_data()
    {
        QTest::addColumn<QString>("damage"); // SQL on the second file, or a named kind
        QTest::addColumn<QString>("found"); // a part of the error; empty for a sound file

        QTest::newRow("sound") << QString() << QString();
        QTest::newRow("a leaf zeroed") << "UPDATE chunk_index_node SET data = zeroblob(length(data)) "
                                          "WHERE nodeno = (SELECT min(nodeno) FROM chunk_index_rowid)"
                                       << "the chunk index is damaged: ";
        // Counts that agree, boxes that do not: only SQLite's walk sees it.
        QTest::newRow("a leaf's box moved") << "box" << "is corrupt relative to parent";
        QTest::newRow("the chunks' first page") << "page" << "database disk image is malformed";
        QTest::newRow("not a database") << "text" << "Not a surface database: ";
    }

    // Two files, the first sound: the damaged second one fails the run,
    // named; given alone it fails the same.
    void check()
    {
        QFETCH(QString, damage);
        QFETCH(QString, found);
        const QString sound = dir.filePath(QString("%1-a.surface.sqlite").arg(QTest::currentDataTag()));
        const QString second = dir.filePath(QString("%1-b.surface.sqlite").arg(QTest::currentDataTag()));
        QCOMPARE(writeSound(sound), QString());
        QCOMPARE(writeSound(second), QString());
        if (damage == "box") {
            QCOMPARE(moveLeafBox(second), QString());
        } else if (damage == "page") {
            QCOMPARE(damageChunksPage(second), QString());
        } else if (damage == "text") {
            QFile file(second);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("no database\n");
        } else if (!damage.isEmpty()) {
            QCOMPARE(execute(second, {damage}), QString());
        }

        const run_t run = info({"--check", sound, second});
        if (found.isEmpty()) {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.out, sound + ": ok\n" + second + ": ok\n");
            QCOMPARE(run.status, 0);
            return;
        }
        QCOMPARE(run.status, 1);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith("error: " + second + ": damaged ("),
                 qPrintable(run.err));
        QVERIFY2(run.err.contains(found), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
    }

    void checkGoesAlone()
    {
        const QString sound = dir.filePath("alone.surface.sqlite");
        QCOMPARE(writeSound(sound), QString());
        const run_t run = info({"--check", sound, "47.1", "8.0"});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err, QString("error: --check goes alone\n"));
    }
};

QTEST_GUILESS_MAIN(TestSurfaceInfoCheck)
#include "tst_surfaceinfo_check.moc"
