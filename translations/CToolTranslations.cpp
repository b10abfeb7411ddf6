/*
 * Loads the tool's own catalogue and Qt's base one for the default locale and installs each that
 * is found, independently of the other.
 */
#include "CToolTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The translator belongs to the application object and lives as long as it.
void installCatalogue(const QString& name, const QString& folder)
{
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

void CToolTranslations::install(const QString& catalogue)
{
    // Found from the folder of the binary, so the current directory plays no part.
    installCatalogue(catalogue, QCoreApplication::applicationDirPath() + QStringLiteral("/" BRV_TRANSLATIONS_FROM_BIN));
    installCatalogue(QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}
