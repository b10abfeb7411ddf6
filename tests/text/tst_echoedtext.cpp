// How outside text appears inside a message: at most 80 characters, the
// middle of a longer one cut out, the characters that act on a terminal
// escaped, everything else as it was.

#include "CEchoedText.h"

#include <QtTest>

class TestEchoedText : public QObject
{
    Q_OBJECT

private slots:
    void of_data();
    void of();
    void line_data();
    void line();
};

void TestEchoedText::of_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString eighty(80, 'a');
    const QString emoji = QStringLiteral("\U0001F600");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("a path") << "/data/Belgium.surface.sqlite"
                            << "/data/Belgium.surface.sqlite";
    QTest::newRow("letters outside ASCII stay") << "\u00c5lesund \u6771\u4eac"
                                                << "\u00c5lesund \u6771\u4eac";
    QTest::newRow("80 characters") << eighty << eighty;
    // The 40 first and 37 last characters around "...": 80 in all.
    QTest::newRow("81 characters") << QString(40, 'a') + QString(41, 'b') << QString(40, 'a') + "..." + QString(37, 'b');
    QTest::newRow("a long path keeps its file name")
        << "/home/someone/maps/" + QString(70, 'x') + "/Belgium.surface.sqlite"
        << "/home/someone/maps/" + QString(21, 'x') + "..." + QString(14, 'x') + "/Belgium.surface.sqlite";
    QTest::newRow("line breaks and tabs") << "a\nb\r\tc"
                                          << "a\\nb\\r\\tc";
    QTest::newRow("terminal escape") << "x\x1b[2Jy"
                                     << "x\\x1b[2Jy";
    QTest::newRow("NUL, DEL and a C1 control") << QString::fromUtf16(u"a\u0000b\u007fc\u009bd", 7) << "a\\x00b\\x7fc\\x9bd";
    QTest::newRow("line separator") << "a\u2028b"
                                    << "a\\u2028b";
    QTest::newRow("direction override") << "abc\u202egpj.exe"
                                        << "abc\\u202egpj.exe";
    QTest::newRow("lone surrogate") << QString(QChar(0xd800)) + "x"
                                    << "\\ud800x";
    // An escape counts as the one character it stands for.
    QTest::newRow("escapes count once, 80") << QString(79, 'a') + "\n" << QString(79, 'a') + "\\n";
    QTest::newRow("escapes count once, 81") << eighty + "\n" << QString(40, 'a') + "..." + QString(36, 'a') + "\\n";
    // An emoji is one character of two UTF-16 units.
    QTest::newRow("pair in the first 80") << QString(79, 'a') + emoji << QString(79, 'a') + emoji;
    QTest::newRow("pair last of the head") << QString(39, 'a') + emoji + QString(50, 'b')
                                           << QString(39, 'a') + emoji + "..." + QString(37, 'b');
    QTest::newRow("pair first of the tail") << QString(50, 'a') + emoji + QString(36, 'b')
                                            << QString(40, 'a') + "..." + emoji + QString(36, 'b');
}

void TestEchoedText::of()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(CEchoedText::of(text), shown);
}

void TestEchoedText::line_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a message of 320 characters") << QString(320, 'm') << QString(320, 'm');
    QTest::newRow("321 characters") << QString(160, 'a') + QString(161, 'b') << QString(160, 'a') + "..." + QString(157, 'b');
    QTest::newRow("controls escaped") << "error: a\x1b]0;title\x07"
                                         "b"
                                      << "error: a\\x1b]0;title\\x07b";
    // A value of megabytes, as a hostile file holds it, keeps its two ends.
    QTest::newRow("a value of 8 MB") << "type \"" + QString(8 << 20, 'X') + "\" unknown"
                                     << "type \"" + QString(154, 'X') + "..." + QString(148, 'X') + "\" unknown";
}

void TestEchoedText::line()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(CEchoedText::line(text), shown);
}

QTEST_APPLESS_MAIN(TestEchoedText)
#include "tst_echoedtext.moc"
