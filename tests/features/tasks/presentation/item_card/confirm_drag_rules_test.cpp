/*
 * Tests the pure calculations behind the confirm card, with no window, clock or controller. A
 * pointer offset becomes a fill through trackWidth and dragFill, and the fill with its speed
 * decides whether a release commits. Separately, cardFacts condenses the item, phase and
 * connection into flags and a fill, from which the footer, ring icon and label are derived. Fill
 * runs from 0, open with the ring at the right, to 1, confirmed with the ring at the left, so
 * confirming drags left and revoking drags right.
 */
#include "features/tasks/application/confirm_drag_rules.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::item_card;

namespace {

TEST(ConfirmDragRulesTest, ReleasesCommitByFillOrByFling)
{
    struct Case {
        bool revokes;
        double fill;
        double velocity; // px/s, positive to the right
        bool commits;
    };
    // Limits are inclusive. A confirm commits from 0.72 by distance, or from 0.30 with at least
    // 900 px/s to the left; a revoke mirrors this, at 0.28 or below, or up to 0.70 with 900 px/s
    // to the right. Once the distance is reached the direction no longer matters: 0.72 still
    // confirms at 3000 px/s to the right.
    const Case cases[] = {
        {false, 0.71, -899, false},  {false, 0.71, -900, true}, {false, 0.72, 0, true},    {false, 0.72, 3000, true},
        {false, 0.29, -5000, false}, {false, 0.30, -900, true}, {true, 0.28, 0, true},     {true, 0.28, -3000, true},
        {true, 0.5, 899, false},     {true, 0.5, 900, true},    {true, 0.71, 5000, false}, {true, 0.70, 900, true},
    };
    for (const Case &c : cases) {
        const bool got = c.revokes ? revokeCommits(c.fill, c.velocity) : confirmCommits(c.fill, c.velocity);
        EXPECT_EQ(got, c.commits) << (c.revokes ? "revoke" : "confirm") << " fill " << c.fill << " v " << c.velocity;
    }
}

TEST(ConfirmDragRulesTest, DragFillLandsExactlyOnThresholdsAndNarrowCardsUseTrackOne)
{
    // A card 1076 wide has a 1000 px track; 720 px either way is exactly on a threshold.
    EXPECT_DOUBLE_EQ(trackWidth(1076), 1000);
    // -720 / 1000 is a fill of 0.72, and for a revoke 1 - 720 / 1000 is 0.28. Rounding must not
    // leave either just short of its threshold, while one pixel less must fail.
    EXPECT_TRUE(thresholdReached(false, dragFill(false, -720, 1000)));
    EXPECT_FALSE(thresholdReached(false, dragFill(false, -719, 1000)));
    EXPECT_TRUE(thresholdReached(true, dragFill(true, 720, 1000)));
    EXPECT_TRUE(revokeCommits(dragFill(true, 720, 1000), 0));
    EXPECT_FALSE(thresholdReached(true, dragFill(true, 719, 1000)));
    // Clamped at both ends.
    EXPECT_DOUBLE_EQ(dragFill(false, 50, 1000), 0);
    EXPECT_DOUBLE_EQ(dragFill(true, -50, 1000), 1);
    // Narrower than 77 px: one pixel moves the fill from one end to the other.
    EXPECT_DOUBLE_EQ(trackWidth(60), 1);
    EXPECT_DOUBLE_EQ(dragFill(false, -1, trackWidth(60)), 1);
    // 9000 - 76 is 8924, cut to the upper limit of 4000, so on a very wide card the ring need not
    // be dragged across the full width.
    EXPECT_DOUBLE_EQ(trackWidth(9000), 4000);
    // The ring moves from 14 px off the right edge to 14 px off the left edge.
    EXPECT_DOUBLE_EQ(ringLeft(400, 0), 400 - 14 - 48);
    EXPECT_DOUBLE_EQ(ringLeft(400, 1), 14);
}

TEST(ConfirmDragRulesTest, FillSpringSettlesOnItsTargetFromAnyStart)
{
    // The second and third starts move away from their targets, as when a ring is let go while
    // moving the other way. The spring has to take over that speed without a jump, turn round and
    // still be finished at time 1.
    for (const auto &[from, to, v] : {std::tuple{0.0, 1.0, 0.0}, {0.71, 0.0, 5.0}, {0.4, 1.0, -3.0}}) {
        const FillSpring spring(from, to, v);
        EXPECT_DOUBLE_EQ(spring.position(0), from);
        EXPECT_NEAR(spring.velocity(0), v, 1e-9);
        EXPECT_FALSE(spring.isDone(0.01));
        EXPECT_TRUE(spring.isDone(1.0)) << from << "→" << to;
        EXPECT_NEAR(spring.position(1.0), to, 0.002);
    }
}

// The id is derived from the user, so "c-me" below matches the entry made for "me".
ConfirmationView confirmation(const QString &userId, const QString &name)
{
    ConfirmationView c;
    c.id = QStringLiteral("c-") + userId;
    c.userId = userId;
    c.displayName = name;
    return c;
}

TEST(ConfirmDragRulesTest, FooterNamesConfirmersHintsAndStates)
{
    TaskItemView open;
    open.id = QStringLiteral("i1");
    open.canConfirm = true;
    TaskItemView oneOther = open;
    oneOther.activeConfirmations = {confirmation("u2", "阿强")};
    TaskItemView threeOthers = oneOther;
    threeOthers.activeConfirmations += {confirmation("u3", "小美"), confirmation("u4", "老周")};
    TaskItemView mineFirst = threeOthers;
    mineFirst.activeConfirmations.prepend(confirmation("me", "我自己"));
    mineFirst.myConfirmationId = QStringLiteral("c-me");
    // Only canConfirm differs from the co-sign rows, which is what turns the offer to co-sign into
    // a plain list of confirmers.
    TaskItemView closedForMe = threeOthers; // others confirmed; I may not co-sign
    closedForMe.canConfirm = false;

    struct Case {
        const char *what;
        TaskItemView item;
        ConfirmPhase phase;
        bool revoking, isNext, online, optimistic;
        std::optional<QString> blocked;
        FooterKind kind;
        QString text;
        QString hint;
    };
    // The rows pin which state wins. Revoking hides the names although four people have confirmed.
    // With others confirmed, the drag hint follows the names only when the item is next, and while
    // submitting the names give way to the general hint, or to nothing if it is not next. Blocked
    // and offline explain themselves even when it is not.
    const Case cases[] = {
        {"revoking",
         mineFirst,
         ConfirmPhase::idle,
         true,
         false,
         true,
         false,
         {},
         FooterKind::revoking,
         "正在撤销确认…",
         ""},
        {"accepted before echo",
         open,
         ConfirmPhase::authoritativeConfirmed,
         false,
         false,
         true,
         false,
         {},
         FooterKind::mine,
         "我 已确认",
         ""},
        {"co-sign, next",
         threeOthers,
         ConfirmPhase::idle,
         false,
         true,
         true,
         false,
         {},
         FooterKind::cosign,
         "阿强 等 3 人已确认",
         "· 拖动光环一起确认"},
        {"co-sign, one other",
         oneOther,
         ConfirmPhase::idle,
         false,
         false,
         true,
         false,
         {},
         FooterKind::cosign,
         "阿强 已确认",
         ""},
        {"co-sign submitting, next",
         threeOthers,
         ConfirmPhase::submitting,
         false,
         true,
         true,
         false,
         {},
         FooterKind::hint,
         "按住光环向左拖到底，完成确认",
         ""},
        {"co-sign submitting, not next",
         threeOthers,
         ConfirmPhase::submitting,
         false,
         false,
         true,
         false,
         {},
         FooterKind::none,
         "",
         ""},
        {"open, not next", open, ConfirmPhase::idle, false, false, true, false, {}, FooterKind::none, "", ""},
        {"open, next",
         open,
         ConfirmPhase::idle,
         false,
         true,
         true,
         false,
         {},
         FooterKind::hint,
         "按住光环向左拖到底，完成确认",
         ""},
        {"blocked", open, ConfirmPhase::idle, false, false, true, false, QStringLiteral("先完成前置条件"),
         FooterKind::hint, "先完成前置条件", ""},
        {"offline",
         open,
         ConfirmPhase::idle,
         false,
         false,
         false,
         false,
         {},
         FooterKind::hint,
         "离线中，联网后才能确认",
         ""},
        {"three others, closed for me",
         closedForMe,
         ConfirmPhase::idle,
         false,
         false,
         true,
         false,
         {},
         FooterKind::confirmers,
         "阿强 等 3 人已确认",
         ""},
        {"I am first",
         mineFirst,
         ConfirmPhase::idle,
         false,
         false,
         true,
         false,
         {},
         FooterKind::confirmers,
         "我自己 已确认",
         ""},
    };
    // Item, phase, connection, block and revoke state go in twice, once for cardFacts and once for
    // the footer. Both copies must come from the same row, or the facts would contradict the
    // footer's own inputs. The name in the accepted row comes from myDisplayName, as its item has
    // no confirmation yet; the last row takes it from the confirmation entry.
    for (const Case &c : cases) {
        CardInputs ci;
        ci.item = c.item;
        ci.phase = c.phase;
        ci.online = c.online;
        ci.blockedReason = c.blocked;
        ci.revoking = c.revoking;
        ci.optimisticConfirm = c.optimistic;
        FooterInputs in;
        in.item = c.item;
        in.facts = cardFacts(ci);
        in.phase = c.phase;
        in.revoking = c.revoking;
        in.isNext = c.isNext;
        in.online = c.online;
        in.blockedReason = c.blocked;
        in.myUserId = QStringLiteral("me");
        in.myDisplayName = QStringLiteral("我");
        const Footer f = footerFor(in);
        EXPECT_EQ(f.kind, c.kind) << c.what;
        EXPECT_EQ(f.text, c.text) << c.what;
        EXPECT_EQ(f.hint, c.hint) << c.what;
    }
}

TEST(ConfirmDragRulesTest, RingStateAndLabelsFollowTheItem)
{
    TaskItemView mine;
    mine.confirmed = true;
    mine.myConfirmationId = QStringLiteral("c1");
    mine.activeConfirmations = {confirmation("me", "我")};
    mine.canRevokeOwn = true;

    CardInputs in;
    in.item = mine;
    CardFacts f = cardFacts(in);
    EXPECT_TRUE(f.confirmed && f.sealed && f.canRevokeDrag && f.showRing);
    EXPECT_EQ(ringIcon(f), RingIcon::check);
    EXPECT_EQ(ringLabel(f, {}), "向右拖动光环撤销确认，或按回车键");
    EXPECT_DOUBLE_EQ(f.fillValue, 1);

    // Going offline takes away only the action: the item stays confirmed and the ring stays
    // visible, but its label no longer offers a revoke.
    in.online = false; // offline: kept check ring, no revoke
    f = cardFacts(in);
    EXPECT_FALSE(f.canRevokeDrag);
    EXPECT_TRUE(f.showRing);
    EXPECT_EQ(ringLabel(f, {}), "已确认");

    // A block hides the ring, and its reason replaces the drag instruction as the label.
    CardInputs blocked;
    blocked.blockedReason = QStringLiteral("等待上一步");
    f = cardFacts(blocked);
    EXPECT_TRUE(f.locked);
    EXPECT_FALSE(f.showRing);
    EXPECT_EQ(ringLabel(f, blocked.blockedReason), "等待上一步");

    CardInputs open;
    f = cardFacts(open);
    EXPECT_TRUE(f.canConfirmDrag);
    EXPECT_EQ(ringIcon(f), RingIcon::chevron);
    EXPECT_EQ(ringLabel(f, {}), "按住光环向左拖动以确认，或按回车键");
    // While submitting, the fill is already drawn full although the item is not confirmed, and a
    // second drag is refused.
    open.phase = ConfirmPhase::submitting;
    f = cardFacts(open);
    EXPECT_FALSE(f.canConfirmDrag);
    EXPECT_EQ(ringIcon(f), RingIcon::dots);
    EXPECT_DOUBLE_EQ(f.fillValue, 1);
    // While a revoke holds the cleared look, the stored fill is drawn.
    in.online = true;
    in.holdCleared = true;
    // The item still says confirmed, which would draw 1; the hold makes the stored 0 win, so the
    // card does not flash full before fresh data arrives.
    in.fill = 0;
    EXPECT_DOUBLE_EQ(cardFacts(in).fillValue, 0);

    // Rounded to the nearest percent, not cut off: 72.6 becomes 73.
    EXPECT_EQ(progressValue(0.726), "73%");
    // The flag selects the wording: true asks for a check of the refreshed content and puts the
    // code last, false leads with the code and offers another drag.
    EXPECT_EQ(failureCodeLine("ITEM_VERSION_CONFLICT", true),
              "内容已刷新，请核对后重新拖动确认 · ITEM_VERSION_CONFLICT");
    EXPECT_EQ(failureCodeLine("REVOKE_TIMEOUT", false), "错误码 REVOKE_TIMEOUT · 可再次拖动重试");
}

} // namespace
