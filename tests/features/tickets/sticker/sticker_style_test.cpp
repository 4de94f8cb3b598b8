// A signer's effective sticker: the default from their id, avatar and name,
// the stored map read safely whatever the service sent, and its colours.

#include "features/tickets/presentation/sticker/sticker_style.h"
#include "features/tickets/presentation/sticker/ticket_sticker.h"
#include "shared/widgets/avatar/sticker_spec.h"

#include <QFile>
#include <QPainter>
#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <random>

namespace orvane::tickets {
namespace {

TicketSigner signer(const QString &id, const QString &name, std::optional<QString> avatar = {},
                    std::optional<boost::json::object> sticker = {})
{
    TicketSigner s;
    s.userId = id;
    s.name = name;
    s.avatarPreset = std::move(avatar);
    s.sticker = SharedJsonObject(std::move(sticker));
    return s;
}

boost::json::object valid()
{
    return {{"shape", 3}, {"border", 2}, {"angle", 40}, {"hue", 210}, {"background", 1}, {"glyph", "岚"}};
}

TEST(StickerStyleTest, TheDefaultIsStableAndTheAvatarMovesOnlyTheHue)
{
    const TicketSigner a = signer(QStringLiteral("0b7f3c1e-user"), QStringLiteral("林晓岚"), QStringLiteral("grad:3"));
    const boost::json::object first = stickerSettings(a);
    EXPECT_EQ(stickerSettings(a), first);
    EXPECT_EQ(first.size(), 6u) << "shape, border, angle, background, hue, glyph: no font, no colours";
    EXPECT_EQ(first.at("glyph").as_string(), "岚");
    EXPECT_EQ(first.at("hue").as_int64(), StickerSpec::hashOf(QStringLiteral("grad:3")) % 360);

    boost::json::object other = stickerSettings(signer(a.userId, a.name, QStringLiteral("grad:9")));
    EXPECT_NE(other.at("hue"), first.at("hue"));
    other["hue"] = first.at("hue");
    EXPECT_EQ(other, first) << "only the hue follows the avatar";

    const auto withoutAvatar = stickerSettings(signer(a.userId, a.name));
    EXPECT_EQ(withoutAvatar.at("hue").as_int64(), StickerSpec::hashOf(a.userId) % 360);

    // Over many ids the shape never takes a retired value and the draws cover
    // their ranges.
    QSet<int> shapes, borders, grounds;
    for (int i = 0; i < 400; ++i) {
        const auto map = stickerSettings(signer(QStringLiteral("user-%1").arg(i), QStringLiteral("x")));
        shapes << int(map.at("shape").as_int64());
        borders << int(map.at("border").as_int64());
        grounds << int(map.at("background").as_int64());
        ASSERT_LT(map.at("angle").as_int64(), 360);
    }
    EXPECT_EQ(shapes, QSet<int>({0, 1, 2, 3, 5, 6, 8, 9, 11}));
    EXPECT_EQ(borders.size(), 8);
    EXPECT_EQ(grounds.size(), 6);
}

TEST(StickerStyleTest, ARetiredShapeDrawsAsTheRoundedSquareAndTheMapKeepsIt)
{
    for (int retired : {4, 7, 10}) {
        boost::json::object stored = valid();
        stored["shape"] = retired;
        const TicketSigner s = signer(QStringLiteral("u"), QStringLiteral("n"), {}, stored);
        EXPECT_EQ(StickerStyle::of(s).shape, 0);
        EXPECT_EQ(stickerSettings(s).at("shape").as_int64(), 0);
        EXPECT_EQ(s.sticker->at("shape").as_int64(), retired) << "the signer's own map is never changed";
    }
}

TEST(StickerStyleTest, TheGlyphIsTheNamesLastLetterOrNumber)
{
    const struct {
        QString name, glyph;
    } cases[] = {
        {QStringLiteral("林晓岚"), QStringLiteral("岚")}, {QStringLiteral("Amy"), QStringLiteral("y")},
        {QStringLiteral("🎉🎈!!"), QStringLiteral("印")},   {QString(), QStringLiteral("印")},
        {QStringLiteral("José"), QStringLiteral("é")},    {QStringLiteral("Jose\u0301"), QStringLiteral("e\u0301")},
        {QStringLiteral("Agent 7"), QStringLiteral("7")}, {QStringLiteral("小明 😀"), QStringLiteral("明")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stickerSettings(signer(QStringLiteral("u"), c.name)).at("glyph").as_string(), c.glyph.toStdString())
            << c.name.toStdString();
}

// The grapheme clusters of GraphemeBreakTest.txt: the splitting that the
// glyph rules, the glyph's length limit and the bots' names stand on. Text
// in an Indic script is split by Qt's shaper into its own syllables instead
// (the file's samples put a Devanagari visarga beside emoji and controls),
// so those lines are left to it.
TEST(StickerStyleTest, GraphemesSplitAsTheUnicodeTestFileSays)
{
    QFile file(QStringLiteral("/usr/share/unicode/auxiliary/GraphemeBreakTest.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "unicode-data is installed by scripts/install-deps.sh";
    int cases = 0, indic = 0;
    QStringList failures;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        QString text;
        QStringList expected;
        QString cluster;
        bool devanagari = false;
        for (const QString &token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (token == QStringLiteral("÷")) {
                if (!cluster.isEmpty())
                    expected << cluster;
                cluster.clear();
            } else if (token != QStringLiteral("×")) {
                const char32_t c = token.toUInt(nullptr, 16);
                devanagari = devanagari || QChar::script(c) == QChar::Script_Devanagari;
                const QString s = QString::fromUcs4(&c, 1);
                text += s;
                cluster += s;
            }
        }
        if (devanagari) {
            ++indic;
            continue;
        }
        ++cases;
        if (StickerSpec::graphemes(text) != expected)
            failures << line;
    }
    EXPECT_GT(cases, 500);
    EXPECT_LT(indic, 80);
    EXPECT_TRUE(failures.isEmpty()) << failures.size() << " lines split otherwise:\n"
                                    << failures.join(QLatin1Char('\n')).toStdString();
    // What the glyph rules take from such clusters.
    EXPECT_EQ(StickerSpec::glyphFromName(QStringLiteral("A\u0308\U0001F1E6\U0001F1E8")), QStringLiteral("A\u0308"));
    EXPECT_EQ(StickerSpec::glyphFromName(QStringLiteral("\U0001F469\u200D\U0001F469")), QStringLiteral("印"));
}

TEST(StickerStyleTest, EachValueIsCheckedWhereItEnters)
{
    const TicketSigner fallback = signer(QStringLiteral("u-fallback"), QStringLiteral("晓"));
    const StickerStyle byDefault = StickerStyle::of(fallback);
    const auto read = [&](boost::json::object map) { return StickerStyle::read(map, fallback); };
    const auto with = [](const char *key, boost::json::value v) {
        boost::json::object map = valid();
        map[key] = std::move(v);
        return map;
    };
    const auto without = [](const char *key) {
        boost::json::object map = valid();
        map.erase(key);
        return map;
    };

    // A missing or mistyped required key, or an empty glyph: the default.
    for (const char *key : {"shape", "border", "angle", "hue", "glyph"}) {
        EXPECT_EQ(read(without(key)), byDefault) << key;
        if (std::string_view(key) != "glyph") {
            EXPECT_EQ(read(with(key, "3")), byDefault) << key;
        }
        EXPECT_EQ(read(with(key, 3.5)), byDefault) << key;
        EXPECT_EQ(read(with(key, nullptr)), byDefault) << key;
        EXPECT_EQ(read(with(key, boost::json::object{{"v", 1}})), byDefault) << key;
    }
    EXPECT_EQ(read(with("glyph", 7)), byDefault);
    EXPECT_EQ(read(with("glyph", "")), byDefault);

    // Out-of-range values are brought into range.
    EXPECT_EQ(read(with("background", 9)).background, 3);
    EXPECT_EQ(read(with("background", -1)).background, 5);
    EXPECT_EQ(read(with("background", "two")).background, 0);
    EXPECT_EQ(read(with("angle", -30)).angle, 330);
    EXPECT_EQ(read(with("hue", 725)).hue, 5);
    EXPECT_EQ(read(with("hue", std::numeric_limits<std::int64_t>::min())).hue,
              int(((std::numeric_limits<std::int64_t>::min() % 360) + 360) % 360));
    EXPECT_EQ(read(with("angle", std::numeric_limits<std::uint64_t>::max())).angle,
              int(std::numeric_limits<std::int64_t>::max() % 360));
    EXPECT_EQ(read(with("gradientAngle", -90)).gradientAngle, 270);
    EXPECT_EQ(read(with("shape", 12)).shape, 12) << "the fallback outline";
    EXPECT_EQ(read(with("shape", 1 << 30)).shape, 12);
    EXPECT_EQ(read(with("shape", -1)).shape, 12);
    EXPECT_EQ(read(with("border", 9)).border, 8) << "the rules alone";
    EXPECT_EQ(read(with("glyph", "春夏秋冬雪")).glyph, QStringLiteral("春夏秋冬"));
    EXPECT_EQ(read(with("glyph", "e\u0301e\u0301e\u0301e\u0301e\u0301")).glyph,
              QStringLiteral("e\u0301e\u0301e\u0301e\u0301"))
        << "cut by graphemes, not code units";
    EXPECT_EQ(read(with("rgb", 0x7F123456)).rgb, std::optional<QRgb>(0xFF123456));
    EXPECT_EQ(read(with("rgb", -1)).rgb, std::optional<QRgb>(0xFFFFFFFF));
    EXPECT_EQ(read(with("rgb", "#fff")).rgb, std::nullopt) << "another type counts as absent";
    EXPECT_EQ(read(with("textRgb", true)).textRgb, std::nullopt);
    EXPECT_EQ(read(with("font", "cursive")).font, StickerFont::cursive);
    EXPECT_EQ(read(with("font", "script")).font, StickerFont::script);
    EXPECT_EQ(read(with("font", 2)).font, StickerFont::classic);

    // The map's helpers read the same index.
    EXPECT_EQ(stickerGround(with("background", 9)).rgba(), 0xFF40243Du);
    EXPECT_EQ(stickerGround(with("background", -7)).rgba(), 0xFF143743u);
}

TEST(StickerStyleTest, TheGlyphColourFollowsTheGroundsLuminance)
{
    const auto towards = [](QRgb base, QRgb ink) {
        const auto c = [](int a, int b) { return int(std::lround(a + (b - a) * 0.88)); };
        return qRgb(c(qRed(base), qRed(ink)), c(qGreen(base), qGreen(ink)), c(qBlue(base), qBlue(ink)));
    };
    const struct {
        boost::json::object map;
        QRgb expected;
        const char *what;
    } cases[] = {
        {{{"rgb", 0xFFFFFF}}, towards(0xFFFFFFFF, 0xFF202127), "a light ground takes dark ink"},
        {{{"rgb", 0x000000}}, towards(0xFF000000, 0xFFFFF5DD), "a dark ground takes cream"},
        {{{"background", 2}}, towards(0xFF103B34, 0xFFFFF5DD), "a preset ground"},
        {{{"rgb", 0xFFFFFF}, {"textRgb", 0xFFFFFF}}, 0xFFFFFFFF, "textRgb wins"},
        {{{"rgb", 0x000000}, {"gradientRgb", 0xFFFFFF}},
         towards(qRgb(128, 128, 128), 0xFFFFF5DD),
         "the gradient's middle decides: grey is dark"},
        {{{"rgb", 0xFFFFFF}, {"gradientRgb", 0xD0D0D0}}, towards(qRgb(232, 232, 232), 0xFF202127), "a light gradient"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(stickerTextColor(c.map).rgba(), c.expected) << c.what;
        boost::json::object map = valid();
        for (const auto &m : c.map)
            map[m.key()] = m.value();
        EXPECT_EQ(StickerStyle::read(map, {}).textColor().rgba(), c.expected) << c.what << " (the style)";
    }
    boost::json::object both{{"rgb", 0x336699}, {"background", 3}};
    EXPECT_EQ(stickerGround(both).rgba(), 0xFF336699u) << "rgb wins over the preset";
}

// Maps as the service might send them, broken in every way: each one reads
// as the signer's default or as a sticker with every value in range, and
// paints without a fault under the sanitizers.
TEST(StickerStyleTest, MalformedMapsDrawTheDefaultOrASanitisedSticker)
{
    std::mt19937 random(20261231);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const auto anyValue = [&]() -> boost::json::value {
        switch (pick(10)) {
        case 0:
            return nullptr;
        case 1:
            return pick(2) == 1;
        case 2:
            return (std::int64_t(random()) << 31) * (pick(2) ? 1 : -1);
        case 3:
            return std::numeric_limits<std::uint64_t>::max() - random();
        case 4:
            return double(random()) / 7.0;
        case 5:
            return pick(20) - 10;
        case 6:
            return boost::json::string(pick(2) ? "" : "春夏秋冬🎉e\u0301abc\u200d\U0001F469");
        case 7:
            return boost::json::array{1, 2, 3};
        case 8:
            return boost::json::object{{"shape", 1}};
        default:
            return boost::json::string(std::string(std::size_t(pick(300)), 'W'));
        }
    };
    const char *keys[] = {"shape",   "border",      "angle",         "hue",   "background", "rgb",
                          "textRgb", "gradientRgb", "gradientAngle", "glyph", "font"};
    int defaults = 0;
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 300; ++i) {
        boost::json::object map;
        if (pick(3) > 0)
            map = valid();
        for (const char *key : keys) {
            const int what = pick(10);
            if (what == 0)
                map.erase(key);
            else if (what == 1)
                map[key] = anyValue();
        }
        const TicketSigner s = signer(QStringLiteral("user-%1").arg(i), QStringLiteral("名%1").arg(i), {}, map);
        const StickerStyle style = StickerStyle::of(s);
        const StickerStyle byDefault = StickerStyle::read(StickerSpec::generated(s.userId, {}, s.name), s);
        defaults += style == byDefault;
        ASSERT_TRUE(style.shape >= 0 && style.shape <= 12) << boost::json::serialize(map);
        ASSERT_TRUE(style.border >= 0 && style.border <= 8);
        ASSERT_TRUE(style.angle >= 0 && style.angle < 360);
        ASSERT_TRUE(style.hue >= 0 && style.hue < 360);
        ASSERT_TRUE(style.background >= 0 && style.background < 6);
        ASSERT_TRUE(style.gradientAngle >= 0 && style.gradientAngle < 360);
        ASSERT_FALSE(style.glyph.isEmpty());
        ASSERT_LE(StickerSpec::graphemeCount(style.glyph), 4);
        for (const auto &c : {style.rgb, style.gradientRgb, style.textRgb})
            ASSERT_TRUE(!c || qAlpha(*c) == 255);
        ASSERT_EQ(stickerGround(map).alpha(), 255);
        ASSERT_EQ(stickerTextColor(map).alpha(), 255);

        image.fill(Qt::transparent);
        QPainter painter(&image);
        paintStickerSeal(painter, style, StickerTexts::forPerson(style), 48, QPointF(0.3, -0.2));
    }
    EXPECT_GT(defaults, 50);
    EXPECT_GT(300 - defaults, 30) << "the random maps also hold sanitised ones";
}

} // namespace
} // namespace orvane::tickets
