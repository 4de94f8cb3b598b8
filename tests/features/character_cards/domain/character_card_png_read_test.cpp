/*
 * Reads PNG files made by the Python tool and compares the parsed card with a table of expected
 * fields, then checks the signature test, the checksum and the chunk builder on bytes written out
 * by hand. The fixture class has the tool fill one temporary directory before its tests run, and
 * the table names the files in it. A row tells whether a card is found, which fields it has and
 * how much of its JSON survives as metadata.
 */
#include "card_png_tool.h"
#include "core/json/json_write.h"
#include "features/character_cards/domain/character_card_codec.h"

#include <QDir>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using charactercards::parseCharacterCardPng;
using charactercards::ParsedCharacterCardImport;

// Selects the metadata check in the loop below: equal to the fixture's .root.json file, equal to
// the row's reduced text, or absent although the card itself was read.
enum class Metadata { whole, reduced, none };

// The defaults let a rejected file be written as just its name and false. In a row with a card
// they are expectations too: a field left out must be unset, and a prompt left out must be empty.
struct ReadCase {
    const char *file;
    bool card; // a card is read at all
    std::optional<QString> name = std::nullopt;
    std::optional<QString> roleTag = std::nullopt;
    std::optional<QString> description = std::nullopt;
    QString prompt = {};
    bool truncated = false;
    Metadata metadata = Metadata::whole;
    const char *reduced = ""; // the reduced object, compact
};

// The comparison is on text, so the order of the members matters here. The card's name is not
// among them; the reader still returns it in its own field.
const char *const kSizedReduced =
    R"({"spec":"chara_card_v2","spec_version":"2.0","tags":["大"],"creator":"c","character_version":"1","first_mes":"开场"})";

class CharacterCardPngRead : public ::testing::Test {
protected:
    // Runs once for the suite, so the tests share the files and must not change them. A failed
    // assertion here only leaves this function.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        ASSERT_TRUE(s_dir->isValid());
        cardpng::run({QStringLiteral("fixtures"), s_dir->path()});
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the directory with the fixtures.
        delete s_dir;
        s_dir = nullptr;
    }
    // Usable only between set-up and tear-down, while s_dir points to a directory.
    static QString fixture(const QString &name) { return QDir(s_dir->path()).filePath(name); }
    static QTemporaryDir *s_dir;
};
QTemporaryDir *CharacterCardPngRead::s_dir = nullptr;

TEST_F(CharacterCardPngRead, EveryFixtureReadsAsItsCaseSays)
{
    const QString x32000(32000, u'x');
    const ReadCase cases[] = {
        // Chunk kinds and keywords.
        {"text_v2", true, "林夕", "档案员", "守夜的档案员", "合并的人设"},
        {"itxt_uncompressed", true, "林夕", "档案员", "守夜的档案员", "合并的人设"},
        {"itxt_compressed", false},
        {"ztxt", false},
        {"keyword_capitalised", true, "林夕", "档案员", "守夜的档案员", "合并的人设"},
        {"ccv3_capitalised_before_chara", true, "另一张", "其它", std::nullopt, "另一张的人设"},
        {"two_chara_later_wins", true, "林夕", "档案员", "守夜的档案员", "合并的人设"},
        {"blank_chara_keeps_earlier", true, "林夕", "档案员", "守夜的档案员", "合并的人设"},
        // Where the walk stops.
        {"card_after_iend", false},
        {"length_ffffffff", false},
        {"length_fffffffc", false},
        {"length_one_past_end", false},
        // Decoding: one candidate, strict base64 and UTF-8, an object root.
        {"bad_ccv3_beside_good_chara", false},
        {"ccv3_not_base64_beside_chara", false},
        {"url_safe_alphabet", false},
        {"unpadded_and_wrapped", true, "短"},
        {"padding_inside", false},
        {"malformed_utf8", false},
        {"array_root", false},
        // Fields.
        {"v1_flat", true, "扁平", "一代", "旧式卡", "## 角色背景\n旧式卡\n\n## 性格与设定\n直率"},
        {"null_field_falls_back_to_root", true, "根上的名字", "根标签", "数据里的", "## 角色背景\n数据里的"},
        {"composed_two_sections", true, "组合", std::nullopt, "夜里巡逻。",
         "## 系统指令\n你是守夜人。\n\n## 角色背景\n夜里巡逻。"},
        {"composed_six_sections", true, "六段", std::nullopt, "第一行",
         "## 系统指令\nS\n\n## 角色背景\nD\n\n## 性格与设定\nP\n\n## 场景上下文\nC\n\n## 对话风格范例\nM\n\n## "
         "后置约束\nH"},
        {"headed_system_prompt", true, "带标题", std::nullopt, "不再拼接", "## 角色背景\n已经写好"},
        {"combined_prompt_wins", true, "合并", std::nullopt, std::nullopt, "只用这段"},
        {"combined_prompt_only_in_fields", true, "根扩展", std::nullopt, std::nullopt, "## 系统指令\nS"},
        {"tags_first_usable_text", true, "标签", "abcdefghijklmnopqrstuvw"},
        {"name_cut_keeps_pair_whole", true, QString(39, u'名')},
        // The prompt limit.
        {"prompt_32000", true, "prompt_32000", std::nullopt, std::nullopt, x32000, false},
        {"prompt_32001", true, "prompt_32001", std::nullopt, std::nullopt, x32000, true},
        {"prompt_32001_split_pair", true, "prompt_32001_split_pair", std::nullopt, std::nullopt, QString(31999, u'x'),
         true},
        // The metadata limit, counted in UTF-8 bytes of compact, unescaped JSON.
        {"metadata_245760", true, "大卡", "大", std::nullopt, "", false, Metadata::whole},
        {"metadata_245761", true, "大卡", "大", std::nullopt, "", false, Metadata::reduced, kSizedReduced},
        {"metadata_reduced_too_large", true, "大卡", "大", std::nullopt, "", false, Metadata::none},
    };
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray bytes = cardpng::readAll(fixture(QString::fromLatin1(c.file) + ".png"));
        // Rejected fixtures have a valid signature as well, so their rejection has to come from
        // the chunks or the card data behind it.
        ASSERT_TRUE(charactercards::isPngBytes(bytes));
        const std::optional<ParsedCharacterCardImport> read = parseCharacterCardPng(bytes);
        EXPECT_EQ(read.has_value(), c.card);
        // The second condition keeps a card that was unexpectedly not read from being
        // dereferenced; the mismatch is already recorded above.
        if (!c.card || !read)
            continue;
        EXPECT_EQ(read->name, c.name);
        EXPECT_EQ(read->roleTag, c.roleTag);
        EXPECT_EQ(read->description, c.description);
        EXPECT_EQ(read->systemPrompt, c.prompt);
        EXPECT_EQ(read->truncated, c.truncated);
        ASSERT_TRUE(read->coverBytes.has_value());
        // EXPECT_EQ on two char pointers compares the addresses, not the contents. It holds
        // because QByteArray shares its data between copies, and would fail if the reader changed
        // or rebuilt the bytes.
        EXPECT_EQ(read->coverBytes->constData(), bytes.constData()) << "the caller's bytes, not a copy";
        switch (c.metadata) {
        case Metadata::whole: {
            // The whole document in its own member order, large integers kept.
            ASSERT_TRUE(read->cardMetadata);
            // Comparing serialised text catches reordered members and rounded numbers, which a
            // comparison of parsed objects could miss.
            const QByteArray root = cardpng::readAll(fixture(QString::fromLatin1(c.file) + ".root.json"));
            EXPECT_EQ(QByteArray::fromStdString(writeJson(*read->cardMetadata)), root);
            break;
        }
        case Metadata::reduced:
            ASSERT_TRUE(read->cardMetadata);
            EXPECT_EQ(writeJson(*read->cardMetadata), c.reduced);
            break;
        // Metadata that is too large even in its reduced form is dropped, but name, tag and cover
        // are still returned.
        case Metadata::none:
            EXPECT_FALSE(read->cardMetadata);
            break;
        }
    }
}

TEST(CharacterCardPngBytes, ShortOrForeignBytesAreNoCard)
{
    // The lengths are given by hand because some of these arrays contain zero bytes. The cut chunk
    // below announces 5 bytes of data, but its 11 bytes hold the length, the type and only 3 more,
    // the last being the literal's own closing zero.
    const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    EXPECT_TRUE(charactercards::isPngBytes(signature));
    EXPECT_FALSE(charactercards::isPngBytes(signature.first(7)));
    EXPECT_FALSE(charactercards::isPngBytes(QByteArray("\xff\xd8\xff\xe0 a JPEG", 12)));
    // A signature with nothing or a cut chunk after it: no card, no crash.
    for (const QByteArray &bytes :
         {QByteArray(), signature, signature + QByteArray("\0\0\0\x05tEXtch", 11), signature + QByteArray(11, '\xff')})
        EXPECT_FALSE(parseCharacterCardPng(bytes).has_value());
}

TEST(CharacterCardPngCrc, StandardCheckValueAndTheChunksWeBuild)
{
    // The well-known CRC-32 check value for these nine digits. For empty input the initial and the
    // final inversion cancel out, which gives 0.
    EXPECT_EQ(charactercards::crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(charactercards::crc32(""), 0u);

    const QByteArray chunk = charactercards::buildPngTextChunk("a", "b");
    // 4 bytes of length, 4 of type, 3 of data and 4 of checksum. The data is the keyword, a zero
    // byte and the text, so the length field says 3.
    ASSERT_EQ(chunk.size(), 15);
    EXPECT_EQ(chunk.first(8), QByteArray("\0\0\0\x03tEXt", 8));
    EXPECT_EQ(chunk.sliced(8, 3), QByteArray("a\0b", 3));
    // A PNG checksum covers the type and the data but not the length field.
    const quint32 crc = charactercards::crc32(QByteArray("tEXta\0b", 7));
    // PNG stores its numbers with the highest byte first, whatever the machine's own order is.
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    EXPECT_EQ(chunk.last(4), QByteArray(crcBytes, 4));
    // Offset 11 = 4 + 4 + 3 is where the stored checksum begins.
    EXPECT_EQ(charactercards::pngChunkCrc32(chunk, 11), crc);
}

} // namespace
} // namespace orvane::test
