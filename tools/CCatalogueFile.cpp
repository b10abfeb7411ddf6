/*
 * Verification runs in two stages over one in-memory buffer. The first walks the tagged sections
 * from front to back and keeps a view of each; the second checks the hash, context and dependency
 * sections through these views. The second stage must wait for the whole walk, because hash
 * entries point into the messages section, which may come before or after them. The helpers only
 * answer yes or no, and verify turns the first failure into the fault text. The checks advance
 * through cursor_t, whose reads and skips compare with the end before they move.
 */
#include "CCatalogueFile.h"

#include <QtEndian>

#include <cstring>
#include <optional>

namespace {

constexpr unsigned char kMagic[16] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95, 0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};

enum section_e : unsigned char {
    eSectionContexts = 0x2f,
    eSectionHashes = 0x42,
    eSectionMessages = 0x69,
    eSectionNumerusRules = 0x88,
    eSectionDependencies = 0x96,
    eSectionLanguage = 0xa7,
};

enum field_e : unsigned char {
    eFieldEnd = 1,
    eFieldSourceText16 = 2,
    eFieldTranslation = 3,
    eFieldContext16 = 4,
    eFieldObsolete1 = 5,
    eFieldSourceText = 6,
    eFieldContext = 7,
    eFieldComment = 8,
};

// A view of bytes that is read from the front; every read checks first.
struct cursor_t
{
    const uchar* at;
    const uchar* end;

    // Must stay zero or more, since skip casts it to an unsigned type; this holds as long as at
    // never passes end.
    qsizetype left() const { return end - at; }
    std::optional<quint32> read32()
    {
        if (left() < 4)
            return std::nullopt;
        const quint32 value = qFromBigEndian<quint32>(at);
        at += 4;
        return value;
    }
    // The 64-bit count takes a full 32-bit length without wrapping, and the comparison comes
    // before the pointer moves, so a huge length never forms a pointer beyond the buffer. On
    // failure the cursor stays where it was.
    bool skip(quint64 count)
    {
        if (quint64(left()) < count)
            return false;
        at += count;
        return true;
    }
};

// One message from its first field to its end tag.
bool messageFits(cursor_t message)
{
    // The cursor is a copy, so the caller's position is unaffected. Running out of bytes before an
    // end tag counts as a failure, even if the last field ended exactly at the section's end.
    while (message.left() > 0) {
        switch (*message.at++) {
        case eFieldEnd: return true;
        case eFieldObsolete1:
            if (!message.skip(4))
                return false;
            break;
        case eFieldTranslation: {
            const std::optional<quint32> length = message.read32();
            // A null translation is written as the length ~0 and no bytes.
            if (!length || (*length != ~0u && ((*length & 1) != 0 || !message.skip(*length))))
                return false;
            break;
        }
        case eFieldSourceText16:
        case eFieldContext16:
        case eFieldSourceText:
        case eFieldContext:
        case eFieldComment: {
            const std::optional<quint32> length = message.read32();
            if (!length || !message.skip(*length))
                return false;
            break;
        }
        default: return false;
        }
    }
    return false;
}

// Each entry is a hash and the offset of its message.
bool hashesFit(const QByteArray& hashes, const QByteArray& messages)
{
    // With no hashes at all the loop does not run and the answer is true, whatever the messages
    // section holds.
    if (hashes.size() % 8 != 0)
        return false;
    const auto* data = reinterpret_cast<const uchar*>(hashes.constData());
    const auto* pool = reinterpret_cast<const uchar*>(messages.constData());
    for (qsizetype i = 0; i < hashes.size(); i += 8) {
        const quint32 offset = qFromBigEndian<quint32>(data + i + 4);
        // An entry gives no length, so the message may run up to the section's end. An offset
        // equal to the size is refused, as not even an end tag would fit there.
        if (offset >= quint32(messages.size()) || !messageFits({pool + offset, pool + messages.size()}))
            return false;
    }
    return true;
}

// A table of 16-bit offsets, counted in pairs of bytes, into a pool of
// contexts, each a length byte and its characters, each bucket ending with
// a zero; QTranslator divides by the table's size.
bool contextsFit(const QByteArray& contexts)
{
    if (contexts.size() < 2)
        return false;
    const auto* data = reinterpret_cast<const uchar*>(contexts.constData());
    const quint32 tableSize = qFromBigEndian<quint16>(data);
    // With a table size of 3 the pool starts at 2 + 2 * 3 = 8, and a table entry of 5 leads to 8 +
    // 2 * 5 = 18.
    const qsizetype poolStart = 2 + 2 * qsizetype(tableSize);
    if (tableSize == 0 || poolStart > contexts.size())
        return false;
    for (quint32 i = 0; i < tableSize; ++i) {
        const qsizetype offset = poolStart + 2 * qsizetype(qFromBigEndian<quint16>(data + 2 + 2 * i));
        // A table entry of 0 marks an empty bucket, so there is nothing to walk.
        if (offset == poolStart)
            continue;
        if (offset >= contexts.size())
            return false;
        cursor_t entry{data + offset, data + contexts.size()};
        for (;;) {
            if (entry.left() < 1)
                return false;
            const uchar length = *entry.at++;
            if (length == 0)
                break;
            if (!entry.skip(length))
                return false;
        }
    }
    return true;
}

// Strings of UTF-16 with their length in bytes ahead of each.
bool dependenciesFit(const QByteArray& dependencies)
{
    cursor_t cursor{reinterpret_cast<const uchar*>(dependencies.constData()),
                    reinterpret_cast<const uchar*>(dependencies.constData()) + dependencies.size()};
    while (cursor.left() > 0) {
        const std::optional<quint32> length = cursor.read32();
        if (!length || (*length & 1) != 0 || !cursor.skip(*length))
            return false;
    }
    return true;
}

} // namespace

bool CCatalogueFile::verify(const QByteArray& bytes, QString& fault)
{
    if (bytes.size() < qsizetype(sizeof kMagic) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0) {
        fault = tr("not a compiled catalogue");
        return false;
    }
    QByteArray sections[256];
    cursor_t cursor{reinterpret_cast<const uchar*>(bytes.constData()) + sizeof kMagic,
                    reinterpret_cast<const uchar*>(bytes.constData()) + bytes.size()};
    while (cursor.left() > 0) {
        // Taken before the tag is read, so that a fault names the byte where the section begins;
        // the first one is at 16, just after the magic number.
        const qsizetype offset = bytes.size() - cursor.left();
        const uchar tag = *cursor.at++;
        const std::optional<quint32> length = cursor.read32();
        const uchar* start = cursor.at;
        if (!length || !cursor.skip(*length)) {
            fault = tr("cut short in the section at byte %1").arg(offset);
            return false;
        }
        // Reached only once the length is known to fit, so an unknown tag with an overlong length
        // is reported as cut short.
        switch (tag) {
        case eSectionContexts:
        case eSectionHashes:
        case eSectionMessages:
        case eSectionNumerusRules:
        case eSectionDependencies:
        case eSectionLanguage: break;
        default: fault = tr("an unknown section at byte %1").arg(offset); return false;
        }
        // A view without a copy, valid only while bytes lives. If a tag occurs twice, the later
        // section replaces the earlier one.
        sections[tag] = QByteArray::fromRawData(reinterpret_cast<const char*>(start), *length);
    }
    if (!hashesFit(sections[eSectionHashes], sections[eSectionMessages])) {
        fault = tr("a message that leaves its section");
        return false;
    }
    // A catalogue may lack contexts; the emptiness test is needed because contextsFit refuses
    // anything under two bytes.
    if (!sections[eSectionContexts].isEmpty() && !contextsFit(sections[eSectionContexts])) {
        fault = tr("a context table that leaves its section");
        return false;
    }
    if (!dependenciesFit(sections[eSectionDependencies])) {
        fault = tr("a list of dependencies that leaves its section");
        return false;
    }
    return true;
}
