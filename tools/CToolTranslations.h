#ifndef CTOOLTRANSLATIONS_H
#define CTOOLTRANSLATIONS_H

#include <QCoreApplication>
#include <QString>

// The tools speak the user's language: at start, a tool installs its own
// compiled catalogue (which holds the texts of the libraries it uses too)
// and Qt's base catalogue, for the command-line parser's texts, in the
// languages the system locale asks for (LANG, LC_ALL, LC_MESSAGES, LANGUAGE,
// as Qt reads them). Where a language has no catalogue, nothing is installed
// and every text stays English as written in the sources.
//
// A catalogue is read whole and checked before QTranslator sees it, since
// QTranslator trusts the offsets inside the file: the tool's own against
// the SHA-256 sum installed beside it (<file>.sha256), so that any changed
// byte shows, and every catalogue for its structure (CCatalogueFile). One
// that fails is left out with one warning line, and its texts stay English.
class CToolTranslations
{
    Q_DECLARE_TR_FUNCTIONS(CToolTranslations)

public:
    CToolTranslations() = delete;

    // `catalogue` is the tool's catalogue name, e.g. "brv_surfaceinfo"; its
    // files lie in share/brv_surfacedb/translations beside the folder of the
    // binary, installed or in the build tree. Call after the application
    // object exists and before the first text is translated.
    static void install(const QString& catalogue);
};

#endif // CTOOLTRANSLATIONS_H
