#include "shared/widgets/buttons/tap_filter.h"
#include "shared/widgets/dialogs/dialog_placement.h"
#include "shared/widgets/form/form_rules.h"
#include "shared/widgets/menus/anchored_menu_layout.h"
#include "shared/widgets/route/back_gesture_rules.h"
#include "shared/widgets/sheets/elastic_sheet.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(DialogPlacementRules, DocksBelowTheWidthThresholdAndLimitsTheHeight)
{
    EXPECT_TRUE(DialogPlacement::isCompact(599));
    EXPECT_FALSE(DialogPlacement::isCompact(600));

    const auto compact = DialogPlacement::of(true, {599, 800}, 0, 460);
    EXPECT_EQ(compact.margin, 12);
    EXPECT_EQ(compact.maxWidth, 460);
    EXPECT_DOUBLE_EQ(compact.maxHeight, 0.86 * 800);
    // The keyboard takes its share before the 86 %.
    EXPECT_DOUBLE_EQ(DialogPlacement::of(true, {599, 800}, 300, 460).maxHeight, 0.86 * 500);

    const auto wide = DialogPlacement::of(false, {600, 800}, 0, 460);
    EXPECT_EQ(wide.margin, 24);
    EXPECT_EQ(wide.maxHeight, 800 - 48);
    // A narrow window narrows the card inside its margins.
    EXPECT_EQ(DialogPlacement::of(true, {360, 800}, 0, 460).maxWidth, 360 - 24);
}

TEST(DialogPlacementRules, TextPromptTrimsAndTreatsEmptyAsNone)
{
    struct Case {
        const char *text;
        bool allowEmpty;
        std::optional<QString> expected;
    } cases[] = {
        {"  周会  ", false, QStringLiteral("周会")},
        {"   ", false, std::nullopt},
        {"   ", true, QString()},
        {"", false, std::nullopt},
        {"\t名称\n", true, QStringLiteral("名称")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textPromptResult(QString::fromUtf8(c.text), c.allowEmpty), c.expected) << c.text;
}

AnchoredMenuLayout menu(QRectF anchor, bool right, int ordinary, int destructive = 0, bool header = false,
                        bool preview = false, QSizeF window = {400, 800})
{
    AnchoredMenuInput in;
    in.window = window;
    in.safeArea = {0, 20, 0, 30};
    if (!anchor.isNull())
        in.anchor = anchor;
    in.alignRight = right;
    in.ordinaryCount = ordinary;
    in.destructiveCount = destructive;
    in.hasHeader = header;
    in.hasPreview = preview;
    return AnchoredMenuLayout::compute(in);
}

TEST(AnchoredMenuLayoutRules, AnchorsNearEveryWindowEdge)
{
    // window 400 × 800, insets 20 top and 30 bottom: limits 32 .. 758, available 726.
    struct Case {
        const char *what;
        QRectF anchor;
        bool right;
        double top;
        double side;
    } cases[] = {
        {"near the top", {40, 0, 120, 40}, false, 32, 40},
        {"mid window", {40, 300, 120, 40}, false, 300, 40},
        {"near the bottom", {40, 780, 120, 40}, false, 758 - (44 * 3 + 2), 40},
        {"at the left edge", {0, 300, 120, 40}, false, 300, 14},
        {"at the right edge, right-aligned", {300, 300, 100, 40}, true, 300, 14},
        {"right-aligned inset from the edge", {200, 300, 150, 40}, true, 300, 50},
        // The inset is kept at most W − 250 from the aligned edge.
        {"far from the aligned edge", {380, 300, 10, 40}, false, 300, 150},
    };
    for (const Case &c : cases) {
        const auto l = menu(c.anchor, c.right, 3);
        EXPECT_DOUBLE_EQ(l.top, c.top) << c.what;
        EXPECT_DOUBLE_EQ(l.sideInset, c.side) << c.what;
        EXPECT_GE(l.top, l.topLimit) << c.what;
        EXPECT_LE(l.top + l.total, l.bottomLimit + 1e-9) << c.what;
    }
    // Without an anchor the menu is centred in the available height.
    const auto centred = menu({}, false, 3);
    EXPECT_DOUBLE_EQ(centred.top, 32 + (726 - centred.total) / 2);
    EXPECT_EQ(centred.sideInset, 14);
}

TEST(AnchoredMenuLayoutRules, GroupsLongListsHeadersAndPreviews)
{
    const auto mixed = menu({40, 300, 120, 40}, false, 3, 2);
    EXPECT_TRUE(mixed.groupBand);
    EXPECT_DOUBLE_EQ(mixed.listHeight, 44 * 5 + 7 + 2);
    EXPECT_FALSE(menu({40, 300, 120, 40}, false, 0, 2).groupBand);

    // Nine entries and a band under the reaction header, no preview: all of
    // them show while the window has the room, though more than 44 %.
    const auto messageMenu = menu({60, 500, 200, 48}, false, 7, 2, true);
    EXPECT_DOUBLE_EQ(messageMenu.listHeight, 44 * 9 + 7 + 2);
    EXPECT_FALSE(messageMenu.listScrolls);
    EXPECT_LE(messageMenu.top + messageMenu.total, messageMenu.bottomLimit + 1e-9);
    EXPECT_GE(messageMenu.top, messageMenu.topLimit);
    // Twenty entries: capped at 44 % of the available height, and scrolling.
    const auto longMenu = menu({40, 300, 120, 40}, false, 20);
    EXPECT_DOUBLE_EQ(longMenu.listHeight, 0.44 * 726);
    EXPECT_TRUE(longMenu.listScrolls);
    EXPECT_EQ(longMenu.listWidth, 236);

    // With a header the preview sits exactly over the anchored item.
    const auto withHeader = menu({60, 300, 200, 48}, false, 3, 0, true, true);
    EXPECT_DOUBLE_EQ(withHeader.top, 300 - 54 - 8);
    EXPECT_DOUBLE_EQ(withHeader.previewHeight, 48);
    EXPECT_NEAR(withHeader.previewOffset.y(), 0, 1e-9);
    EXPECT_NEAR(withHeader.previewOffset.x(), 0, 1e-9);

    // A preview taller than its limit scrolls (and fades in instead of sliding).
    const auto tall = menu({60, 100, 200, 900}, false, 3, 0, true, true);
    EXPECT_TRUE(tall.previewScrolls);
    EXPECT_DOUBLE_EQ(tall.previewHeight, tall.previewLimit);
    EXPECT_DOUBLE_EQ(tall.top, tall.topLimit);

    // A window shorter than the minimum available height keeps the top limit.
    const auto tiny = menu({40, 50, 100, 40}, false, 3, 0, false, false, {300, 150});
    EXPECT_EQ(tiny.available, 180);
    EXPECT_DOUBLE_EQ(tiny.top, tiny.topLimit);
}

TEST(AnchoredMenuLayoutRules, AHeaderOfKnownWidthShowsWholeInsideTheWindow)
{
    const auto withHeader = [](double windowWidth, QRectF anchor, bool right, double natural) {
        AnchoredMenuInput in;
        in.window = {windowWidth, 800};
        in.anchor = anchor;
        in.alignRight = right;
        in.ordinaryCount = 3;
        in.hasHeader = true;
        in.headerNaturalWidth = natural;
        return AnchoredMenuLayout::compute(in);
    };
    struct Case {
        const char *what;
        double window;
        QRectF anchor;
        bool right;
        double natural;
        double width, x;
    } cases[] = {
        // Nine reaction circles: 410 px, wider than the old 340 px cap.
        {"wide window, left", 900, {60, 300, 200, 40}, false, 410, 410, 60},
        {"wide window, right", 900, {500, 300, 300, 40}, true, 410, 410, 800 - 410},
        // Anchored near the far edge: moved inwards to keep 14 px.
        {"left, near the right edge", 600, {300, 300, 100, 40}, false, 410, 410, 600 - 14 - 410},
        {"right, near the left edge", 600, {0, 300, 200, 40}, true, 410, 410, 14},
        // The narrowest window: as wide as the window allows.
        {"narrow window", 420, {60, 300, 200, 40}, false, 410, 392, 14},
        {"a small header", 900, {60, 300, 200, 40}, false, 150, 150, 60},
    };
    for (const Case &c : cases) {
        const auto l = withHeader(c.window, c.anchor, c.right, c.natural);
        EXPECT_DOUBLE_EQ(l.headerWidth, c.width) << c.what;
        EXPECT_DOUBLE_EQ(l.headerX, c.x) << c.what;
        EXPECT_GE(l.headerX, 14) << c.what;
        EXPECT_LE(l.headerX + l.headerWidth, c.window - 14) << c.what;
    }
    // Without a known width the header keeps to 340 px.
    EXPECT_DOUBLE_EQ(withHeader(900, {60, 300, 200, 40}, false, 0).headerWidth, 340);
}

TEST(PopconfirmPlacementRules, OpensAboveInTheLowerPartAndStaysInside)
{
    const QSizeF window{400, 800};
    struct Case {
        QRectF anchor;
        double x;
        bool below;
    } cases[] = {
        {{150, 100, 100, 40}, 200 - 124, true},
        {{150, 600, 100, 40}, 200 - 124, false},
        {{0, 300, 40, 40}, 12, true},
        {{360, 300, 40, 40}, 400 - 260, true},
    };
    for (const Case &c : cases) {
        const auto p = PopconfirmPlacement::compute(window, c.anchor, 100);
        EXPECT_DOUBLE_EQ(p.topLeft.x(), c.x);
        EXPECT_EQ(p.below, c.below);
        EXPECT_DOUBLE_EQ(p.topLeft.y(), c.below ? c.anchor.bottom() + 8 : c.anchor.top() - 8 - 100);
    }
}

TEST(BackGestureRules, SettlesByVelocityThenByPosition)
{
    struct Case {
        double value, velocity;
        bool goesAway;
        int ms;
    } cases[] = {
        {0.6, 0, false, 380},    // released at 40 % of the width: back (400 ms, clamped)
        {0.4, 0, true, 380},     // released at 60 %: pops
        {0.9, 2.0, true, 380},   // a fling right pops wherever it was (450 ms, clamped)
        {0.2, -3.0, false, 267}, // a fling left brings it back: 0.8 / 3 s
        {0.5, 0.5, false, 380},  // below one width per second: by position
        {0.01, 0, true, 120},    // 10 ms, clamped up
    };
    for (const Case &c : cases) {
        const auto s = backgesture::settle(c.value, c.velocity);
        EXPECT_EQ(s.goesAway, c.goesAway) << c.value << " " << c.velocity;
        EXPECT_EQ(s.durationMs, c.ms) << c.value << " " << c.velocity;
        EXPECT_GE(s.durationMs, 120);
        EXPECT_LE(s.durationMs, 380);
    }
}

TEST(BackGestureRules, DelegatedSwipeNeedsDistanceOrSpeedToTheRight)
{
    EXPECT_TRUE(backgesture::delegatedSwipeDecides(81, 0));
    EXPECT_FALSE(backgesture::delegatedSwipeDecides(80, 0));
    EXPECT_TRUE(backgesture::delegatedSwipeDecides(10, 701));
    EXPECT_FALSE(backgesture::delegatedSwipeDecides(79, 700));
    EXPECT_FALSE(backgesture::delegatedSwipeDecides(-200, -900));

    EXPECT_FALSE(backgesture::swipeMayDriveRoute(true, false, true));   // the first page
    EXPECT_FALSE(backgesture::swipeMayDriveRoute(false, true, true));   // refused by a guard
    EXPECT_FALSE(backgesture::swipeMayDriveRoute(false, false, false)); // still moving
    EXPECT_TRUE(backgesture::swipeMayDriveRoute(false, false, true));
    EXPECT_TRUE(backgesture::swipeDelegates(true, false, true));
    EXPECT_FALSE(backgesture::swipeDelegates(false, false, true));
}

TEST(BackGestureRules, RecognizerClaimsOnlyRightwardDrags)
{
    RightSwipeRecognizer r(10);
    r.down({100, 100});
    EXPECT_EQ(r.move({101.5, 100}), RightSwipeRecognizer::State::possible);
    EXPECT_EQ(r.move({99, 100}), RightSwipeRecognizer::State::possible);   // travel −1
    EXPECT_EQ(r.move({97.5, 100}), RightSwipeRecognizer::State::rejected); // travel −2.5

    r.down({100, 100});
    EXPECT_EQ(r.move({105, 101}), RightSwipeRecognizer::State::possible);
    EXPECT_EQ(r.move({111, 102}), RightSwipeRecognizer::State::accepted);
    // Once accepted it may move back to the left.
    EXPECT_EQ(r.move({50, 102}), RightSwipeRecognizer::State::accepted);

    // A vertical drag lets the page scroll.
    r.down({100, 100});
    EXPECT_EQ(r.move({103, 130}), RightSwipeRecognizer::State::rejected);
}

TEST(TapDebounce, DropsTapsCloserThan220Ms)
{
    struct Case {
        std::optional<qint64> last;
        qint64 now;
        bool accepted;
    } cases[] = {
        {std::nullopt, 0, true}, {0, 150'000, false},          {0, 219'999, false},
        {0, 220'000, true},      {1'000'000, 1'500'000, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tapDebounceAccepts(c.last, c.now), c.accepted) << c.now;
}

TEST(ElasticSheetRules, ClosesPastThresholdOrOnFlingAndStretchesWithResistance)
{
    struct Case {
        double displacement, velocity;
        bool closes;
    } cases[] = {
        {160, 0, true},                      // 160 > 0.3 · 500
        {140, 0, false},    {40, 800, true}, // a fling down
        {200, -300, false},                  // flung back up
        {200, -249, true},  {0, 900, false}, // not moved down at all
        {-50, 900, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(elasticsheet::closes(c.displacement, c.velocity, 500), c.closes)
            << c.displacement << " " << c.velocity;

    EXPECT_NEAR(elasticsheet::displacementFor(-1000, 400), -115.8, 0.5); // about 116
    EXPECT_LT(-elasticsheet::displacementFor(-1e9, 400), 200.0);
    EXPECT_EQ(elasticsheet::displacementFor(120, 400), 120);

    // 0.72 of a 900 px window with a 300 px keyboard and a 28 px top inset.
    EXPECT_EQ(elasticsheet::panelLimit(900, 300, 28, 0.72), 560);
    EXPECT_EQ(elasticsheet::panelLimit(900, 0, 28, 0.72), 648);
    EXPECT_EQ(elasticsheet::availableHeight(100, 80, 0), 160);

    // The spring comes to rest at 0 from a displacement and a velocity.
    const elasticsheet::Spring spring;
    EXPECT_NEAR(spring.position(140, 0, 0), 140, 1e-9);
    EXPECT_NEAR(spring.position(140, 0, 1.0), 0, 0.5);
    EXPECT_NEAR(spring.position(0, 500, 1.0), 0, 0.5);
}

TEST(FormRules, RowValueWidthChevronBadgeAndGrid)
{
    EXPECT_NEAR(formrules::groupedRowValueWidth(300, false), 126, 1e-9);
    EXPECT_EQ(formrules::groupedRowValueWidth(1000, false), 168);
    EXPECT_EQ(formrules::groupedRowValueWidth(100, false), 72);
    EXPECT_NEAR(formrules::groupedRowValueWidth(400, true), 112, 1e-9);
    EXPECT_NEAR(formrules::groupedRowValueWidth(std::numeric_limits<double>::infinity(), false), 151.2, 1e-9);

    EXPECT_TRUE(formrules::groupedRowShowsChevron(-1, true, false, false));
    EXPECT_FALSE(formrules::groupedRowShowsChevron(-1, true, false, true));
    EXPECT_FALSE(formrules::groupedRowShowsChevron(-1, true, true, false));
    EXPECT_FALSE(formrules::groupedRowShowsChevron(-1, false, false, false));
    EXPECT_TRUE(formrules::groupedRowShowsChevron(1, false, false, true));

    struct Badge {
        int count, max;
        const char *label;
        double padding;
    } badges[] = {{0, 99, "", 0},    {-3, 99, "", 0},     {5, 99, "5", 0},
                  {10, 99, "10", 5}, {100, 99, "99+", 5}, {12, 9, "9+", 5}};
    for (const Badge &b : badges) {
        EXPECT_EQ(formrules::badgeLabel(b.count, b.max), QString::fromLatin1(b.label));
        EXPECT_EQ(formrules::badgePadding(formrules::badgeLabel(b.count, b.max)), b.padding);
    }
    EXPECT_EQ(formrules::badgeFontSize(16), 10.5);
    EXPECT_EQ(formrules::badgeFontSize(18), 11.5);

    // Glass: translucent only over a blurred backdrop; without a blur (every
    // renderer here) its text sits on an opaque fill.
    const struct {
        bool dark, highContrast, blurred;
        double opacity;
    } glass[] = {{true, false, true, 0.72},
                 {false, false, true, 0.74},
                 {false, true, true, 0.98},
                 {true, false, false, 1.0},
                 {false, true, false, 1.0}};
    for (const auto &g : glass)
        EXPECT_DOUBLE_EQ(formrules::glassFillOpacity(g.dark, g.highContrast, g.blurred), g.opacity)
            << g.dark << g.highContrast << g.blurred;

    EXPECT_EQ(formrules::scaffoldSideMargin(599, true), 0);
    EXPECT_EQ(formrules::scaffoldSideMargin(600, true), 24);
    EXPECT_EQ(formrules::scaffoldSideMargin(1200, false), 0);
    EXPECT_TRUE(formrules::statusBarScrimStops(0).empty());
    const auto stops = formrules::statusBarScrimStops(34);
    ASSERT_EQ(stops.size(), 7u);
    EXPECT_DOUBLE_EQ(stops[2].position, 0.5);
    EXPECT_DOUBLE_EQ(stops[6].opacity, 0);

    EXPECT_EQ(formrules::optionGridRows(7, 3), 3);
    EXPECT_EQ(formrules::optionGridRows(6, 3), 2);
    EXPECT_EQ(formrules::optionGridRows(3, 0), 0);
    EXPECT_EQ(formrules::avatarOverflowLabel(5), QStringLiteral("+2"));
    EXPECT_EQ(formrules::avatarOverflowLabel(3), QString());
    EXPECT_DOUBLE_EQ(formrules::avatarStackWidth(5, 24), 24 + 2 * 0.68 * 24);
    EXPECT_EQ(formrules::opticalIconOffset(QStringLiteral("back")), QPointF(-0.8, 0));
}

} // namespace
} // namespace orvane
