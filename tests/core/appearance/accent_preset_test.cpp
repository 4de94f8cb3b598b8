/*
 * Checks the accent colour table: how a stored id becomes a preset, which colours a preset yields
 * for light and dark, and that a computed tone is kept. A preset leads to its tone through the
 * brightness, and the tone comes back as a reference into a cache, so tests may compare addresses
 * as well as colours.
 */
#include "core/appearance/accent_preset.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(AccentPreset, FromIdIsExactAndFallsBackToRoyal)
{
    EXPECT_EQ(AccentPreset::fromId(QStringLiteral("royal")), AccentPreset::royal);
    EXPECT_EQ(AccentPreset::fromId(std::nullopt), AccentPreset::royal);
    EXPECT_EQ(AccentPreset::fromId(QString()), AccentPreset::royal);
    // The match is case-sensitive, so "Sea" counts as unknown and falls back.
    EXPECT_EQ(AccentPreset::fromId(QStringLiteral("Sea")), AccentPreset::royal);
    EXPECT_EQ(AccentPreset::fromId(QStringLiteral("sea")), AccentPreset::sea);
    EXPECT_EQ(AccentPreset::fromId(QStringLiteral("graphite")), AccentPreset::graphite);
    // Every preset round-trips through its stored id, in table order.
    for (int i = 0; i < AccentPreset::count; ++i) {
        const auto p = AccentPreset::values()[i];
        // The numeric id is also the index into values(), so reordering the table breaks this.
        EXPECT_EQ(p.id(), i);
        EXPECT_EQ(AccentPreset::fromId(p.name()), p);
    }
    EXPECT_EQ(AccentPreset(AccentPreset::amethyst).label(), QStringLiteral("紫罗兰"));
}

TEST(AccentPreset, ToneWorkedValues)
{
    struct Row {
        AccentPreset::Id preset;
        Brightness brightness;
        quint32 main, soft, g0, g1, g2;
    };
    // The other colours follow from main, channel by channel. For royal in light, red is 0x5B =
    // 91: soft goes 42% of the way to 255 and gives 160 = 0xA0, the gradient starts 18% darker at
    // 75 = 0x4B and ends 22% of the way to white at 127 = 0x7F. The middle stop is main itself. In
    // dark, soft is 35% darker than main instead.
    const Row rows[] = {
        {AccentPreset::royal, Brightness::light, 0xFF5B3CF5, 0xFFA08EF9, 0xFF4B31C9, 0xFF5B3CF5, 0xFF7F67F7},
        {AccentPreset::royal, Brightness::dark, 0xFF7257F6, 0xFF4A39A0, 0xFF5D47CA, 0xFF7257F6, 0xFF917CF8},
        {AccentPreset::graphite, Brightness::dark, 0xFFB9BECA, 0xFF787C83, 0xFF989CA6, 0xFFB9BECA, 0xFFC8CCD6},
    };
    for (const auto &r : rows) {
        const auto &t = AccentPreset(r.preset).tone(r.brightness);
        SCOPED_TRACE(AccentPreset(r.preset).name().toStdString() + "|" + brightnessName(r.brightness).toStdString());
        EXPECT_EQ(t.main, r.main);
        EXPECT_EQ(t.soft, r.soft);
        EXPECT_EQ(t.gradient[0], r.g0);
        EXPECT_EQ(t.gradient[1], r.g1);
        EXPECT_EQ(t.gradient[2], r.g2);
    }
}

TEST(AccentPreset, ToneIsCachedPerPresetAndBrightness)
{
    const AccentPreset sea(AccentPreset::sea);
    // Equal addresses show that the second call returns the stored tone rather than building
    // another.
    EXPECT_EQ(&sea.tone(Brightness::light), &sea.tone(Brightness::light));
    EXPECT_NE(&sea.tone(Brightness::light), &sea.tone(Brightness::dark));
    // Soft is lighter than main in light mode and darker in dark mode.
    auto luminance = [](quint32 c) { return ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF); };
    EXPECT_GT(luminance(sea.tone(Brightness::light).soft), luminance(sea.tone(Brightness::light).main));
    EXPECT_LT(luminance(sea.tone(Brightness::dark).soft), luminance(sea.tone(Brightness::dark).main));
}
