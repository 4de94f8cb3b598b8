/*
 * Reads and writes character cards. Import takes a PNG whose text chunks carry a base64 JSON
 * document, or a Markdown text with an optional header block, and fills the same record from
 * either, cut to the card limits. Export merges the edited fields into the old document and puts
 * it into a copy of the cover PNG. Both directions use walkChunks, and export stores the prompt in
 * the extension member that promptOf tries first on import. A PNG without a readable card gives
 * nullopt on import, while a cover that is not a PNG makes export throw.
 */
#include "features/character_cards/domain/character_card_codec.h"

#include "core/json/json_write.h"
#include "features/character_cards/api/character_card_records.h"

#include <boost/json.hpp>

#include <QStringList>
#include <array>
#include <string_view>

namespace orvane::charactercards {

namespace json = boost::json;

CharacterCardFormatError::CharacterCardFormatError(const QString &message) : std::runtime_error(message.toStdString())
{}

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

// Reflected polynomial EDB88320, the table of ISO 3309 / ITU-T V.42.
constexpr std::array<quint32, 256> makeCrcTable()
{
    // Entry n is what eight shifts make of byte n, so crcOf needs one lookup per byte. Entry 128
    // reaches 1 after seven shifts, and the eighth turns it into 0xEDB88320.
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<quint32, 256> kCrcTable = makeCrcTable();

quint32 crcOf(const char *data, qsizetype size)
{
    // Starting from all ones makes leading zero bytes count. With the inversion at the end, no
    // data at all gives 0.
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = kCrcTable[(c ^ static_cast<unsigned char>(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

quint32 readBigEndian32(const char *p)
{
    // Read as unsigned: a plain char of 0xFF could be negative and would fill the higher bytes
    // with ones. The bytes 00 00 01 02 give 258.
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

void appendBigEndian32(QByteArray &out, quint32 v)
{
    const char bytes[4] = {char((v >> 24) & 0xFF), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF), char(v & 0xFF)};
    out.append(bytes, 4);
}

// Views into the walked buffer, valid only while it lives. `whole` lets export copy a chunk
// unchanged, CRC included.
struct PngChunk {
    QByteArrayView whole; // length, type, data and CRC
    QByteArrayView type;
    QByteArrayView data;
};

// Walks the chunks after the signature, calling visit(chunk) for each
// complete one. A chunk whose declared length runs past the end ends the
// walk, and so does IEND (after its visit). Offsets are 64-bit: a 32-bit
// length near 0xFFFFFFFF must not wrap the end offset back into the file.
// Returns whether IEND was met.
template <typename Visit> bool walkChunks(QByteArrayView png, Visit &&visit)
{
    const qint64 size = png.size();
    qint64 offset = 8;
    // Twelve bytes are the smallest chunk: length, type and CRC with no data. The test keeps the
    // reads of length and type inside the buffer.
    while (size - offset >= 12) {
        const qint64 length = readBigEndian32(png.data() + offset);
        // A chunk at offset 8 with 13 bytes of data ends at 8 + 12 + 13 = 33, where the next one
        // starts. The stored CRC is not compared, so a chunk with a wrong one is visited as well.
        const qint64 end = offset + 12 + length;
        if (end > size)
            return false;
        const PngChunk chunk{png.sliced(offset, end - offset), png.sliced(offset + 4, 4),
                             png.sliced(offset + 8, length)};
        visit(chunk);
        if (chunk.type == QByteArrayView("IEND"))
            return true;
        offset = end;
    }
    return false;
}

// The keyword of a text chunk, lower-cased: the bytes before the first NUL.
// Empty when there is no NUL or nothing before it.
QByteArray textChunkKeyword(QByteArrayView data)
{
    const qsizetype nul = data.indexOf('\0');
    if (nul <= 0)
        return {};
    return data.first(nul).toByteArray().toLower();
}

// Expects the lower-cased form that textChunkKeyword returns.
bool isCardKeyword(QByteArrayView keyword)
{
    return keyword == QByteArrayView("chara") || keyword == QByteArrayView("ccv3");
}

// Holds both kinds until the walk is over, because the choice between them must not depend on
// their order in the file. Within one kind the last non-empty text wins; an empty one does not
// erase an earlier find.
struct Candidates {
    std::optional<QString> ccv3;
    std::optional<QString> chara;
    void offer(QByteArrayView keyword, QString text)
    {
        if (text.isEmpty())
            return;
        if (keyword == QByteArrayView("ccv3"))
            ccv3 = std::move(text);
        else if (keyword == QByteArrayView("chara"))
            chara = std::move(text);
    }
};

void readTextChunk(QByteArrayView data, Candidates &candidates)
{
    const QByteArray keyword = textChunkKeyword(data);
    if (keyword.isEmpty())
        return;
    // A non-empty keyword proves that a NUL follows it, so this offset is in range. For "chara"
    // the NUL is at 5 and the text starts at 6.
    const QByteArrayView text = data.sliced(keyword.size() + 1);
    candidates.offer(keyword, QString::fromLatin1(text).trimmed());
}

void readInternationalTextChunk(QByteArrayView data, Candidates &candidates)
{
    const QByteArray keyword = textChunkKeyword(data);
    if (keyword.isEmpty())
        return;
    const qsizetype nul = keyword.size();
    // Needs the compression flag, the method byte and at least one byte more, which also makes the
    // search start below valid.
    if (data.size() - (nul + 1) < 3)
        return;
    if (data[nul + 1] != '\0') // compressed
        return;
    if (!isCardKeyword(keyword))
        return;
    // After the keyword's NUL come flag, method, language, NUL, translated keyword, NUL and text.
    // For "chara" the flag is at 6, the method at 7 and the language starts at 8. With language
    // and translation both empty, their NULs are at 8 and 9 and the text starts at 10.
    const qsizetype languageEnd = data.indexOf('\0', nul + 3);
    if (languageEnd < 0)
        return;
    const qsizetype translatedEnd = data.indexOf('\0', languageEnd + 1);
    if (translatedEnd < 0 || translatedEnd + 1 >= data.size())
        return;
    candidates.offer(keyword, QString::fromUtf8(data.sliced(translatedEnd + 1)).trimmed());
}

// Gives -1 for characters outside the standard alphabet, "-" and "_" of the URL variant included.
// White space and "=" are dealt with by the caller before this is asked.
int base64Value(char16_t c)
{
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 26;
    if (c >= u'0' && c <= u'9')
        return c - u'0' + 52;
    if (c == u'+')
        return 62;
    if (c == u'/')
        return 63;
    return -1;
}

// Standard alphabet only; white space is skipped; pad characters are
// optional but, when present, only at the end and completing the last group.
std::optional<QByteArray> decodeBase64Strict(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() / 4 * 3 + 3);
    quint32 group = 0;
    int inGroup = 0;
    int padding = 0;
    for (const QChar ch : text) {
        if (ch.isSpace())
            continue;
        const char16_t c = ch.unicode();
        if (c == u'=') {
            ++padding;
            continue;
        }
        // A pad character may be followed only by more padding or white space.
        if (padding > 0)
            return std::nullopt;
        const int v = base64Value(c);
        if (v < 0)
            return std::nullopt;
        // Four characters of 6 bits fill 24 bits, which are three bytes: "TWFu" has the values 19,
        // 22, 5 and 46, together 0x4D616E, or "Man".
        group = (group << 6) | quint32(v);
        if (++inGroup == 4) {
            out.append(char((group >> 16) & 0xFF));
            out.append(char((group >> 8) & 0xFF));
            out.append(char(group & 0xFF));
            group = 0;
            inGroup = 0;
        }
    }
    switch (inGroup) {
    case 0:
        if (padding != 0)
            return std::nullopt;
        break;
    // Two characters hold 12 bits: one byte and 4 spare bits, which are dropped. "TQ" gives 0x4D0,
    // shifted to 0x4D, or "M". Padding is either left out or complete with two.
    case 2:
        if (padding != 0 && padding != 2)
            return std::nullopt;
        out.append(char((group >> 4) & 0xFF));
        break;
    // Three characters hold 18 bits: two bytes and 2 spare bits. "TWE" gives 0x13584, from which
    // the shifts take 0x4D and 0x61, or "Ma".
    case 3:
        if (padding > 1)
            return std::nullopt;
        out.append(char((group >> 10) & 0xFF));
        out.append(char((group >> 2) & 0xFF));
        break;
    // One character left over has only 6 bits, too few for a byte.
    default:
        return std::nullopt;
    }
    return out;
}

// Well-formed UTF-8 (RFC 3629): no overlong forms, no surrogates, nothing
// above U+10FFFF, no cut sequence.
bool isStrictUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        // Bounds for the second byte only; later ones are tested against 80 to BF. E0 and F0 raise
        // the lower bound to shut out overlong forms, ED lowers the upper one against surrogates,
        // and F4 does so against values above U+10FFFF. ED A0 80 would be U+D800 and fails because
        // A0 is above 9F.
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 are left out, as they could only begin overlong forms of ASCII.
        if (b >= 0xC2 && b <= 0xDF) {
            extra = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2;
            if (b == 0xE0)
                lo = 0xA0;
            else if (b == 0xED)
                hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3;
            if (b == 0xF0)
                lo = 0x90;
            else if (b == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // Must come before the reads below, which rely on all the continuation bytes being inside
        // the buffer.
        if (n - i - 1 < extra)
            return false;
        if (p[i + 1] < lo || p[i + 1] > hi)
            return false;
        for (int k = 2; k <= extra; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF)
                return false;
        i += 1 + extra;
    }
    return true;
}

QString toQString(json::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

json::string toJsonString(const QString &s)
{
    const QByteArray utf8 = s.toUtf8();
    return json::string(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

// The first `limit` code units, one fewer when the cut would leave a high
// surrogate without its low half.
QString cutToUnits(const QString &text, int limit)
{
    if (text.size() <= limit)
        return text;
    // With limit 3, "ab" followed by an emoji is four units long; the third is a high surrogate,
    // so the result is "ab". Reading the unit at `keep` is in range because the text is longer
    // than the limit.
    qsizetype keep = limit;
    if (keep > 0 && text.at(keep - 1).isHighSurrogate() && text.at(keep).isLowSurrogate())
        --keep;
    return text.left(keep);
}

// A member of the card fields, else (absent or null there) of the root.
const json::value *lookUp(const json::object &fields, const json::object &root, std::string_view key)
{
    // The pointer returned leads into one of the two objects and is valid only while that object
    // is unchanged.
    if (const json::value *v = fields.if_contains(key); v && !v->is_null())
        return v;
    if (const json::value *v = root.if_contains(key); v && !v->is_null())
        return v;
    return nullptr;
}

QString lookUpText(const json::object &fields, const json::object &root, std::string_view key)
{
    const json::value *v = lookUp(fields, root, key);
    // The root stands in only for an absent or null member: a value of another type in `fields`
    // gives an empty text without a look at the root.
    if (!v || !v->is_string())
        return {};
    return toQString(v->get_string()).trimmed();
}

// 240 × 1024, counted in UTF-8 bytes of the compact JSON and not in characters.
constexpr qsizetype kMetadataBytes = 245'760;

// The JSON a card document is measured and written as: compact, non-ASCII
// characters as themselves (UTF-8), not escaped.
std::string compactJson(const json::object &object)
{
    return writeJson(object);
}

// The whole root when it is small enough (then moved out: `fields` may point
// into it and must not be used afterwards), else the reduced object.
SharedJsonObject metadataOf(json::object &root, const json::object &fields)
{
    if (compactJson(root).size() <= std::size_t(kMetadataBytes))
        return SharedJsonObject(std::move(root));
    json::object reduced;
    auto copyMember = [&reduced](const json::object &from, std::string_view key) {
        if (const json::value *v = from.if_contains(key); v && !v->is_null())
            reduced[key] = *v;
    };
    // The version members come from the root and the others from `fields`, with no fallback
    // between the two. Absent and null members are left out.
    copyMember(root, "spec");
    copyMember(root, "spec_version");
    copyMember(fields, "tags");
    copyMember(fields, "creator");
    copyMember(fields, "character_version");
    copyMember(fields, "first_mes");
    // A long first message can exceed the limit even here; the card is then imported without a
    // document.
    if (compactJson(reduced).size() > std::size_t(kMetadataBytes))
        return {};
    return SharedJsonObject(std::move(reduced));
}

std::optional<QString> roleTagOf(const json::object &fields, const json::object &root)
{
    const json::value *tags = lookUp(fields, root, "tags");
    if (!tags || !tags->is_array())
        return std::nullopt;
    // Takes the first string that is not blank: a number, " " and "mage" in this order give
    // "mage".
    for (const json::value &tag : tags->get_array()) {
        if (!tag.is_string())
            continue;
        const QString text = toQString(tag.get_string());
        if (!text.trimmed().isEmpty())
            return clampCardText(text, cardlimits::roleTag);
    }
    return std::nullopt;
}

// Finds the prompt that embedCharacterCardIntoPng stored. It looks in `fields` alone, and a
// missing member or a wrong type along the way gives an empty text, which sends promptOf to its
// other sources.
QString combinedPromptOf(const json::object &fields)
{
    const json::value *extensions = fields.if_contains("extensions");
    if (!extensions || !extensions->is_object())
        return {};
    const json::value *combined = extensions->get_object().if_contains("orvane_combined_prompt");
    if (!combined || !combined->is_string())
        return {};
    return toQString(combined->get_string()).trimmed();
}

QString promptOf(const json::object &fields, const json::object &root)
{
    if (QString combined = combinedPromptOf(fields); !combined.isEmpty())
        return combined;
    const QString systemPrompt = lookUpText(fields, root, "system_prompt");
    // A system prompt that begins with one of these headings counts as already combined and is
    // used alone. Building sections around it would nest the headings and repeat the text.
    for (const char16_t *heading : {u"## 系统指令", u"## 角色背景", u"## 性格与设定", u"## 场景上下文"})
        if (systemPrompt.startsWith(QStringView(heading)))
            return systemPrompt;
    const struct {
        const char16_t *title;
        QString text;
    } sections[] = {
        {u"系统指令", systemPrompt},
        {u"角色背景", lookUpText(fields, root, "description")},
        {u"性格与设定", lookUpText(fields, root, "personality")},
        {u"场景上下文", lookUpText(fields, root, "scenario")},
        {u"对话风格范例", lookUpText(fields, root, "mes_example")},
        {u"后置约束", lookUpText(fields, root, "post_history_instructions")},
    };
    QStringList parts;
    for (const auto &s : sections) {
        // Empty fields leave no heading behind: a card with only a description and a scenario
        // gives two sections with a blank line between them.
        if (s.text.isEmpty())
            continue;
        QString part = QStringLiteral("## ");
        part += QStringView(s.title);
        part += u'\n';
        part += s.text;
        parts.append(part);
    }
    return parts.join(QStringLiteral("\n\n")).trimmed();
}

// Cuts a prompt to the card limit (not trimmed again); true when it was cut.
bool cutPrompt(QString &prompt)
{
    // Counted in UTF-16 units, like the other card limits. A cut prompt can be one unit shorter
    // than the limit when a surrogate pair stands on the edge.
    if (prompt.size() <= cardlimits::prompt)
        return false;
    prompt = cutToUnits(prompt, cardlimits::prompt);
    return true;
}

std::optional<json::object> parseCardDocument(const QString &candidate)
{
    const std::optional<QByteArray> bytes = decodeBase64Strict(candidate);
    if (!bytes || !isStrictUtf8(*bytes))
        return std::nullopt;
    json::parse_options options;
    // Boost.JSON stops at 32 levels by default; this admits deeper documents and still keeps a
    // bound.
    options.max_depth = 1024;
    boost::system::error_code ec;
    // This overload reports bad JSON through `ec` rather than by throwing, so a damaged card
    // becomes nullopt.
    json::value root = json::parse(std::string_view(bytes->constData(), std::size_t(bytes->size())), ec, {}, options);
    if (ec || !root.is_object())
        return std::nullopt;
    return std::move(root.get_object());
}

} // namespace

// Compares the signature alone; whether chunks follow is left to walkChunks. The size test comes
// first because first(8) needs eight bytes.
bool isPngBytes(QByteArrayView bytes)
{
    return bytes.size() >= 8 &&
           bytes.first(8) == QByteArrayView(reinterpret_cast<const char *>(kPngSignature.data()), 8);
}

quint32 crc32(QByteArrayView data)
{
    return crcOf(data.data(), data.size());
}

quint32 pngChunkCrc32(QByteArrayView buffer, qsizetype end)
{
    // A chunk's CRC covers type and data but not the four length bytes, so counting starts at
    // offset 4. `end` is measured from the start of the buffer and limited to its size; with
    // nothing to count the result is 0.
    if (end <= 4)
        return crcOf(nullptr, 0);
    return crcOf(buffer.data() + 4, std::min(end, buffer.size()) - 4);
}

QByteArray buildPngTextChunk(QByteArrayView keyword, QByteArrayView text)
{
    // The declared length counts only the data: "chara", a NUL and 4 characters of text make 10,
    // and the finished chunk has 22 bytes.
    const qsizetype length = keyword.size() + 1 + text.size();
    QByteArray out;
    out.reserve(length + 12);
    appendBigEndian32(out, quint32(length));
    out.append("tEXt", 4);
    out.append(keyword);
    out.append('\0');
    out.append(text);
    // Computed while `out` ends with the last data byte, so its size is the right end offset. The
    // CRC itself is not part of the sum.
    appendBigEndian32(out, pngChunkCrc32(out, out.size()));
    return out;
}

QString clampCardText(const QString &text, int limit)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= limit)
        return trimmed;
    // Trimmed a second time because the cut can leave white space at the end: with limit 4, "ab
    // cd" is cut to "ab  " and becomes "ab".
    return cutToUnits(trimmed, limit).trimmed();
}

QString exportedCardFileName(const QString &name)
{
    QString out = name;
    // Replaces one character by one, so the length stays the same: "a/b:c" gives "a_b_c.png".
    for (QChar &c : out)
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            c = u'_';
    return out + QStringLiteral(".png");
}

std::optional<ParsedCharacterCardImport> parseCharacterCardPng(const QByteArray &bytes)
{
    if (!isPngBytes(bytes))
        return std::nullopt;
    Candidates candidates;
    // The returned flag is not used: a file that ends without IEND can still yield a card from its
    // complete chunks.
    walkChunks(bytes, [&candidates](const PngChunk &chunk) {
        if (chunk.type == QByteArrayView("tEXt"))
            readTextChunk(chunk.data, candidates);
        else if (chunk.type == QByteArrayView("iTXt"))
            readInternationalTextChunk(chunk.data, candidates);
    });
    // ccv3 wins wherever it stands in the file; chara counts only when no non-empty ccv3 text was
    // found.
    const std::optional<QString> &candidate = candidates.ccv3 ? candidates.ccv3 : candidates.chara;
    if (!candidate)
        return std::nullopt;
    std::optional<json::object> document = parseCardDocument(*candidate);
    if (!document)
        return std::nullopt;
    json::object &root = *document;
    const json::value *data = root.if_contains("data");
    // A document without a "data" object keeps its fields at the top, so `fields` is then the root
    // itself. Either way it is a reference into `document`, not a copy.
    const json::object &fields = data && data->is_object() ? data->get_object() : root;

    ParsedCharacterCardImport card;
    if (const QString name = lookUpText(fields, root, "name"); !name.isEmpty())
        card.name = clampCardText(name, cardlimits::name);
    card.roleTag = roleTagOf(fields, root);
    QString summary = lookUpText(fields, root, "creator_notes");
    if (summary.isEmpty())
        summary = lookUpText(fields, root, "description");
    // Only the first line serves as the summary; the full description still goes into the prompt
    // through promptOf, unless that finds a combined one.
    summary = summary.section(u'\n', 0, 0).trimmed();
    if (!summary.isEmpty())
        card.description = clampCardText(summary, cardlimits::description);
    card.systemPrompt = promptOf(fields, root);
    card.truncated = cutPrompt(card.systemPrompt);
    // The file as imported, its card chunks included; embedCharacterCardIntoPng drops those when
    // the card is exported again.
    card.coverBytes = bytes;
    card.cardMetadata = metadataOf(root, fields); // last: it may move the root away
    return card;
}

ParsedCharacterCardImport parseCharacterCardMarkdown(const QString &source)
{
    QString text = source;
    // Comes before the header search, which looks for a bare line feed in front of the dashes.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = text.trimmed();

    ParsedCharacterCardImport card;
    QString body = text;
    // In "---\nname: A\n---\nHi" the search from 4 finds the closing line at 11. The header is the
    // 7 characters between, and the body starts after 11 + 4 and is trimmed to "Hi". Without a
    // closing line the whole text stays the prompt.
    const qsizetype close = text.startsWith(QStringLiteral("---\n")) ? text.indexOf(QStringLiteral("\n---"), 4) : -1;
    if (close >= 0) {
        const QString header = text.mid(4, close - 4);
        body = text.mid(close + 4).trimmed();
        for (const QStringView rawLine : QStringView(header).split(u'\n')) {
            const QStringView line = rawLine.trimmed();
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Splits at the first colon, so a value may hold more of them. A line with no colon,
            // or with nothing before it, is ignored.
            const qsizetype colon = line.indexOf(u':');
            if (colon <= 0)
                continue;
            const QString key = line.first(colon).trimmed().toString().toLower();
            QString value = line.sliced(colon + 1).trimmed().toString();
            for (const QChar quote : {QChar(u'"'), QChar(u'\'')}) {
                // Removes one matching pair at most. A lone quote both starts and ends the value,
                // hence the size test; it becomes empty and is skipped below.
                if (value.startsWith(quote) && value.endsWith(quote)) {
                    value = value.size() >= 2 ? value.mid(1, value.size() - 2) : QString();
                    break;
                }
            }
            if (value.isEmpty())
                continue;
            // When a key or one of its synonyms appears twice, the later non-empty value replaces
            // the earlier one.
            if (key == u"name" || key == u"title")
                card.name = clampCardText(value, cardlimits::name);
            else if (key == u"role_tag" || key == u"roletag" || key == u"role" || key == u"tag")
                card.roleTag = clampCardText(value, cardlimits::roleTag);
            else if (key == u"description" || key == u"desc" || key == u"summary")
                card.description = clampCardText(value, cardlimits::description);
        }
    }
    card.systemPrompt = body;
    card.truncated = cutPrompt(card.systemPrompt);
    return card;
}

QByteArray embedCharacterCardIntoPng(const QByteArray &coverPng, const QString &name, const QString &description,
                                     const QString &roleTag, const QString &prompt,
                                     const SharedJsonObject &cardMetadata)
{
    if (!isPngBytes(coverPng))
        throw CharacterCardFormatError(QStringLiteral("导出角色卡需要 PNG 格式封面图。"));

    json::object oldFields;
    if (cardMetadata) {
        if (const json::value *data = cardMetadata->if_contains("data"); data && data->is_object())
            oldFields = data->get_object();
    }
    // Treats null like an absent member, so oldOr puts its fallback in place of a null.
    auto old = [&oldFields](std::string_view key) -> const json::value * {
        const json::value *v = oldFields.if_contains(key);
        return v && !v->is_null() ? v : nullptr;
    };
    auto oldOr = [&old](std::string_view key, std::string_view fallback) -> json::value {
        if (const json::value *v = old(key))
            return *v;
        return json::string(fallback);
    };

    const QString trimmedName = name.trimmed();
    const QString trimmedDescription = description.trimmed();
    const QString trimmedRoleTag = roleTag.trimmed();
    const QString trimmedPrompt = prompt.trimmed();

    json::array tags;
    if (const json::value *oldTags = old("tags"); oldTags && oldTags->is_array())
        for (const json::value &tag : oldTags->get_array())
            if (tag.is_string())
                tags.push_back(tag);
    if (!trimmedRoleTag.isEmpty()) {
        const json::string tag = toJsonString(trimmedRoleTag);
        bool present = false;
        for (const json::value &t : tags)
            present = present || t.get_string() == tag;
        // Goes to the front, where roleTagOf finds it first on import.
        if (!present)
            tags.insert(tags.begin(), tag);
    }

    json::object extensions;
    if (const json::value *oldExtensions = old("extensions"); oldExtensions && oldExtensions->is_object())
        extensions = oldExtensions->get_object();
    // Added to a copy of the old extensions, so entries of other programs stay.
    extensions["orvane_combined_prompt"] = toJsonString(trimmedPrompt);

    // Starts from the old fields, so members not named here survive the export.
    json::object fields = oldFields;
    fields["name"] = toJsonString(trimmedName);
    // An empty description keeps the old one, while creator_notes below takes the new text even
    // when empty.
    fields["description"] =
        trimmedDescription.isEmpty() ? oldOr("description", "") : json::value(toJsonString(trimmedDescription));
    fields["personality"] = oldOr("personality", "");
    fields["scenario"] = oldOr("scenario", "");
    fields["first_mes"] = oldOr("first_mes", "");
    fields["mes_example"] = oldOr("mes_example", "");
    fields["creator_notes"] = toJsonString(trimmedDescription);
    fields["system_prompt"] = toJsonString(trimmedPrompt);
    fields["post_history_instructions"] = oldOr("post_history_instructions", "");
    fields["tags"] = tags;
    fields["creator"] = oldOr("creator", "Orvane");
    fields["character_version"] = oldOr("character_version", "1.0");
    fields["extensions"] = std::move(extensions);

    json::object root = cardMetadata ? *cardMetadata : json::object();
    root["spec"] = "chara_card_v3";
    root["spec_version"] = "3.0";
    // These members stand at the top level with the same values as under "data". They are copied
    // before `fields` is moved into the root, after which it can no longer be read.
    root["name"] = fields.at("name");
    for (std::string_view key : {"description", "personality", "scenario", "first_mes", "mes_example"})
        root[key] = fields.at(key);
    root["tags"] = std::move(tags);
    root["data"] = std::move(fields);

    const std::string text = compactJson(root);
    // fromRawData does not copy, so `text` must stay alive until toBase64 has built its own array.
    const QByteArray payload =
        QByteArray::fromRawData(text.data(), qsizetype(text.size())).toBase64(QByteArray::Base64Encoding);
    const QByteArray charaChunk = buildPngTextChunk("chara", payload);
    const QByteArray ccv3Chunk = buildPngTextChunk("ccv3", payload);

    QByteArray out;
    out.reserve(coverPng.size() + 2 * charaChunk.size());
    // walkChunks starts behind the signature, so those eight bytes are copied here.
    out.append(coverPng.constData(), 8);
    const bool metIend = walkChunks(coverPng, [&](const PngChunk &chunk) {
        if (chunk.type == QByteArrayView("tEXt") || chunk.type == QByteArrayView("iTXt")) {
            // Leaves out the card the cover already carries; two documents under one keyword would
            // make the result depend on which one a reader takes.
            if (isCardKeyword(textChunkKeyword(chunk.data)))
                return;
        }
        // The new chunks go in just ahead of IEND, which has to be the last chunk. The walk stops
        // there, so bytes behind it are not copied.
        if (chunk.type == QByteArrayView("IEND")) {
            out.append(charaChunk);
            out.append(ccv3Chunk);
        }
        out.append(chunk.whole);
    });
    // Without IEND the card follows the last complete chunk, and a chunk that was cut off is not
    // carried over.
    if (!metIend) {
        out.append(charaChunk);
        out.append(ccv3Chunk);
    }
    return out;
}

} // namespace orvane::charactercards
