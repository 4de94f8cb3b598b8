/*
 * Pins down the shell's layout and text rules by calling free functions with fixed values, so no
 * window, engine or fixture is needed. The split pane cases cover the limits of the master width,
 * first as a plain clamp and then as a divider drag. The bottom bar cases build on one another: a
 * bar width gives a slot, a slot gives a pill width and a centre, and a centre with a stretch
 * gives the pill's rectangle. The rest covers badges, tooltips, initials, tour steps and tab
 * names, where order and fallbacks matter most. The tests share no state and can run in any order.
 */
#include "core/text/first_grapheme.h"
#include "features/shell/home_shell/home_tab.h"
#include "features/shell/widgets/split_pane/split_pane_rules.h"
#include "features/shell/widgets/v2_shell/nav_rules.h"
#include "shared/widgets/avatar/avatar_spec.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

using namespace orvane::shell;

namespace orvane {
namespace {

TEST(SplitPaneWidths, MasterClampsBetweenItsMinimumAndWhatTheDetailLeaves)
{
    // The rows mix three limits. At 1100 px a request of 600 stops at 520 and one of 200 rises to
    // 320; at 800 px the ceiling has come down to 380. At 300 px the minimum still wins, so the
    // master is then wider than the space available.
    struct Case {
        double available, requested, shown;
    } cases[] = {
        {1100, 500, 500}, {1100, 600, 520}, {1100, 200, 320}, {800, 500, 380},
        {800, 400, 380},  {740, 500, 320},  {600, 400, 320},  {300, 400, 320},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(splitpane::clampMaster(c.requested, c.available), c.shown)
            << c.available << " px available, " << c.requested << " requested";
    EXPECT_DOUBLE_EQ(splitpane::masterUpper(1100), 520);
    // From here down the detail's share sets the limit: 800 - 380 and 740 - 320 both leave 420 px
    // beside the master. At 1100 px the same subtraction would allow 680, so the fixed 520 applies
    // instead.
    EXPECT_DOUBLE_EQ(splitpane::masterUpper(800), 380);
    EXPECT_DOUBLE_EQ(splitpane::masterUpper(740), 320);
}

TEST(SplitPaneWidths, DividerDragStopsAtTheLimits)
{
    // The arguments are the current width, the drag distance and the available width. 400 + 30 =
    // 430 is within the limits; 400 + 500 = 900 is cut to 520 and 400 - 500 = -100 is raised to
    // 320.
    EXPECT_DOUBLE_EQ(splitpane::dragMaster(400, 30, 1100), 430);
    EXPECT_DOUBLE_EQ(splitpane::dragMaster(400, 500, 1100), 520);
    EXPECT_DOUBLE_EQ(splitpane::dragMaster(400, -500, 1100), 320);
    EXPECT_DOUBLE_EQ(splitpane::dragMaster(380, 40, 800), 380);
    // A NaN distance keeps the current width. NaN compares false with every number, so an ordinary
    // clamp would let it through and the layout would receive a width that is not a number.
    EXPECT_DOUBLE_EQ(splitpane::dragMaster(400, std::nan(""), 1100), 400);
}

TEST(BottomBarPill, SlotAndBaseWidthsFollowTheBarWidth)
{
    struct Case {
        double bar, slot, base;
    } cases[] = {{460, 97, 56}, {300, 57, 49}, {72, 0, 0}};
    for (const Case &c : cases) {
        const double slot = navrules::slotWidth(c.bar, 4);
        EXPECT_DOUBLE_EQ(slot, c.slot) << c.bar;
        EXPECT_DOUBLE_EQ(navrules::pillBaseWidth(slot), c.base) << c.bar;
    }
}

TEST(BottomBarPill, CentresJumpTheCrestGapAndTheStretchPeaksMidway)
{
    const double w = 97;
    EXPECT_DOUBLE_EQ(navrules::slotCentre(0, w, 4), 48.5);
    EXPECT_DOUBLE_EQ(navrules::slotCentre(1, w, 4), 145.5);
    // The 72 px gap lies after the second slot, so indices 2 and 3 are shifted by it while 0 and 1
    // are not: 2.5 * 97 = 242.5, then + 72.
    EXPECT_DOUBLE_EQ(navrules::slotCentre(2, w, 4), 242.5 + 72);
    EXPECT_DOUBLE_EQ(navrules::slotCentre(3, w, 4) - navrules::slotCentre(0, w, 4), 3 * w + 72);
    EXPECT_DOUBLE_EQ(navrules::slotCentre(9, w, 4), navrules::slotCentre(3, w, 4)) << "index clamped";

    // The longest move, 48.5 to 411.5, covers 363 px and reaches the 18 px cap at its midpoint.
    // The 50 px move further down peaks at 8 px, below the cap, which shows that the stretch
    // depends on distance.
    const double from = navrules::slotCentre(0, w, 4), to = navrules::slotCentre(3, w, 4);
    EXPECT_DOUBLE_EQ(navrules::pillStretch(from, to, 0), 0);
    EXPECT_DOUBLE_EQ(navrules::pillStretch(from, to, 0.5), 18) << "long moves stretch at most 18 px";
    // The end of the move is compared with a tolerance because the curve may come back to zero
    // with a rounding error; the start has to be exactly 0.
    EXPECT_NEAR(navrules::pillStretch(from, to, 1), 0, 1e-9);
    EXPECT_DOUBLE_EQ(navrules::pillStretch(0, 50, 0.5), 8);
    EXPECT_DOUBLE_EQ(navrules::pillStretch(from, to, 7), navrules::pillStretch(from, to, 1)) << "t clamped";
}

TEST(BottomBarPill, StaysFourPixelsInsideTheBar)
{
    // Arguments are centre, base width, stretch and bar width. The left edge is 48.5 - 56 / 2 =
    // 20.5, which is inside the margins and so is not moved.
    const QRectF rest = navrules::pillRect(48.5, 56, 0, 460);
    EXPECT_DOUBLE_EQ(rest.x(), 20.5);
    EXPECT_DOUBLE_EQ(rest.width(), 56);
    EXPECT_DOUBLE_EQ(rest.height(), 32);
    EXPECT_DOUBLE_EQ(rest.y(), 8);
    // Centred on 0 the pill would start at -28 and is pushed to 4; centred on 460 it would start
    // at 432 and is pulled back to 400.
    EXPECT_DOUBLE_EQ(navrules::pillRect(0, 56, 0, 460).x(), 4);
    EXPECT_DOUBLE_EQ(navrules::pillRect(460, 56, 0, 460).x(), 460 - 4 - 56);
    const QRectF stretched = navrules::pillRect(200, 56, 18, 460);
    EXPECT_DOUBLE_EQ(stretched.width(), 74);
    // Stretching flattens the pill a little: 18 px more width costs 0.72 px of height. Half of
    // that, 0.36, is added to y, so the vertical centre stays at 24.
    EXPECT_DOUBLE_EQ(stretched.height(), 32 - 0.72);
    EXPECT_DOUBLE_EQ(stretched.y(), 0.36 + 8);
    // In a 40 px bar the right limit is 40 - 4 - 56 = -20, which is left of the left limit. The
    // left margin has to win when the two cross.
    EXPECT_DOUBLE_EQ(navrules::pillRect(10, 56, 0, 40).x(), 4) << "a bar narrower than the pill";
}

TEST(BarTexts, BadgeTooltipsAndOfflineDimming)
{
    // Zero and negative counts give an empty text, and 9 is the last count shown as it is.
    EXPECT_EQ(navrules::badgeText(0), QString());
    EXPECT_EQ(navrules::badgeText(-3), QString());
    EXPECT_EQ(navrules::badgeText(1), u"1");
    EXPECT_EQ(navrules::badgeText(9), u"9");
    EXPECT_EQ(navrules::badgeText(10), u"9+");
    EXPECT_EQ(navrules::badgeText(250), u"9+");

    EXPECT_EQ(navrules::messagesBadge(3, 2, 1), 6);
    EXPECT_EQ(navrules::messagesBadge(0, 0, 0), 0);

    EXPECT_EQ(navrules::publishTooltip(false), u"发布任务");
    EXPECT_EQ(navrules::publishTooltip(true), u"离线中，暂不可发布");
    EXPECT_DOUBLE_EQ(navrules::publishOpacity(true), 0.45);
    EXPECT_DOUBLE_EQ(navrules::publishOpacity(false), 1);
    EXPECT_EQ(navrules::localHostTooltip(true, 3), u"本机引擎已在线 · 运行中 3 只 Bot");
    // The bot count of 3 is passed here too but must not appear, because the host is not
    // connected; runningBotCount likewise returns 0 for 4 bots when its flag is false.
    EXPECT_EQ(navrules::localHostTooltip(false, 3), u"本机引擎控制台");
    EXPECT_FALSE(navrules::hostConnected(false, true)) << "offline: never connected";
    EXPECT_TRUE(navrules::hostConnected(true, true));
    EXPECT_EQ(navrules::runningBotCount(false, 4), 0);
    EXPECT_EQ(navrules::runningBotCount(true, 4), 4);
}

TEST(FirstGrapheme, NeverSplitsACharacter)
{
    struct Case {
        QString name, initial;
    } cases[] = {
        {QStringLiteral("岚驿小队"), QStringLiteral("岚")},
        {QStringLiteral("😀 开心"), QStringLiteral("😀")},
        {QStringLiteral("👍🏽好"), QStringLiteral("👍🏽")},                     // emoji with a skin tone
        {QStringLiteral("👨‍👩‍👧家"), QStringLiteral("👨‍👩‍👧")}, // a joined family
        {QStringLiteral("𠀋字"), QStringLiteral("𠀋")},                                  // supplementary-plane CJK
        {QStringLiteral("e\u0301cole"), QStringLiteral("e\u0301")},                      // combining accent
        {QStringLiteral("🇨🇳中国"), QStringLiteral("🇨🇳")},                                // a flag pair
        {QStringLiteral("  orbit"), QStringLiteral("o")},
        {QStringLiteral("a"), QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        // firstGrapheme gets a trimmed name, while the two callers below get the raw one. The "
        // orbit" row therefore proves that both strip leading spaces themselves.
        EXPECT_EQ(firstGrapheme(c.name.trimmed()), c.initial) << c.name.toStdString();
        EXPECT_EQ(shell::railInitial(c.name), c.initial) << c.name.toStdString();
        EXPECT_EQ(AvatarSpec::initialOf(c.name), c.initial) << c.name.toStdString();
    }
    EXPECT_EQ(shell::railInitial(std::nullopt), u"岚") << "no current space: the product's initial";
    EXPECT_EQ(shell::railInitial(QString()), u"岚");
    EXPECT_EQ(shell::railInitial(QStringLiteral("   ")), u"岚");
    // The fallbacks differ: the avatar shows a dot, the rail its own character, and firstGrapheme
    // returns an empty string and leaves the choice to its caller.
    EXPECT_EQ(AvatarSpec::initialOf(QString()), u"·");
    EXPECT_EQ(firstGrapheme(QString()), QString());
}

TEST(CoreTour, DropsTheSchedulesStepWithoutASpace)
{
    const auto withSpace = shell::coreTourSteps(true);
    const auto without = shell::coreTourSteps(false);
    // The sizes are asserted before any indexing, so a missing step ends the test instead of
    // reading past the list.
    ASSERT_EQ(withSpace.size(), 7);
    ASSERT_EQ(without.size(), 6);
    const QStringList order{shell::tasksTourKey,         shell::publishTourKey,   shell::blueprintsTourKey,
                            shell::plazaScheduleTourKey, shell::plazaScanTourKey, shell::messagesTourKey,
                            shell::orvanesTourKey};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(withSpace[i].targetKey, order[i]);
    EXPECT_EQ(withSpace[3].title, u"周期任务");
    for (const auto &step : without)
        EXPECT_NE(step.targetKey, shell::plazaScheduleTourKey);
    // The schedules step was at index 3; without it the scan step moves up into that place and
    // leaves no hole.
    EXPECT_EQ(without[3].targetKey, shell::plazaScanTourKey);
}

TEST(HomeTabs, NamesLabelsAndTourKeysInTabOrder)
{
    const QStringList names{"tasks", "blueprints", "messages", "orvanes"};
    const QStringList labels{QStringLiteral("任务"), QStringLiteral("蓝图"), QStringLiteral("信笺"),
                             QStringLiteral("我的")};
    // Both lists hold four entries, so a new tab needs an entry in each, or names[i] runs past the
    // end. The order is part of the contract, since other code addresses tabs by index.
    for (int i = 0; i < shell::homeTabCount; ++i) {
        const auto tab = shell::tabAt(i);
        ASSERT_TRUE(tab);
        EXPECT_EQ(shell::tabName(*tab), names[i]);
        EXPECT_EQ(shell::tabLabel(*tab), labels[i]);
        EXPECT_EQ(shell::tabTourKey(*tab), QStringLiteral("tour-") + names[i]);
    }
    EXPECT_FALSE(shell::tabAt(4));
    EXPECT_FALSE(shell::tabAt(-1));
}

} // namespace
} // namespace orvane
