// A Qt host that embeds Python and imports the module: the host's own
// application object stays the one Qt knows, and the host's translations
// stay installed and first after the module has given names in another
// language.
#include <pybind11/embed.h>

#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

#include <optional>

namespace py = pybind11;

class tst_pythonhost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void names_data();
    void names();
    void hostKeepsItsApplicationAndTranslations();
    void cleanupTestCase();

private:
    // The reader's catalogue in a language, as the host loads it.
    static QString catalogueName(const QString& language, const char* english, const char* comment);

    QCoreApplication* application = nullptr;
    QTranslator hostTranslator;
    std::optional<py::scoped_interpreter> interpreter;
    std::optional<py::module_> module;
};

QString tst_pythonhost::catalogueName(const QString& language, const char* english, const char* comment)
{
    QTranslator translator;
    if (!translator.load(QStringLiteral("brv_surface_") + language, QStringLiteral(BRV_QM_DIR)))
        return QString();
    return translator.translate("CSurface", english, comment);
}

void tst_pythonhost::initTestCase()
{
    application = QCoreApplication::instance();
    QVERIFY(application);
    QVERIFY(hostTranslator.load(QStringLiteral("brv_surface_fr"), QStringLiteral(BRV_QM_DIR)));
    QVERIFY(QCoreApplication::installTranslator(&hostTranslator));
    interpreter.emplace();
    py::module_::import("sys").attr("path").attr("insert")(0, BRV_PYTHON_MODULE_DIR);
    module = py::module_::import("brv_surface");
}

void tst_pythonhost::names_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("German") << "de" << "de";
    QTest::newRow("Norwegian") << "nb" << "nb";
    // No catalogue of the module: the host's French comes through.
    QTest::newRow("English") << "en" << "fr";
}

void tst_pythonhost::names()
{
    QFETCH(QString, language);
    QFETCH(QString, catalogue);
    const py::dict names = module->attr("names")(language.toStdString());
    const QString paved = QString::fromStdString(names["classes"]["paved"].cast<std::string>());
    const QString gravel = QString::fromStdString(names["labels"]["gravel"].cast<std::string>());
    QCOMPARE(paved, catalogueName(catalogue, "paved", "surface class"));
    QCOMPARE(gravel, catalogueName(catalogue, "gravel", "surface"));
    QVERIFY(paved != QLatin1String("paved"));
}

void tst_pythonhost::hostKeepsItsApplicationAndTranslations()
{
    module->attr("names")("de");
    QCOMPARE(QCoreApplication::instance(), application);
    QCOMPARE(QCoreApplication::translate("CSurface", "paved", "surface class"), catalogueName("fr", "paved", "surface class"));
}

void tst_pythonhost::cleanupTestCase()
{
    module.reset();
    interpreter.reset();
    QCoreApplication::removeTranslator(&hostTranslator);
}

QTEST_GUILESS_MAIN(tst_pythonhost)
#include "tst_pythonhost.moc"
