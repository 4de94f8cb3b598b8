/*
 * Table-driven checks of how Markdown text becomes a card's name, role tag, description and
 * prompt. One table covers the key lines between the two --- markers, the next the cut of the body
 * behind them; the last two tests call the text clamp and the file name builder directly. Lengths
 * are UTF-16 units, as QString counts them, so an emoji takes two.
 */
#include "features/character_cards/domain/character_card_codec.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using charactercards::clampCardText;
using charactercards::parseCharacterCardMarkdown;

TEST(CharacterCardMarkdown, FrontMatterTable)
{
    // std::nullopt is a field left unset, which is not the same as an empty string: a key with
    // nothing behind it, an empty pair of quotes or a lone quote mark must all end there. The
    // 25-character role comes back as 23, because a space left at the end by the cut is trimmed
    // too.
    const struct {
        const char *name;
        QString text;
        std::optional<QString> cardName, roleTag, description;
        QString prompt;
    } cases[] = {
        {"no header", " 只有正文 \n", std::nullopt, std::nullopt, std::nullopt, "只有正文"},
        {"keys, quotes and CRLF",
         "---\r\nName: \"资深架构师\"\r\nTAG: '架构师'\r\ndesc: 专注边界\r\n---\r\n\r\n## 角色定位\r\n正文",
         "资深架构师", "架构师", "专注边界", "## 角色定位\n正文"},
        {"the last line of a key wins; aliases count",
         "---\nname: 一\ntitle: 二\nrole_tag: 甲\nroletag: 乙\nrole: 丙\nsummary: 简\n---\n正文", "二", "丙", "简",
         "正文"},
        {"skipped lines", "---\n# name: 注释\n: 无键\n无冒号\n\nname:\ndescription: \"\"\nrole: '\ntag: \"\n---\n正文",
         std::nullopt, std::nullopt, std::nullopt, "正文"},
        {"unknown keys and a value with colons", "---\nauthor: 某人\nname: a: b\n---\n正文", "a: b", std::nullopt,
         std::nullopt, "正文"},
        {"mixed quotes stay", "---\nname: \"半'\n---\n", "\"半'", std::nullopt, std::nullopt, ""},
        {"the closing marker must start at offset 4 or later", "---\n---\n正文", std::nullopt, std::nullopt,
         std::nullopt, "---\n---\n正文"},
        {"an empty header", "---\n\n---\n正文", std::nullopt, std::nullopt, std::nullopt, "正文"},
        {"no closing marker", "---\nname: 无尾\n正文", std::nullopt, std::nullopt, std::nullopt,
         "---\nname: 无尾\n正文"},
        {"values cut to the limits", "---\nname: " + QString(41, u'n') + "\nrole: " + QString(23, u'r') + " x\n---\n",
         QString(40, u'n'), QString(23, u'r'), std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const charactercards::ParsedCharacterCardImport card = parseCharacterCardMarkdown(c.text);
        EXPECT_EQ(card.name, c.cardName);
        EXPECT_EQ(card.roleTag, c.roleTag);
        EXPECT_EQ(card.description, c.description);
        EXPECT_EQ(card.systemPrompt, c.prompt);
        EXPECT_FALSE(card.truncated);
        EXPECT_FALSE(card.cardMetadata);
        EXPECT_FALSE(card.coverBytes);
    }
}

TEST(CharacterCardMarkdown, BodyCutAtThePromptLimit)
{
    // With the emoji the body has 31999 + 2 = 32001 units. A cut at 32000 would keep half of the
    // pair, so the whole emoji goes and 31999 units stay.
    const struct {
        QString body, prompt;
        bool truncated;
    } cases[] = {
        {QString(32000, u'x'), QString(32000, u'x'), false},
        {QString(32001, u'x'), QString(32000, u'x'), true},
        {QString(31999, u'x') + QStringLiteral("😀"), QString(31999, u'x'), true},
        // Cut, not trimmed again.
        {QString(31999, u'x') + QStringLiteral("  y"), QString(31999, u'x') + u' ', true},
    };
    for (const auto &c : cases) {
        // The header in front does not count towards the limit: a body of exactly 32000 still
        // arrives whole.
        const charactercards::ParsedCharacterCardImport card =
            parseCharacterCardMarkdown(QStringLiteral("---\nname: 长\n---\n") + c.body);
        EXPECT_EQ(card.systemPrompt, c.prompt);
        EXPECT_EQ(card.truncated, c.truncated);
    }
}

TEST(CharacterCardText, ClampTrimsCutsAndNeverSplitsAPair)
{
    // Trimming comes before the cut, or "  abcdef" at 3 would give "a" instead of "abc". It also
    // comes after it: "ab cd" at 3 is "ab " and ends as "ab".
    const struct {
        QString text;
        int limit;
        QString clamped;
    } cases[] = {
        {"  abc  ", 5, "abc"}, {"  abcdef", 3, "abc"}, {"ab cd", 3, "ab"}, {"ab😀", 3, "ab"},
        {"ab😀", 4, "ab😀"},     {"😀", 1, ""},           {"", 3, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clampCardText(c.text, c.limit), c.clamped) << c.text.toStdString() << " / " << c.limit;
}

TEST(CharacterCardText, ExportedFileNames)
{
    EXPECT_EQ(charactercards::exportedCardFileName("a/b:c?"), "a_b_c_.png");
    // Six forbidden characters give six underscores; the Chinese text stays.
    EXPECT_EQ(charactercards::exportedCardFileName(R"(\*"<>|资深)"), "______资深.png");
}

} // namespace
} // namespace orvane::test
