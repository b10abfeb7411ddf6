// The replacement of one file by another in its steps, as both tools use it:
// keeping the old file under its backup name, placing the new file or
// removing the old one, and then dropping the backup or putting everything
// back. Each row starts from what lies at the three names and checks what
// lies there afterwards.

#include "CDurableReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

// False when the file can't be opened or fewer bytes are accepted than given; empty content counts
// as written. WriteOnly truncates, so a file already at the path loses its old content.
bool write(const QString& path, const QByteArray& content)
{
    // As a local, the file is flushed and closed on return, so the next step finds the content on
    // disk.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file's content, "dir" for a directory, "-" for nothing.
QString state(const QString& path)
{
    // QFileInfo follows symbolic links, so a link whose target is gone also reads as "-".
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("-");
    // Directories are told apart before the open below, which would fail on them and report
    // "unreadable".
    if (info.isDir())
        return QStringLiteral("dir");
    QFile file(path);
    // No row expects "unreadable", so a file that can't be opened fails the comparison instead of
    // passing as absent.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("unreadable");
}

} // namespace

class TestDurableReplace : public QObject
{
    Q_OBJECT

private slots:
    void backupName()
    {
        // The suffix goes after the whole name, extension included. steps() takes its backup path
        // from backupOf(), so only this literal pins the name itself.
        QCOMPARE(CDurableReplace::backupOf(QStringLiteral("/data/Town.surface.sqlite")), QStringLiteral("/data/Town.surface.sqlite.old"));
    }

    void steps_data()
    {
        // Exactly three words with single spaces between them, since steps() splits on the space
        // and indexes by position. A content word is also the text written to the file, so "after"
        // tells which file ended up where.
        QTest::addColumn<QString>("before"); // target, backup, tmp: content, "dir" or "-"
        // Run from left to right on one CDurableReplace. A word outside this list, or a doubled
        // space, fails the row.
        QTest::addColumn<QString>("steps"); // keep, place, remove, appear (a file at the target), drop, back
        // Written as step and errno name, such as "place EEXIST".
        QTest::addColumn<QString>("failsAt"); // the step that fails, with its errno; empty when none does
        QTest::addColumn<QString>("after");

        QTest::newRow("a new target") << "- - new"
                                      << "keep place drop"
                                      << ""
                                      << "new - -";
        QTest::newRow("a target replaced") << "old - new"
                                           << "keep place drop"
                                           << ""
                                           << "new - -";
        // Keeping "old" takes over the backup name, so "stale" is lost for good even though the
        // drop follows later.
        QTest::newRow("a stale backup goes when a target exists") << "old stale new"
                                                                  << "keep place drop"
                                                                  << ""
                                                                  << "new - -";
        // With no target, keep makes no backup, so drop must leave alone a file it didn't put
        // there.
        QTest::newRow("a stale backup stays without a target") << "- stale new"
                                                               << "keep place drop"
                                                               << ""
                                                               << "new stale -";
        // Putting back doesn't return "new" to its temporary name: after a successful place, the
        // new content is gone from all three names.
        QTest::newRow("a replaced target put back") << "old - new"
                                                    << "keep place back"
                                                    << ""
                                                    << "old - -";
        QTest::newRow("a new target taken back") << "- - new"
                                                 << "keep place back"
                                                 << ""
                                                 << "- - -";
        // Without a place, the temporary file is untouched and only the backup name is cleared.
        QTest::newRow("a target kept but not placed put back") << "old - new"
                                                               << "keep back"
                                                               << ""
                                                               << "old - new";
        QTest::newRow("a target removed") << "old - -"
                                          << "keep remove drop"
                                          << ""
                                          << "- - -";
        QTest::newRow("a removed target put back") << "old - -"
                                                   << "keep remove back"
                                                   << ""
                                                   << "old - -";
        // Both keep and remove succeed on a missing target; absence is no error.
        QTest::newRow("nothing to remove") << "- - -"
                                           << "keep remove drop"
                                           << ""
                                           << "- - -";
        // What appears at a name that was free is never replaced.
        QTest::newRow("a file appears at the new target") << "- - new"
                                                          << "keep appear place"
                                                          << "place EEXIST"
                                                          << "other - new";
        // A failed keep changes none of the three names.
        QTest::newRow("the backup's name taken by a directory") << "old dir new"
                                                                << "keep"
                                                                << "keep EEXIST"
                                                                << "old dir new";
        // "old" at both names shows that keep leaves the target where it is: until place succeeds,
        // the target's name still holds the old file.
        QTest::newRow("no new file") << "old - -"
                                     << "keep place"
                                     << "place ENOENT"
                                     << "old old -";
        // The same failure as above, then undone: the target stays and the extra backup goes.
        QTest::newRow("no new file, put back") << "old - -"
                                               << "keep place back"
                                               << "place ENOENT"
                                               << "old - -";
    }

    void steps()
    {
        QFETCH(QString, before);
        QFETCH(QString, steps);
        QFETCH(QString, failsAt);
        QFETCH(QString, after);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString target = dir.filePath("out.png");
        const QString backup = CDurableReplace::backupOf(target);
        const QString tmp = dir.filePath("out.png.part");
        const QStringList paths{target, backup, tmp};
        // For "old - new" this gives "old", "-" and "new", matched by index with the paths above.
        const QStringList states = before.split(' ');
        for (int i = 0; i < paths.size(); ++i) {
            // The subdirectory makes the directory non-empty, so it can't be replaced or removed
            // as an empty one could.
            if (states[i] == "dir")
                QVERIFY(QDir().mkpath(paths[i] + "/keep"));
            else if (states[i] != "-")
                QVERIFY(write(paths[i], states[i].toUtf8()));
        }

        // One object serves the whole row, because drop and back depend on what keep and place did
        // before: drop removes a backup that keep made but spares a stale one.
        CDurableReplace step(target);
        QString failed;
        // A failed step doesn't end the loop, so "keep place back" can check that back still works
        // after place has failed.
        for (const QString& name : steps.split(' ')) {
            // Cleared so that a value left by an earlier step or by the setup isn't reported as
            // this step's.
            errno = 0;
            // Stays true for drop, which reports no result here; its effect shows only in the
            // final states.
            bool done = true;
            if (name == "keep")
                done = step.keepBackup();
            else if (name == "place")
                done = step.place(tmp);
            else if (name == "remove")
                done = step.removeTarget();
            else if (name == "appear")
                done = write(target, "other");
            else if (name == "drop")
                step.dropBackup();
            else if (name == "back")
                done = step.putBack();
            else
                QFAIL(qPrintable("unknown step " + name));
            // Only the first failure is recorded. A later one, such as a back that fails after
            // place, shows only if it leaves other states than the row expects. Nothing that could
            // change errno may come between the step and this line.
            if (!done && failed.isEmpty())
                failed = name + (errno == EEXIST ? " EEXIST" : errno == ENOENT ? " ENOENT" : QStringLiteral(" errno %1").arg(errno));
        }
        // Also catches a step that should have failed but didn't: "failed" then stays empty and
        // differs from "place ENOENT".
        QCOMPARE(failed, failsAt);
        // Joined in the order of the "before" column, so a mismatch prints all three names at
        // once.
        QCOMPARE(QStringList({state(target), state(backup), state(tmp)}).join(' '), after);
    }
};

QTEST_GUILESS_MAIN(TestDurableReplace)
#include "tst_durablereplace.moc"
