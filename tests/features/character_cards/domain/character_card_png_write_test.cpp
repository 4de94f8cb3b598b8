/*
 * Embeds cards into PNG covers and checks the result from outside and inside: pngcheck and PIL
 * judge a real exported file, while the other tests read small hand-built covers back through the
 * project's own parser. The stored metadata handed to the writer is merged with the new fields, so
 * many expectations are about what is kept, replaced or added. Comparisons use serialised JSON
 * where member order matters. Covers with a missing end, a cut chunk or another format come last.
 */
#include "card_png_tool.h"
#include "core/json/json_write.h"
#include "features/character_cards/domain/character_card_codec.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

namespace json = boost::json;
using charactercards::embedCharacterCardIntoPng;
using charactercards::parseCharacterCardPng;

// The text must parse and have an object at its root.
SharedJsonObject metadataFrom(std::string_view text)
{
    return SharedJsonObject(json::parse(text).as_object());
}

// The card document a written PNG carries (both chunks hold the same one).
json::object writtenDocument(const QByteArray &png)
{
    // Goes through the parser, so it sees the document only while that stays small enough to be
    // kept as metadata. On failure the caller gets an empty object, in which a lookup with at()
    // throws.
    const std::optional<charactercards::ParsedCharacterCardImport> read = parseCharacterCardPng(png);
    EXPECT_TRUE(read && read->cardMetadata);
    if (!read || !read->cardMetadata)
        return {};
    return *read->cardMetadata;
}

QByteArray minimalPng()
{
    // Not a picture that can be decoded, but a valid row of chunks, which is what the writer and
    // the reader walk over.
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += charactercards::buildPngTextChunk("Comment", "ihdr stand-in");
    // IEND has no data, so its checksum is fixed and the chunk is always these 12 bytes: length 0,
    // type, checksum. The test of covers without an end cuts off exactly this many.
    png += QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return png;
}

// GoogleTest builds a new fixture object for each test, so each gets its own directory, removed
// with it.
class CharacterCardPngWrite : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }
};

TEST_F(CharacterCardPngWrite, ExportedCoverPassesPngcheckAndPilFindsOneCardPairBeforeIend)
{
    ASSERT_TRUE(dir.isValid());
    cardpng::run({QStringLiteral("cover"), path("cover.png")});
    const QByteArray cover = cardpng::readAll(path("cover.png"));
    // The new role tag is already in this list in second place, which is what the check of the tag
    // order below relies on.
    const SharedJsonObject stored = metadataFrom(
        R"({"spec":"chara_card_v2","data":{"name":"旧名","tags":["审核官","架构师"],"first_mes":"你好"}})");
    // 39 + 2 + 2 = 43 units, with the emoji across positions 40 and 41, so the cut has to fall
    // before it.
    const QString name = QString(39, u'名') + QStringLiteral("😀尾巴");
    const QByteArray written =
        embedCharacterCardIntoPng(cover, QStringLiteral("  ") + name, QStringLiteral(" 第一行\n第二行 "),
                                  QStringLiteral(" 架构师 "), QStringLiteral("\n人设正文\n"), stored);
    // pngcheck and PIL read from disk, so the bytes have to be written first.
    cardpng::writeAll(path("written.png"), written);

    const QString pngcheck = QStandardPaths::findExecutable(QStringLiteral("pngcheck"));
    ASSERT_FALSE(pngcheck.isEmpty()) << "pngcheck is installed by scripts/install-deps.sh";
    QProcess check;
    check.start(pngcheck, {path("written.png")});
    ASSERT_TRUE(check.waitForFinished(10000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();

    const QJsonObject before = cardpng::inspect(path("cover.png"));
    const QJsonObject after = cardpng::inspect(path("written.png"));
    EXPECT_EQ(after["trailing"].toInt(), 0) << "nothing after IEND";
    EXPECT_EQ(after["size"].toArray(), (QJsonArray{64, 96}));
    // Ignores case because the reader also accepts capitalised keywords, and an old card left
    // under such a name would compete with the new one.
    auto isCard = [](const QJsonValue &c) {
        const QString keyword = c["keyword"].toString().toLower();
        return (c["type"] == "tEXt" || c["type"] == "iTXt") && (keyword == "chara" || keyword == "ccv3");
    };
    // Built from the cover without its card chunks and from the result without its card chunks. If
    // the two lists are equal, nothing else was lost, changed or moved.
    QJsonArray kept, rest;
    for (const QJsonValue &c : before["chunks"].toArray())
        if (!isCard(c))
            kept.append(c);
    QStringList cardKeywords;
    for (const QJsonValue &c : after["chunks"].toArray()) {
        EXPECT_TRUE(c["crcOk"].toBool()) << c["type"].toString().toStdString();
        if (isCard(c)) {
            EXPECT_EQ(c["type"], "tEXt");
            cardKeywords.append(c["keyword"].toString());
        } else {
            rest.append(c);
        }
    }
    // Compared with exact case and number: a card chunk that was in the cover must be replaced,
    // not kept beside the new pair.
    EXPECT_EQ(cardKeywords, (QStringList{"chara", "ccv3"}));
    EXPECT_EQ(rest, kept) << "every other chunk byte for byte, in its place";
    const QJsonArray chunks = after["chunks"].toArray();
    // Keeps the index size - 3 below from going negative.
    ASSERT_GE(chunks.size(), 3);
    EXPECT_EQ(chunks[chunks.size() - 3]["keyword"], "chara");
    EXPECT_EQ(chunks[chunks.size() - 2]["keyword"], "ccv3");
    EXPECT_EQ(chunks[chunks.size() - 1]["type"], "IEND");

    // PIL reads the same padded standard base64 from both.
    const QJsonObject text = after["text"].toObject();
    const QByteArray payload = text["chara"].toString().toLatin1();
    EXPECT_EQ(text["ccv3"].toString().toLatin1(), payload);
    EXPECT_EQ(payload.size() % 4, 0);
    // With this option an invalid character gives an empty array instead of being skipped, so the
    // next check fails.
    const QByteArray document = QByteArray::fromBase64(payload, QByteArray::AbortOnBase64DecodingErrors);
    // spec keeps its stored first place while its value goes from v2 to v3.
    EXPECT_TRUE(document.startsWith(R"({"spec":"chara_card_v3","data":{"name":")")) << document.left(80).toStdString();
    EXPECT_EQ(text["Comment"], before["text"]["Comment"]);

    // And our reader gives back what was written.
    const std::optional<charactercards::ParsedCharacterCardImport> back = parseCharacterCardPng(written);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name, QString(39, u'名')) << "cut to 40 without splitting the pair";
    EXPECT_EQ(back->roleTag, "审核官") << "the stored first tag stays first";
    // Only the first line of the stored description comes back, without the space in front of it.
    EXPECT_EQ(back->description, "第一行");
    EXPECT_EQ(back->systemPrompt, "人设正文");
    EXPECT_EQ(back->coverBytes, written);
}

TEST_F(CharacterCardPngWrite, MembersKeepTheirPlacesAndNewOnesFollowInOrder)
{
    // Each odd value tests one merge rule. The number 3 is dropped from the tags, null becomes an
    // empty string, a blank new description keeps the stored one, and the weight, 2^64 - 1, would
    // lose digits if it passed through a double.
    const SharedJsonObject stored =
        metadataFrom(R"({"data":{"tags":["旧",3,"架构师"],"extensions":{"depth":4,"orvane_combined_prompt":"old"},)"
                     R"("description":"存着的简介","weight":18446744073709551615,"scenario":null,"creator":"某人"},)"
                     R"("spec":"chara_card_v2","first_mes":"根上的开场","extra":{"k":[1,2]}})");
    const QByteArray png = embedCharacterCardIntoPng(minimalPng(), QStringLiteral(" 新名 "), QStringLiteral("  "),
                                                     QStringLiteral("新标签"), QStringLiteral(" 新人设 "), stored);
    const json::object doc = writtenDocument(png);
    // The root repeats the fields of data. Since data has no first_mes, it gets an empty one
    // there, and the root's own text is overwritten with it. Unknown members such as extra and
    // depth stay as they were.
    EXPECT_EQ(writeJson(doc),
              R"({"data":{"tags":["新标签","旧","架构师"],"extensions":{"depth":4,"orvane_combined_prompt":"新人设"},)"
              R"("description":"存着的简介","weight":18446744073709551615,"scenario":"","creator":"某人",)"
              R"("name":"新名","personality":"","first_mes":"","mes_example":"","creator_notes":"",)"
              R"("system_prompt":"新人设","post_history_instructions":"","character_version":"1.0"},)"
              R"("spec":"chara_card_v3","first_mes":"","extra":{"k":[1,2]},"spec_version":"3.0","name":"新名",)"
              R"("description":"存着的简介","personality":"","scenario":"","mes_example":"",)"
              R"("tags":["新标签","旧","架构师"]})");
}

TEST_F(CharacterCardPngWrite, RoleTagsDescriptionsAndDefaults)
{
    // It has no creator and no extensions, so the checks at the end of the loop see the values the
    // writer fills in.
    const SharedJsonObject stored = metadataFrom(R"({"data":{"tags":["甲","乙"],"description":"存着的"}})");
    const struct {
        const char *name;
        SharedJsonObject metadata;
        QString description, roleTag;
        const char *tags, *dataDescription, *creatorNotes;
    } cases[] = {
        {"a tag already stored stays where it is", stored, "", "乙", R"(["甲","乙"])", R"("存着的")", R"("")"},
        {"a new tag goes first", stored, "新的", " 丙 ", R"(["丙","甲","乙"])", R"("新的")", R"("新的")"},
        {"a blank tag adds nothing", stored, "", "  ", R"(["甲","乙"])", R"("存着的")", R"("")"},
        {"no metadata", SharedJsonObject(), "", "丁", R"(["丁"])", R"("")", R"("")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const json::object doc = writtenDocument(
            embedCharacterCardIntoPng(minimalPng(), "名字", c.description, c.roleTag, "人设", c.metadata));
        const json::object &data = doc.at("data").as_object();
        EXPECT_EQ(writeJson(data.at("tags")), c.tags);
        // Tags and description are held twice, in data and at the root, and both copies must
        // agree.
        EXPECT_EQ(writeJson(doc.at("tags")), c.tags);
        EXPECT_EQ(writeJson(data.at("description")), c.dataDescription);
        EXPECT_EQ(writeJson(doc.at("description")), c.dataDescription);
        // creator_notes follows the description passed in, not the stored one: in the first row it
        // is empty although a stored description is kept.
        EXPECT_EQ(writeJson(data.at("creator_notes")), c.creatorNotes);
        EXPECT_EQ(writeJson(data.at("creator")), R"("Orvane")");
        EXPECT_EQ(writeJson(data.at("extensions")), R"({"orvane_combined_prompt":"人设"})");
    }
}

TEST_F(CharacterCardPngWrite, CoversWithoutIendOrWithACutChunkGetTheCardAtTheEnd)
{
    const QByteArray full = minimalPng();
    const QByteArray noIend = full.first(full.size() - 12);
    // The length field \0\0\1\0 announces 256 bytes, but only the 6 of "_short" follow.
    const QByteArray cut = noIend + QByteArray("\0\0\1\0IDAT_short", 14);
    // The cast to quint8 keeps bytes from 0x80 up from turning negative before they are shifted
    // together. Four bytes must be present from the given position.
    auto lengthAt = [](QByteArrayView b, qsizetype at) {
        return qsizetype(quint8(b[at])) << 24 | qsizetype(quint8(b[at + 1])) << 16 | qsizetype(quint8(b[at + 2])) << 8 |
               qsizetype(quint8(b[at + 3]));
    };
    for (const QByteArray &cover : {noIend, cut}) {
        const QByteArray png = embedCharacterCardIntoPng(cover, "名字", "", "", "人设", {});
        ASSERT_TRUE(png.startsWith(noIend)) << "copied up to the last complete chunk";
        // Then exactly the two card chunks: chara, then ccv3, nothing else.
        const QByteArrayView added = QByteArrayView(png).sliced(noIend.size());
        // A chunk is its data plus 12 bytes for length, type and checksum, so this is also where
        // the second chunk starts.
        const qsizetype chara = 12 + lengthAt(added, 0);
        EXPECT_EQ(added.sliced(4, 10), QByteArrayView("tEXtchara\0", 10));
        // The checks below read up to chara + 4 + 9, so at least 13 bytes must follow the first
        // chunk.
        ASSERT_GT(added.size(), chara + 12);
        const qsizetype ccv3 = 12 + lengthAt(added, chara);
        EXPECT_EQ(added.sliced(chara + 4, 9), QByteArrayView("tEXtccv3\0", 9));
        // No IEND is added when the cover had none, and the cut chunk is gone.
        EXPECT_EQ(added.size(), chara + ccv3);
        const std::optional<charactercards::ParsedCharacterCardImport> back = parseCharacterCardPng(png);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->name, "名字");
    }
}

TEST_F(CharacterCardPngWrite, ANonPngCoverIsRefused)
{
    // Written as try and catch because the message, which is compared word for word, matters as
    // much as the type.
    try {
        embedCharacterCardIntoPng(QByteArray("\xff\xd8\xff\xe0jpeg", 8), "名字", "", "", "", {});
        FAIL() << "no error";
    } catch (const charactercards::CharacterCardFormatError &e) {
        EXPECT_EQ(e.message(), "导出角色卡需要 PNG 格式封面图。");
    }
}

} // namespace
} // namespace orvane::test
