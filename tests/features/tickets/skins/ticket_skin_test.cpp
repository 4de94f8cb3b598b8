#include "features/tickets/presentation/skins/ticket_skin.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTextLayout>
#include <gtest/gtest.h>
#include <set>

namespace orvane::tickets {
namespace {

// One row per skin: the era and brightness, then the colours of the table in
// its order, the two radii and the timing.
struct SkinRow {
    TicketEra era;
    bool dark;
    QRgb background, onBackground, onBackgroundMuted, paper, paperEdge, ink, inkMuted, perforation;
    QRgb qrBackground, qrForeground, accent, onAccent, button, onButton;
    double buttonRadius;
    QRgb holder, onHolder, holderChip;
    double holderRadius;
    QRgb slotShadow;
    int printMs;
    QPointF p1, p2;
    int dropMs;
};

const SkinRow kSkins[] = {
    {TicketEra::medieval, false,      0xFFEDE0C5,  0xFF33241A, 0xFF735C43, 0xFFF9F0DA, 0x224A3420,
     0xFF33241A,          0xFF6E553A, 0xFFC4AE80,  0xFFFDF6E6, 0xFF33241A, 0xFFA3271F, 0xFFFBEDE0,
     0xFFA3271F,          0xFFFBEDE0, 10.0,        0xFF7A4B2A, 0xFFF6E7CC, 0xFF5F3A1F, 20.0,
     0x5733241A,          1700,       {0.35, 0.1}, {0.3, 1.0}, 380},
    {TicketEra::medieval, true,       0xFF19120E,  0xFFF3E6CC, 0xFFC6B18B, 0xFF2B211A, 0x28F0D8B0,
     0xFFF4E7CE,          0xFFC0A986, 0xFF634F3A,  0xFFEDE2C9, 0xFF2B211A, 0xFFE25D52, 0xFFFFF4EC,
     0xFFC43B31,          0xFFFFF2E8, 10.0,        0xFF6A4024, 0xFFF6E7CC, 0xFF52301A, 20.0,
     0x8F000000,          1700,       {0.35, 0.1}, {0.3, 1.0}, 380},
    {TicketEra::industrial,
     false,
     0xFFE9DFC8,
     0xFF2A2620,
     0xFF5E5546,
     0xFFF8F1E0,
     0x1A332618,
     0xFF2B2A28,
     0xFF5F584C,
     0xFFBFB08C,
     0xFFFCF7EC,
     0xFF2B2A28,
     0xFF1F4D3F,
     0xFFF8F1E0,
     0xFF1F4D3F,
     0xFFF8F1E0,
     12.0,
     0xFF5E2424,
     0xFFF4E3C8,
     0xFF461818,
     12.0,
     0x5714100A,
     1560,
     {0.37, 0.0},
     {0.63, 1.0},
     320},
    {TicketEra::industrial,
     true,
     0xFF161310,
     0xFFF1E8D4,
     0xFFB3A78F,
     0xFF26211B,
     0x24E8D9BC,
     0xFFF2E8D5,
     0xFFB5A890,
     0xFF5A4F3E,
     0xFFECE3CF,
     0xFF26211B,
     0xFF4FB090,
     0xFF0B1F19,
     0xFF3E8F75,
     0xFFF8F1E0,
     12.0,
     0xFF6B2A2A,
     0xFFF4E3C8,
     0xFF521E1E,
     12.0,
     0xA6000000,
     1560,
     {0.37, 0.0},
     {0.63, 1.0},
     320},
    {TicketEra::modern, false,      0xFFF4F5F8,  0xFF14161C,  0xFF646978, 0xFFFFFFFF, 0x1214161C,
     0xFF14161C,        0xFF646978, 0xFFC9CDD6,  0xFFFFFFFF,  0xFF14161C, 0xFF009E77, 0xFFFFFFFF,
     0xFF5B3CF5,        0xFFFFFFFF, 16.0,        0xFF5B3CF5,  0xFFFFFFFF, 0xFF4428D9, 30.0,
     0x4214161C,        1150,       {0.37, 0.0}, {0.63, 1.0}, 300},
    {TicketEra::modern, true,       0xFF0F1115,  0xFFF1F3F7,  0xFF9AA0AE, 0xFF1A1D24, 0x1FFFFFFF,
     0xFFF2F4F8,        0xFF98A0B0, 0xFF3A404F,  0xFFECEFF4,  0xFF14161C, 0xFF14C89A, 0xFF062019,
     0xFF7A63FF,        0xFFFFFFFF, 16.0,        0xFF6A4DF7,  0xFFFFFFFF, 0xFF5138CC, 30.0,
     0xB3000000,        1150,       {0.37, 0.0}, {0.63, 1.0}, 300},
    {TicketEra::future, false,      0xFFE8EDF2, 0xFF0B1A24, 0xFF4F6573, 0xFFF7FAFC, 0x73009DBA, 0xFF0B1A24, 0xFF4F6573,
     0xFFB4C3CF,        0xFFFFFFFF, 0xFF0B1A24, 0xFF009DBA, 0xFFFFFFFF, 0xFF009DBA, 0xFFFFFFFF, 6.0,        0xFF15222E,
     0xFFE8F1F5,        0xFF243546, 6.0,        0x47009DBA, 620,        {0.2, 0.8}, {0.2, 1.0}, 240},
    {TicketEra::future, true,       0xFF0A0D12, 0xFFE8F1F5, 0xFF8FA3B0, 0xFF1A232E, 0x995CF2FF, 0xFFE8F1F5, 0xFF9DB2C0,
     0xFF3F5466,        0xFFE1EFF5, 0xFF0B1A24, 0xFF5CF2FF, 0xFF062028, 0xFF5CF2FF, 0xFF062028, 6.0,        0xFF121821,
     0xFFE8F1F5,        0xFF1E2833, 6.0,        0x6B5CF2FF, 620,        {0.2, 0.8}, {0.2, 1.0}, 240},
};

std::string label(const SkinRow &row)
{
    return ticketEraTexts(row.era).id.toStdString() + (row.dark ? " dark" : " light");
}

TEST(TicketSkinTable, EverySkinHoldsItsColoursRadiiAndTiming)
{
    for (const SkinRow &row : kSkins) {
        SCOPED_TRACE(label(row));
        const TicketSkin &s = TicketSkin::of(row.era, row.dark);
        EXPECT_EQ(s.era, row.era);
        EXPECT_EQ(s.isDark, row.dark);
        const std::pair<QRgb, QRgb> colours[] = {
            {s.background, row.background},
            {s.onBackground, row.onBackground},
            {s.onBackgroundMuted, row.onBackgroundMuted},
            {s.paper, row.paper},
            {s.paperEdge, row.paperEdge},
            {s.ink, row.ink},
            {s.inkMuted, row.inkMuted},
            {s.perforation, row.perforation},
            {s.qrBackground, row.qrBackground},
            {s.qrForeground, row.qrForeground},
            {s.accent, row.accent},
            {s.onAccent, row.onAccent},
            {s.button, row.button},
            {s.onButton, row.onButton},
            {s.holder, row.holder},
            {s.onHolder, row.onHolder},
            {s.holderChip, row.holderChip},
            {s.slotShadow, row.slotShadow},
        };
        for (size_t i = 0; i < std::size(colours); ++i)
            EXPECT_EQ(colours[i].first, colours[i].second) << "colour " << i << " of the table";
        EXPECT_EQ(s.buttonRadius, row.buttonRadius);
        EXPECT_EQ(s.holderRadius, row.holderRadius);
        EXPECT_EQ(s.printDurationMs, row.printMs);
        EXPECT_EQ(s.dropDurationMs, row.dropMs);
        EXPECT_EQ(s.printCurveP1, row.p1);
        EXPECT_EQ(s.printCurveP2, row.p2);
    }
}

TEST(TicketSkinTable, EachOfTheEightIsOneObjectAndTheirAddressesDiffer)
{
    std::set<const TicketSkin *> seen;
    for (const SkinRow &row : kSkins) {
        SCOPED_TRACE(label(row));
        const TicketSkin *first = &TicketSkin::of(row.era, row.dark);
        EXPECT_EQ(first, &TicketSkin::of(row.era, row.dark));
        EXPECT_EQ(first, &TicketSkin::of(row.era, row.dark));
        seen.insert(first);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST(TicketSkinTable, FamiliesAndFallbacksAreTheEra_sForBothBrightnesses)
{
    struct Type {
        TicketEra era;
        std::optional<QString> family;
        QStringList fallback;
    };
    const Type types[] = {
        {TicketEra::medieval,
         QStringLiteral("Baskerville"),
         {"Songti SC", "Noto Serif CJK SC", "Source Han Serif SC", "serif"}},
        {TicketEra::industrial,
         QStringLiteral("American Typewriter"),
         {"Courier New", "Songti SC", "Noto Serif CJK SC", "serif"}},
        {TicketEra::modern, std::nullopt, {"PingFang SC", "Noto Sans CJK SC", "sans-serif"}},
        {TicketEra::future,
         QStringLiteral("DIN Alternate"),
         {"sans-serif-condensed", "PingFang SC", "Noto Sans CJK SC", "sans-serif"}},
    };
    for (const Type &type : types) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(ticketEraTexts(type.era).id.toStdString() + (dark ? " dark" : " light"));
            const TicketSkin &s = TicketSkin::of(type.era, dark);
            EXPECT_EQ(s.fontFamily, type.family);
            EXPECT_EQ(s.fontFallback, type.fallback);
            // The resolved list keeps every named face in its order.
            QStringList named = s.families();
            named.removeIf([&](const QString &f) { return f != type.family && !type.fallback.contains(f); });
            QStringList expected = type.fallback;
            if (type.family)
                expected.prepend(*type.family);
            EXPECT_EQ(named, expected);
        }
    }
}

TEST(TicketSkinCurve, ThePrintCurveRunsThroughItsTwoControlPoints)
{
    // Sampled from the cubic Bézier with control points (0.37, 0), (0.63, 1):
    // symmetric, so it passes (0.5, 0.5); and the future's fast start.
    const QEasingCurve modern = TicketSkin::of(TicketEra::modern, false).printCurve();
    EXPECT_EQ(modern.type(), QEasingCurve::BezierSpline);
    EXPECT_NEAR(modern.valueForProgress(0.5), 0.5, 1e-3);
    EXPECT_LT(modern.valueForProgress(0.2), 0.2);
    EXPECT_NEAR(modern.valueForProgress(1.0), 1.0, 1e-9);
    const QEasingCurve future = TicketSkin::of(TicketEra::future, true).printCurve();
    // x(0.5) = 0.3·0.2 + 0.125 = 0.275 and y(0.5) = 0.375·0.8 + 0.375·1 + 0.125 = 0.8.
    EXPECT_NEAR(future.valueForProgress(0.275), 0.8, 2e-3);
    const QEasingCurve medieval = TicketSkin::of(TicketEra::medieval, false).printCurve();
    // x(0.5) = 0.375·0.35 + 0.375·0.3 + 0.125 = 0.36875, y(0.5) = 0.375·0.1 + 0.375 + 0.125 = 0.5375.
    EXPECT_NEAR(medieval.valueForProgress(0.36875), 0.5375, 2e-3);
}

TEST(TicketSkinText, DefaultsAreInkAtOnePointFourWithNoSpacingAtRegularWeight)
{
    const TicketSkin &s = TicketSkin::of(TicketEra::industrial, false);
    const TicketSkin::Text t = s.text(12);
    EXPECT_EQ(t.color, QColor::fromRgba(s.ink));
    EXPECT_DOUBLE_EQ(t.lineHeight, 1.4);
    EXPECT_EQ(t.font.letterSpacingType(), QFont::AbsoluteSpacing);
    EXPECT_EQ(t.font.letterSpacing(), 0);
    EXPECT_EQ(t.font.weight(), QFont::Normal);
    EXPECT_FALSE(t.font.underline());
    EXPECT_EQ(t.font.families(), s.families());
    EXPECT_NEAR(QFontMetricsF(t.font).height() / QFontMetricsF(s.text(24).font).height(), 0.5, 0.05);

    const TicketSkin::Text c = s.text(12, 0xFF112233, 1.1, 0.5, 600);
    EXPECT_EQ(c.color, QColor::fromRgba(0xFF112233));
    EXPECT_DOUBLE_EQ(c.lineHeight, 1.1);
    EXPECT_DOUBLE_EQ(c.font.letterSpacing(), 0.5);
    EXPECT_EQ(c.font.weight(), QFont::DemiBold);
    EXPECT_EQ(s.text(12, std::nullopt, 1.4, 0, 500).font.weight(), QFont::Medium);
    EXPECT_EQ(s.text(12, std::nullopt, 1.4, 0, 700).font.weight(), QFont::Bold);
}

// The face that actually draws the digits of a text in the skin's font.
QString digitFace(const QFont &font)
{
    QTextLayout layout(QStringLiteral("0123456789"), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.front().rawFont().familyName() : QString();
}

TEST(TicketSkinText, EveryEra_sDigitsShareOneAdvanceAtEveryWeight)
{
    for (const TicketEra era : allTicketEras()) {
        for (const int weight : {400, 500, 600, 700}) {
            const QFont font = TicketSkin::of(era, false).text(13, std::nullopt, 1.4, 0, weight).font;
            SCOPED_TRACE(ticketEraTexts(era).id.toStdString() + " " + std::to_string(weight) + " in " +
                         digitFace(font).toStdString());
            // One face draws all ten, and it is one of the families asked for.
            EXPECT_TRUE(font.families().contains(digitFace(font)));
            const QFontMetricsF metrics(font);
            const double zero = metrics.horizontalAdvance(QLatin1Char('0'));
            for (char c = '1'; c <= '9'; ++c)
                EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(c)), zero) << c;
        }
    }
}

TEST(TicketSkinText, TheModernSkinsNameNoFamilyAndUseTheFallbacks)
{
    for (const bool dark : {false, true}) {
        const TicketSkin &s = TicketSkin::of(TicketEra::modern, dark);
        EXPECT_FALSE(s.fontFamily.has_value());
        EXPECT_EQ(s.families().first(), s.fontFallback.first());
    }
}

TEST(TicketSkinText, ChineseFallsThroughToTheNamedCjkFace)
{
    // A face put in front for its digits must not take the Chinese text.
    for (const TicketEra era : allTicketEras()) {
        const QFont font = TicketSkin::of(era, true).text(13).font;
        QTextLayout layout(QStringLiteral("票"), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        ASSERT_EQ(runs.size(), 1);
        EXPECT_TRUE(runs.front().rawFont().familyName().contains(QLatin1String("CJK")))
            << ticketEraTexts(era).id.toStdString() << ": " << runs.front().rawFont().familyName().toStdString();
    }
}

} // namespace
} // namespace orvane::tickets
