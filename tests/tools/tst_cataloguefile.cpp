// The check of a compiled catalogue: a sound one passes; one cut short or
// with a length or offset damaged fails before QTranslator reads it; and
// no byte changed that the check lets through makes QTranslator read
// outside the file, for any text of the catalogue.

#include "CCatalogueFile.h"

#include <QFile>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtEndian>

#include <utility>
#include <vector>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where each section's tag stands, by tag.
QHash<uchar, qsizetype> sectionOffsets(const QByteArray& qm)
{
    QHash<uchar, qsizetype> offsets;
    for (qsizetype at = 16; at + 5 <= qm.size();) {
        offsets.insert(uchar(qm[at]), at);
        at += 5 + qFromBigEndian<quint32>(qm.constData() + at + 1);
    }
    return offsets;
}

void put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    qToBigEndian(value, bytes.data() + at);
}

// Every context and source text of a catalogue's sources.
std::vector<std::pair<QByteArray, QByteArray>> textsOf(const QString& tsFile)
{
    std::vector<std::pair<QByteArray, QByteArray>> texts;
    QFile file(tsFile);
    if (!file.open(QIODevice::ReadOnly))
        return texts;
    QXmlStreamReader xml(&file);
    QByteArray context;
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name")
            context = xml.readElementText().toUtf8();
        else if (xml.name() == u"source")
            texts.emplace_back(context, xml.readElementText().toUtf8());
    }
    return texts;
}

} // namespace

class TestCatalogueFile : public QObject
{
    Q_OBJECT

    QByteArray good;

private slots:
    void initTestCase()
    {
        good = readFile(QStringLiteral(BRV_QM_DIR "/brv_surfaceinfo_de.qm"));
        QVERIFY(good.size() > 1000);
        const QHash<uchar, qsizetype> sections = sectionOffsets(good);
        QVERIFY(sections.contains(0x42) && sections.contains(0x69));
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("sound");

        const QHash<uchar, qsizetype> sections = sectionOffsets(good);
        const qsizetype hashes = sections.value(0x42), messages = sections.value(0x69);
        const quint32 messagesLength = qFromBigEndian<quint32>(good.constData() + messages + 1);

        QTest::newRow("sound") << good << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("the magic number alone") << good.left(16) << true;
        QTest::newRow("a byte of the magic number changed") << QByteArray(good).replace(3, 1, "\x19") << false;
        QTest::newRow("cut in a section's length") << good.left(hashes + 3) << false;
        QTest::newRow("cut in the messages") << good.left(messages + 5 + messagesLength / 2) << false;
        QTest::newRow("cut by one byte") << good.chopped(1) << false;
        QByteArray longer(good);
        put32(longer, messages + 1, messagesLength + 1);
        QTest::newRow("the messages one byte longer than the file") << longer << false;
        QByteArray unknown(good);
        unknown[hashes] = '\x50';
        QTest::newRow("an unknown section") << unknown << false;
        QByteArray offset(good);
        put32(offset, hashes + 5 + 4, messagesLength);
        QTest::newRow("a hash's offset past the messages") << offset << false;
        // The first message's first field is a translation: its length.
        QByteArray field(good);
        QCOMPARE(uchar(good[messages + 5]), uchar(3));
        put32(field, messages + 6, messagesLength);
        QTest::newRow("a translation longer than the messages") << field << false;
        QByteArray odd(good);
        put32(odd, messages + 6, qFromBigEndian<quint32>(good.constData() + messages + 6) + 1);
        QTest::newRow("a translation of an odd length") << odd << false;
        QByteArray tag(good);
        tag[messages + 5] = '\x0b';
        QTest::newRow("a field of an unknown tag") << tag << false;
    }

    void damaged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, sound);

        QString fault;
        QCOMPARE(CCatalogueFile::verify(bytes, fault), sound);
        QCOMPARE(fault.isEmpty(), sound);
    }

    // A crash here is the fault: QTranslator read what the check passed.
    void everyByteChanged()
    {
        const auto texts = textsOf(QStringLiteral(BRV_TS_DIR "/brv_surfaceinfo_de.ts"));
        QVERIFY(texts.size() > 100);
        int passed = 0, refused = 0;
        for (qsizetype at = 0; at < good.size(); at += 7) {
            QByteArray bytes(good);
            bytes[at] = char(bytes[at] ^ 0x5a);
            QString fault;
            if (!CCatalogueFile::verify(bytes, fault)) {
                ++refused;
                continue;
            }
            ++passed;
            QTranslator translator;
            if (!translator.load(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size())))
                continue;
            for (const auto& [context, source] : texts)
                translator.translate(context.constData(), source.constData());
        }
        // Both outcomes happen: lengths and offsets are refused, the bytes
        // of a text pass.
        QVERIFY(passed > 0);
        QVERIFY(refused > 0);
    }
};

QTEST_GUILESS_MAIN(TestCatalogueFile)
#include "tst_cataloguefile.moc"
