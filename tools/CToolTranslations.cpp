#include "CToolTranslations.h"

#include "CCatalogueFile.h"
#include "CEchoedText.h"
#include "CToolCommandLine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

namespace {

enum check_e { eCheckStructure, eCheckSumAndStructure };

// The bytes QTranslator reads are the ones that were checked: it reads them
// from memory, which lives as long as it does.
class CCheckedTranslator : public QTranslator
{
public:
    CCheckedTranslator(QByteArray bytes, QObject* parent)
        : QTranslator(parent)
        , bytes(std::move(bytes))
    {}
    bool loadBytes() { return load(reinterpret_cast<const uchar*>(bytes.constData()), int(bytes.size())); }

private:
    QByteArray bytes;
};

// The file QTranslator would pick for the locale: name_de_DE.qm, then
// name_de.qm, for each language the locale lists; empty when none exists.
QString catalogueFile(const QString& name, const QString& folder)
{
    for (QString language : QLocale().uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        for (;;) {
            const QString path = folder + QLatin1Char('/') + name + QLatin1Char('_') + language + QStringLiteral(".qm");
            if (QFileInfo(path).isFile())
                return path;
            const qsizetype cut = language.lastIndexOf(QLatin1Char('_'));
            if (cut <= 0)
                break;
            language.truncate(cut);
        }
    }
    return QString();
}

bool sumMatches(const QString& path, const QByteArray& bytes, QString& fault)
{
    QFile sumFile(path + QStringLiteral(".sha256"));
    if (!sumFile.open(QIODevice::ReadOnly)) {
        fault = CToolTranslations::tr("its checksum cannot be read: %1").arg(sumFile.errorString());
        return false;
    }
    const QByteArray expected = sumFile.read(64);
    if (expected != QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()) {
        fault = CToolTranslations::tr("its checksum does not match");
        return false;
    }
    return true;
}

bool readChecked(const QString& path, check_e check, QByteArray& bytes, QString& fault)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fault = file.errorString();
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fault = file.errorString();
        return false;
    }
    if (check == eCheckSumAndStructure && !sumMatches(path, bytes, fault))
        return false;
    return CCatalogueFile::verify(bytes, fault);
}

// The translator belongs to the application object and lives as long as it.
// False after a warning that the catalogue is damaged.
bool installCatalogue(const QString& name, const QString& folder, check_e check)
{
    const QString path = catalogueFile(name, folder);
    if (path.isEmpty())
        return true;
    QByteArray bytes;
    QString fault;
    if (readChecked(path, check, bytes, fault)) {
        auto* translator = new CCheckedTranslator(std::move(bytes), QCoreApplication::instance());
        if (translator->loadBytes() && QCoreApplication::installTranslator(translator))
            return true;
        delete translator;
        fault = CToolTranslations::tr("Qt cannot read it");
    }
    QTextStream err(stderr);
    CToolCommandLine::printWarning(
        err,
        CToolTranslations::tr("the catalogue %1 is damaged (%2) and left out; its texts stay English").arg(CEchoedText::of(path), fault));
    return false;
}

} // namespace

void CToolTranslations::install(const QString& catalogue)
{
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" BRV_TRANSLATIONS_FROM_BIN));
    // Without its own texts the tool speaks English, the parser's included.
    if (installCatalogue(catalogue, folder, eCheckSumAndStructure))
        installCatalogue(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath), eCheckStructure);
}
