// The emoji and sticker catalogues: keys, sections, reactions and the
// emoji-only test, checked against Unicode's own emoji list where it matters.
#include "features/chat/domain/chat_emoji.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

using namespace orvane::chat;

namespace {

// Points above U+FFFF become surrogate pairs, so {0x1F44D} gives a string of two UTF-16 units. The
// emoji-only cases count on that. Nothing is added to the sequence: a joiner or variation selector
// has to be passed in.
QString codePoints(std::initializer_list<char32_t> points)
{
    QString s;
    for (char32_t p : points)
        s += QString::fromUcs4(&p, 1);
    return s;
}

} // namespace

TEST(ChatEmojiCatalogue, KeysFollowTheNameWithFourExceptionsAndAreUnique)
{
    EXPECT_EQ(chatEmojiKey(ChatEmoji::redHeart), "e:red_heart");
    EXPECT_EQ(chatEmojiKey(ChatEmoji::oneHundred), "e:one_hundred");
    EXPECT_EQ(chatEmojiKey(ChatEmoji::xEyes), "e:x_eyes");
    EXPECT_EQ(chatEmojiKey(ChatEmoji::smilingEyesWithHandOverMouth), "e:smiling_eyes_hand_over_mouth");
    EXPECT_EQ(chatEmojiKey(ChatEmoji::seeNoEvilMonkey), "e:see_no_evil");
    EXPECT_EQ(chatEmojiAsset(ChatEmoji::fire), "assets/emoji/fire.json");
    // Equal keys would collapse in the set, so a size below kChatEmojiCount means two emoji share
    // one.
    QSet<QString> keys;
    for (ChatEmoji e : allChatEmoji()) {
        keys.insert(chatEmojiKey(e));
        EXPECT_EQ(parseChatEmoji(chatEmojiKey(e)), e);
    }
    EXPECT_EQ(keys.size(), kChatEmojiCount);
    // The "e:" prefix is part of the key: a bare name does not parse, and neither does a prefixed
    // name outside the catalogue.
    EXPECT_EQ(parseChatEmoji("red_heart"), std::nullopt);
    EXPECT_EQ(parseChatEmoji("e:nothing"), std::nullopt);
}

TEST(ChatEmojiCatalogue, EveryGlyphIsAFullyQualifiedSequenceOfUnicodesList)
{
    QFile file("/usr/share/unicode/emoji/emoji-test.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "unicode-data is missing";
    QSet<QString> qualified;
    // Lines with another status do not match, nor do those starting with '#'. "1F62E 200D 1F4A8 ;
    // fully-qualified" captures "1F62E 200D 1F4A8".
    const QRegularExpression line(R"(^([0-9A-F ]+?)\s*; fully-qualified)");
    while (!file.atEnd()) {
        const auto m = line.match(QString::fromUtf8(file.readLine()));
        if (!m.hasMatch())
            continue;
        QString seq;
        for (const QString &hex : m.captured(1).split(' ', Qt::SkipEmptyParts)) {
            // The pattern admits only hex digits and spaces, so the conversion needs no success
            // flag.
            const char32_t p = hex.toUInt(nullptr, 16);
            seq += QString::fromUcs4(&p, 1);
        }
        qualified.insert(seq);
    }
    // Stops when the list was read but hardly parsed, which would otherwise fail once per emoji
    // below.
    ASSERT_GT(qualified.size(), 3000);
    for (ChatEmoji e : allChatEmoji())
        EXPECT_TRUE(qualified.contains(chatEmojiGlyph(e))) << chatEmojiName(e).toStdString();
    // Being on the list does not prove that a glyph belongs to its name, so one joined sequence is
    // spelled out.
    EXPECT_EQ(chatEmojiGlyph(ChatEmoji::exhale), codePoints({0x1F62E, 0x200D, 0x1F4A8}));
}

// The emoji font the client draws with has a glyph for every code point of
// every catalogue emoji (the joiner and the variation selector aside).
TEST(ChatEmojiCatalogue, TheColourEmojiFontCoversEveryGlyph)
{
    const QString path = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");
    ASSERT_TRUE(QFile::exists(path)) << "fonts-noto-color-emoji is missing";
    const QRawFont font(path, 32);
    ASSERT_TRUE(font.isValid());
    int checked = 0;
    for (ChatEmoji e : allChatEmoji()) {
        // toUcs4 joins surrogate pairs, so the font is asked about whole code points and not about
        // halves.
        for (const char32_t point : chatEmojiGlyph(e).toUcs4()) {
            if (point == 0x200D || point == 0xFE0F)
                continue;
            EXPECT_TRUE(font.supportsCharacter(uint(point)))
                << chatEmojiName(e).toStdString() << " U+" << std::hex << uint(point);
            ++checked;
        }
    }
    // Holds when each emoji gives at least one checked point; exhale gives two, U+1F62E and
    // U+1F4A8. Without it an empty catalogue would pass.
    EXPECT_GE(checked, kChatEmojiCount);
    EXPECT_FALSE(font.supportsCharacter(uint(u'A'))); // the check can fail
}

TEST(ChatEmojiCatalogue, SectionsHoldEveryMemberOnce)
{
    const auto &sections = chatEmojiSections();
    // An assertion, because the loop below indexes four sections.
    ASSERT_EQ(sections.size(), 4);
    // The sizes add up to 93 + 20 + 5 + 21 = 139, so adding an emoji changes its section's number
    // here as well as kChatEmojiCount.
    const QList<std::pair<QString, int>> expected{{"表情", 93}, {"手势", 20}, {"爱心", 5}, {"符号与物品", 21}};
    QSet<ChatEmoji> seen;
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sections[i].title, expected[i].first);
        EXPECT_EQ(sections[i].emoji.size(), expected[i].second);
        for (ChatEmoji e : sections[i].emoji) {
            EXPECT_FALSE(seen.contains(e)) << chatEmojiName(e).toStdString();
            seen.insert(e);
        }
    }
    // With repeats ruled out in the loop, an equal count means that no emoji lacks a section.
    EXPECT_EQ(seen.size(), kChatEmojiCount);
}

TEST(ChatReactions, StickersStandForTheirEmojiButAreReactionsOfTheirOwn)
{
    const auto love = ChatReaction::parse("love");
    ASSERT_TRUE(love);
    EXPECT_EQ(love->key, "love");
    EXPECT_EQ(love->emoji, ChatEmoji::redHeart);
    // Both carry redHeart as their emoji, so equality has to tell "love" from "e:red_heart" by
    // key.
    EXPECT_NE(*love, ChatReaction::of(ChatEmoji::redHeart));
    EXPECT_EQ(ChatReaction::parse("happy"), std::nullopt); // a sticker, not a reaction sticker
    EXPECT_EQ(ChatReaction::parse("e:fire")->emoji, ChatEmoji::fire);
    // The mapping also answers for stickers that ChatReaction::parse refuses.
    EXPECT_EQ(emojiForReaction(ChatSticker::happy), ChatEmoji::smile);
    EXPECT_EQ(ChatReaction::defaultQuick().size(), 10);
    EXPECT_EQ(ChatReaction::defaultQuick().last(), ChatEmoji::expressionless);
    EXPECT_EQ(stickerRefLabel(StickerRef{ChatSticker::happy}), "开心");
    EXPECT_EQ(stickerRefKey(StickerRef{ChatEmoji::fire}), "e:fire");
}

TEST(ChatEmojiOnly, Cases)
{
    using L = QList<ChatEmoji>;
    const QString thumbs = codePoints({0x1F44D});
    const QString heartBare = codePoints({0x2764});
    // Starts with the code point that is xEyes on its own, so the longer sequence must be tried
    // first; otherwise a joiner and U+1F4AB would be left over.
    const QString dizzy = codePoints({0x1F635, 0x200D, 0x1F4AB});
    const QString xEyes = codePoints({0x1F635});
    struct Case {
        const char *name;
        QString text;
        std::optional<L> expected;
    } cases[] = {
        {"two with a space", thumbs + " " + thumbs, L{ChatEmoji::thumbsUp, ChatEmoji::thumbsUp}},
        {"a letter after", thumbs + "a", std::nullopt},
        {"four", thumbs + thumbs + thumbs + thumbs, std::nullopt},
        {"heart with selector", chatEmojiGlyph(ChatEmoji::redHeart), L{ChatEmoji::redHeart}},
        {"heart without selector", heartBare, L{ChatEmoji::redHeart}},
        {"empty", "", std::nullopt},
        {"blank", "   ", std::nullopt},
        {"zwj sequence whole", dizzy, L{ChatEmoji::dizzyFace}},
        {"its first point alone", xEyes, L{ChatEmoji::xEyes}},
        {"24 code units, two emoji", thumbs + QString(20, u' ') + thumbs, L{ChatEmoji::thumbsUp, ChatEmoji::thumbsUp}},
        {"25 code units, two emoji", thumbs + QString(21, u' ') + thumbs, std::nullopt},
        {"padded", "  " + thumbs + "  ", L{ChatEmoji::thumbsUp}},
        {"not in the catalogue", codePoints({0x1F9A9}), std::nullopt},
    };
    // The length limit counts UTF-16 units, blanks included: 2 + 20 + 2 = 24 still passes and 2 +
    // 21 + 2 = 25 does not, though both hold two emoji.
    for (const Case &c : cases)
        EXPECT_EQ(onlyEmoji(c.text), c.expected) << c.name;
    EXPECT_EQ(onlyEmoji(QString(thumbs).repeated(13)), std::nullopt); // 26 units
}
