#pragma once

// Persona cards in the two file forms users exchange them in: PNG image cards
// (the card as base64 JSON in `chara` / `ccv3` text chunks, Character Card
// versions 2 and 3) and Markdown persona files with an optional front-matter
// header. Pure functions over bytes and text.

#include "core/json/shared_json_object.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <stdexcept>

namespace orvane::charactercards {

// What a file yields, shown for review before anything is saved. Every text
// is trimmed and cut to the card limits.
struct ParsedCharacterCardImport {
    std::optional<QString> name;
    std::optional<QString> roleTag;
    std::optional<QString> description;
    QString systemPrompt;
    // The card document that was read (PNG only), or its reduced copy.
    SharedJsonObject cardMetadata;
    // The whole PNG file the card was read from (PNG only), shared, not copied.
    std::optional<QByteArray> coverBytes;
    // The prompt was longer than 32000 code units and was cut.
    bool truncated = false;
    bool operator==(const ParsedCharacterCardImport &) const = default;
};

// A cover that cannot carry a card ("导出角色卡需要 PNG 格式封面图。").
class CharacterCardFormatError : public std::runtime_error {
public:
    explicit CharacterCardFormatError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

bool isPngBytes(QByteArrayView bytes);

// None when the bytes hold no usable card: not a PNG, no card chunk, or a
// card chunk that does not decode. Never throws.
std::optional<ParsedCharacterCardImport> parseCharacterCardPng(const QByteArray &bytes);

// The text already decoded (malformed UTF-8 replaced). Never fails.
ParsedCharacterCardImport parseCharacterCardMarkdown(const QString &text);

// The cover with its card chunks replaced by one `chara` and one `ccv3`
// chunk right before IEND. Throws CharacterCardFormatError for a cover that
// is not a PNG.
QByteArray embedCharacterCardIntoPng(const QByteArray &coverPng, const QString &name, const QString &description,
                                     const QString &roleTag, const QString &prompt,
                                     const SharedJsonObject &cardMetadata);

// One complete tEXt chunk (keyword and text as Latin-1).
QByteArray buildPngTextChunk(QByteArrayView keyword, QByteArrayView text);
// The PNG CRC-32 of buffer[4, end).
quint32 pngChunkCrc32(QByteArrayView buffer, qsizetype end);
// The standard CRC-32 of all of data (the table the chunk CRC uses).
quint32 crc32(QByteArrayView data);

// Trimmed; when still longer than limit code units, its first limit units
// (a cut never splits a surrogate pair), trimmed again.
QString clampCardText(const QString &text, int limit);

// The file name an exported card is saved under: the name with \ / : * ? " < > |
// replaced by "_", then ".png".
QString exportedCardFileName(const QString &name);

} // namespace orvane::charactercards
