// Avatar looks, sticker generation, glyph rules and sticker colours.
#include "shared/widgets/avatar/avatar_spec.h"
#include "shared/widgets/avatar/sticker_spec.h"

#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(AvatarSpecTest, LooksFollowTheSpecTable)
{
    using C = AvatarLook::Content;
    struct Case {
        std::optional<QString> spec;
        QRgb fill;
        bool rounded;
        C content;
    };
    // Unknown names fall back within their family: a gradient to the iris blue, a geometric to the
    // orange triangle. Values of neither family, and no value, look like iris with an initial.
    // That includes "image:", whose initial shows until the picture is loaded.
    const Case cases[] = {
        {QStringLiteral("gradient:iris"), 0xFF2F6BFF, false, C::initial},
        {QStringLiteral("gradient:unknown"), 0xFF2F6BFF, false, C::initial},
        {QStringLiteral("gradient:aqua"), 0xFF00A57C, false, C::initial},
        {QStringLiteral("gradient:coral"), 0xFFF0285A, false, C::initial},
        {QStringLiteral("gradient:plum"), 0xFF7A4DFF, false, C::initial},
        {QStringLiteral("gradient:lime"), 0xFF1FA34F, false, C::initial},
        {QStringLiteral("geometric:hex"), 0xFF5B3CF5, true, C::hexagon},
        {QStringLiteral("geometric:orbit"), 0xFF0088E0, true, C::orbit},
        {QStringLiteral("geometric:prism"), 0xFFF27A00, true, C::triangle},
        {QStringLiteral("geometric:square"), 0xFFF27A00, true, C::triangle},
        // The icon follows how the whole value ends, the colour the exact name.
        {QStringLiteral("geometric:bighex"), 0xFFF27A00, true, C::hexagon},
        {QStringLiteral("image:abc"), 0xFF2F6BFF, false, C::initial},
        {std::nullopt, 0xFF2F6BFF, false, C::initial},
        {QStringLiteral("anything"), 0xFF2F6BFF, false, C::initial},
    };
    // The fill is compared with its alpha, so a look must be fully opaque to match the table.
    for (const Case &c : cases) {
        const AvatarLook look = AvatarSpec::lookFor(c.spec);
        EXPECT_EQ(look.fill.rgba(), c.fill) << c.spec.value_or("<none>").toStdString();
        EXPECT_EQ(look.roundedSquare, c.rounded) << c.spec.value_or("<none>").toStdString();
        EXPECT_EQ(look.content, c.content) << c.spec.value_or("<none>").toStdString();
    }
    // An empty name still gives a visible mark, a middle dot, so the avatar is never blank.
    EXPECT_EQ(AvatarSpec::initialOf(QString()), u"·");
    EXPECT_EQ(AvatarSpec::initialOf(QStringLiteral("岚驿")), u"岚");
    EXPECT_EQ(AvatarSpec::initialOf(QStringLiteral("😀x")), u"😀") << "not half a surrogate pair";
    EXPECT_TRUE(AvatarSpec::isImage(QStringLiteral("image:x")));
    // Only image specs have a URL; the others yield an empty optional, and nothing is fetched for
    // them.
    EXPECT_FALSE(AvatarSpec::imageUrlFor(QStringLiteral("gradient:iris")));
}

TEST(StickerSpecTest, TheGeneratedStickerDependsOnlyOnIdAvatarAndName)
{
    // The same three inputs are drawn twice and must agree in every member. Reading a missing
    // sticker must then give the same result, so a user without a stored sticker looks the same
    // each time.
    const auto a =
        StickerSpec::generated(QStringLiteral("user-42"), QStringLiteral("gradient:plum"), QStringLiteral("Amy 安"));
    const auto b =
        StickerSpec::generated(QStringLiteral("user-42"), QStringLiteral("gradient:plum"), QStringLiteral("Amy 安"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(StickerSpec::read(std::nullopt, QStringLiteral("user-42"), QStringLiteral("gradient:plum"),
                                QStringLiteral("Amy 安")),
              a);
    EXPECT_EQ(a.at("glyph").as_string(), "安");
    // The hue is the hash of the avatar text modulo 360, which keeps it in 0 to 359. Users with
    // the same avatar therefore share a hue even when their ids differ.
    EXPECT_EQ(a.at("hue").as_int64(), StickerSpec::hashOf(QStringLiteral("gradient:plum")) % 360);
    EXPECT_TRUE(StickerSpec::offeredShapes().contains(int(a.at("shape").as_int64())));
    // These optional members must be left out altogether; a key present with a null value would
    // fail here too.
    for (const char *absent : {"rgb", "gradientRgb", "gradientAngle", "textRgb", "font"})
        EXPECT_FALSE(a.contains(absent)) << absent;

    // Another id gives (almost surely) another draw; the hue follows the id without an avatar.
    const auto c = StickerSpec::generated(QStringLiteral("user-43"), std::nullopt, QStringLiteral("!!"));
    // With no avatar the hash runs over the id instead. The name "!!" holds no letter or digit, so
    // the glyph falls back to the default seal character.
    EXPECT_EQ(c.at("hue").as_int64(), StickerSpec::hashOf(QStringLiteral("user-43")) % 360);
    EXPECT_EQ(c.at("glyph").as_string(), "印");

    // The hash: 5381, then ((h * 33) ^ c) & 0x7FFFFFFF.
    EXPECT_EQ(StickerSpec::hashOf(QString()), 5381u);
    // Worked through: 5381 * 33 = 177573, and 177573 ^ 97 = 177604. That is below 2^31, so the
    // mask changes nothing here; it matters for longer texts, where it keeps the value within 31
    // bits.
    EXPECT_EQ(StickerSpec::hashOf(QStringLiteral("a")), ((5381u * 33u) ^ 97u) & 0x7FFFFFFFu);

    // A stored sticker keeps its members; retired shapes read as 0.
    boost::json::object stored{{"shape", 7}, {"border", 2},     {"angle", 10},
                               {"hue", 20},  {"background", 1}, {"glyph", "岚"}};
    // Shape 7 is stored but reads as 0, so old data still gives a drawable shape without being
    // rewritten.
    EXPECT_EQ(StickerSpec::read(stored, QStringLiteral("u"), std::nullopt, QString()).at("shape").as_int64(), 0);
    EXPECT_TRUE(StickerSpec::equal(stored, stored));
    // A missing sticker equals only another missing one. It is not compared with the sticker that
    // would be generated in its place.
    EXPECT_FALSE(StickerSpec::equal(stored, std::nullopt));
    EXPECT_TRUE(StickerSpec::equal(std::nullopt, std::nullopt));
}

TEST(StickerSpecTest, GlyphRulesCountUserPerceivedCharacters)
{
    struct Case {
        QString glyph;
        bool valid;
    };
    // A glyph is one to four graphemes without whitespace or control characters. Counting UTF-16
    // units would go wrong: four thumbs with skin tones are 16 units, yet valid. The joiners
    // within the family emoji are format characters too, so such characters are refused alone but
    // not inside a visible grapheme.
    const Case cases[] = {
        {QStringLiteral("印"), true},
        {QStringLiteral("岚驿一二"), true},
        {QStringLiteral("岚驿一二三"), false},
        {QString(), false},
        {QStringLiteral("a b"), false},
        {QStringLiteral("\t"), false},
        {QStringLiteral("a") + QChar(7), false},
        {QStringLiteral("👨‍👩‍👧‍👦"), true},        // one grapheme of seven code points
        {QStringLiteral("👍🏽👍🏽👍🏽👍🏽"), true}, // four graphemes of two code points each
        {QStringLiteral("👍🏽👍🏽👍🏽👍🏽👍🏽"), false},
        {QStringLiteral("é"), true}, // e + combining acute
        {QStringLiteral("!?"), true},
        {QStringLiteral("\u200B"), false}, // a format character alone
    };
    for (const Case &c : cases)
        EXPECT_EQ(StickerSpec::isValidGlyph(c.glyph), c.valid) << c.glyph.toStdString();

    struct NameCase {
        QString name;
        QString glyph;
    };
    // The glyph is the last letter or digit of the name. Punctuation and emoji are passed over, so
    // a name ending in "!!" gives the character before it, and a name of nothing else gives the
    // default.
    const NameCase names[] = {
        {QStringLiteral("Amy"), QStringLiteral("y")},  {QStringLiteral("李雷!!"), QStringLiteral("雷")},
        {QStringLiteral("José"), QStringLiteral("é")}, // the mark stays with its letter
        {QStringLiteral("😀🎉"), QStringLiteral("印")},  {QStringLiteral("。，"), QStringLiteral("印")},
        {QStringLiteral("r2d2"), QStringLiteral("2")},
    };
    for (const NameCase &n : names)
        EXPECT_EQ(StickerSpec::glyphFromName(n.name), n.glyph) << n.name.toStdString();
}

TEST(StickerSpecTest, ColoursResolveFromTheGroundAndItsLuminance)
{
    boost::json::object black{{"rgb", 0x000000}};
    boost::json::object white{{"rgb", 0xFFFFFF}};
    // Without a textRgb the glyph colour is chosen from the luminance of the ground, light on dark
    // and dark on light, so it stays readable.
    const QColor cream = StickerSpec::glyphColor(black);
    const QColor dark = StickerSpec::glyphColor(white);
    EXPECT_GT(StickerSpec::luminance(cream), 0.6) << "a cream glyph on black";
    EXPECT_LT(StickerSpec::luminance(dark), 0.1) << "a dark glyph on white";

    boost::json::object byIndex{{"background", 2}};
    // Without an rgb member the ground comes from the palette entry that background points to.
    EXPECT_EQ(StickerSpec::groundColor(byIndex).rgba(), 0xFF103B34u);
    EXPECT_EQ(StickerSpec::secondGroundColor(byIndex), StickerSpec::groundColor(byIndex)) << "a flat ground";
    // An explicit textRgb wins over the choice by luminance. The literal 0xFF00FF01 does not fit
    // an int, so Boost.JSON holds it as uint64 while 0x123456 is held as int64; the reader has to
    // accept both kinds.
    boost::json::object explicitText{{"rgb", 0x123456}, {"textRgb", 0xFF00FF01}};
    EXPECT_EQ(StickerSpec::glyphColor(explicitText).rgba(), 0xFF00FF01u) << "higher bits ignored, opaque";
    boost::json::object gradient{{"rgb", 0x000000}, {"gradientRgb", 0xFFFFFF}};
    // The stored colour has no alpha bits, so alpha must be filled in as 0xFF; otherwise the
    // second ground would be transparent.
    EXPECT_EQ(StickerSpec::secondGroundColor(gradient).rgba(), 0xFFFFFFFFu);
}

} // namespace
