#ifndef CCATALOGUEFILE_H
#define CCATALOGUEFILE_H

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// The structure of a compiled Qt catalogue (.qm), checked before QTranslator
// sees it: QTranslator trusts the lengths and offsets inside the file and
// reads past its end when one of them is damaged. The file is the magic
// number and tagged sections (a tag byte, a big-endian 32-bit length, the
// bytes); the hash table's offsets must lead to messages, and each message
// is a row of tagged fields up to its end tag, within the messages section.
class CCatalogueFile
{
    Q_DECLARE_TR_FUNCTIONS(CCatalogueFile)

public:
    CCatalogueFile() = delete;

    // True when QTranslator can read bytes without leaving them; otherwise
    // false, with what is wrong and where in fault.
    static bool verify(const QByteArray& bytes, QString& fault);
};

#endif // CCATALOGUEFILE_H
