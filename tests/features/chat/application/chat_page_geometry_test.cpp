/*
 * Checks the sizing and labelling rules of the chat page with plain numbers, mostly as tables of
 * cases run through one loop. Remembered keyboard heights lead to a panel height, and that height
 * together with the window, the keyboard and the safe area leads to the place of the input bar.
 * The last tests cover the text of the pinned bar and the state and text of the button that jumps
 * to the newest message. Each test builds its own inputs, so their order does not matter.
 */
#include "features/chat/application/room/chat_page_geometry.h"

#include <gtest/gtest.h>

namespace orvane::chat {
namespace {

// The lower bound is applied first and the upper one last: 100 in 200..180 rises to 200 and then
// falls to 180. std::clamp may not be called with such crossed bounds.
TEST(ChatPageGeometryTest, ClampCrossingLetsTheUpperBoundWinWhenTheRangeIsEmpty)
{
    struct Case {
        double value, lower, upper, expected;
    };
    for (const Case &c : {Case{300, 200, 450, 300}, Case{150, 200, 450, 200}, Case{500, 200, 450, 450},
                          // a window 400 high: cap 180 lies below the 200 floor
                          Case{300, 200, 180, 180}, Case{100, 200, 180, 180},
                          // a playhead wider than its track
                          Case{-5, 0, -12, -12}, Case{7, 7, 7, 7}}) {
        EXPECT_DOUBLE_EQ(clampCrossing(c.value, c.lower, c.upper), c.expected)
            << c.value << " in " << c.lower << ".." << c.upper;
    }
}

TEST(ChatPageGeometryTest, KeyboardMemoryKeepsThreeDistinctHeightsAndAnswersTheirMedian)
{
    KeyboardMemory memory;
    memory.record(301);
    memory.record(302); // within 2 px of the last one
    memory.record(0);
    memory.record(-40);
    EXPECT_EQ(memory.samples(), (std::vector<double>{301}));

    memory.clear();
    // The fourth height pushes out the oldest, 280, and the median of 300, 320 and 310 is 310. The
    // samples stay in the order of recording, so the median must not sort them in place.
    for (double h : {280, 300, 320, 310})
        memory.record(h);
    EXPECT_EQ(memory.samples(), (std::vector<double>{300, 320, 310}));
    EXPECT_DOUBLE_EQ(panelHeightFor(memory, 1200), 310 + 8);

    memory.clear();
    memory.record(250);
    memory.record(330); // two samples: the larger middle one
    EXPECT_DOUBLE_EQ(memory.heightFor(1200), 330);
}

TEST(ChatPageGeometryTest, PanelHeightByWindowWithAndWithoutAKeyboardRemembered)
{
    struct Case {
        double window;
        std::vector<double> samples;
        double panel; // panelHeightFor
    };
    // Without a sample the height is 40 % of the window held to 240..360, and with one it is the
    // remembered height, at least 200. The cap of 45 % of the window comes last in both: a 500
    // window gives 200, then 240, then 225. The 8 is added after the cap, so even a window of 0
    // yields 8.
    for (const Case &c : {
             Case{700, {}, 280 + 8},    // 40 % of the window
             Case{1000, {}, 360 + 8},   // 40 % capped at 360
             Case{500, {}, 225 + 8},    // 240 floor, then the 45 % cap
             Case{400, {}, 180 + 8},    // below ~444 px: the cap wins
             Case{400, {300}, 180 + 8}, // a remembered keyboard too
             Case{900, {150}, 200 + 8}, // never below 200 where it fits
             Case{900, {500}, 405 + 8}, // never above 45 %
             Case{0, {300}, 0 + 8},
         }) {
        KeyboardMemory memory;
        for (double s : c.samples)
            memory.record(s);
        EXPECT_DOUBLE_EQ(panelHeightFor(memory, c.window), c.panel) << c.window;
    }
}

TEST(ChatPageGeometryTest, TheBarFloatsAboveTheKeyboardThePanelOrTheSafeArea)
{
    KeyboardMemory memory; // window 700: panel 288
    struct Case {
        const char *what;
        PanelGeometry g;
        double slot, gap, bottom;
    };
    // In each row the bottom is keyboard plus slot plus gap, for example 100 + 188 + 0 = 288. Half
    // way the panel has 0.875 of its height, 252, and the gap keeps the other 0.125 of its 8, so
    // the bar sits at 253.
    for (const Case &c : {
             Case{"closed, no keyboard", {700, 0, 0, false, 0}, 0, 8, 8},
             Case{"closed, safe area 20", {700, 0, 20, false, 0}, 0, 28, 28},
             Case{"keyboard over the safe area", {700, 300, 20, false, 0}, 0, 8, 308},
             Case{"panel fully open", {700, 0, 20, true, 1}, 288, 0, 288},
             Case{"panel half way", {700, 0, 0, true, 0.5}, 288 * 0.875, 8 * 0.125, 288 * 0.875 + 1},
             // the keyboard rises while the panel returns: the slot gives way, the bar stays
             Case{"panel open, keyboard 100", {700, 100, 20, true, 1}, 188, 0, 288},
             Case{"panel open, keyboard taller", {700, 400, 20, true, 1}, 0, 0, 400},
         }) {
        EXPECT_DOUBLE_EQ(panelSlotHeightFor(c.g, panelHeightFor(memory, 700)), c.slot) << c.what;
        EXPECT_DOUBLE_EQ(barGapFor(c.g), c.gap) << c.what;
        EXPECT_DOUBLE_EQ(barBottomFor(c.g, memory), c.bottom) << c.what;
    }
}

TEST(ChatPageGeometryTest, PinnedBarAndJumpLabels)
{
    struct Pin {
        int cursor, count, shown;
        const char *label;
    };
    // The cursor may run past either end and wraps round the count: 7 of 5 shows index 2, and -7
    // of 5 shows index 3, where the plain C++ remainder would be -2. The label counts from one,
    // and a single pin gets no numbers.
    for (const Pin &p : {Pin{0, 0, 0, ""}, Pin{5, 1, 0, "置顶"}, Pin{4, 3, 1, "置顶 2/3"}, Pin{7, 5, 2, "置顶 3/5"},
                         Pin{-1, 3, 2, "置顶 3/3"}, Pin{-7, 5, 3, "置顶 4/5"}}) {
        EXPECT_EQ(pinShownIndex(p.cursor, p.count), p.shown) << p.cursor << "/" << p.count;
        EXPECT_EQ(pinnedBarLabel(p.cursor, p.count), QString::fromUtf8(p.label)) << p.cursor << "/" << p.count;
    }
    struct Jump {
        qint64 count;
        const char *label;
    };
    for (const Jump &j : {Jump{0, ""}, Jump{-3, ""}, Jump{1, "1 条新消息"}, Jump{99, "99 条新消息"},
                          Jump{100, "99+ 条新消息"}, Jump{12345, "99+ 条新消息"}}) {
        EXPECT_EQ(jumpToLatestLabel(j.count), QString::fromUtf8(j.label)) << j.count;
    }
}

// The count shows only while the divider row lies wholly below the view, and
// never once seen or without a divider; the button also shows beyond 640 px.
TEST(ChatPageGeometryTest, JumpToLatestCountsTheUnreadBelowTheDivider)
{
    struct Case {
        const char *what;
        JumpToLatestInput in;
        JumpToLatestState out;
    };
    // In the first case 300 is the distance from the newest message, 4 the divider's row, 5 the
    // unread count, 40 the number of rows and 400 the divider's far edge. Both limits are strict:
    // 401 passes the edge at 400, and 641 passes 640. Row 40 of 40 is out of range and counts as
    // no divider.
    const Case cases[] = {
        {"divider in view", {300, false, 4, 5, 40, 400}, {false, 0}},
        {"divider wholly below", {401, false, 4, 5, 40, 400}, {true, 5}},
        {"at its far edge", {400, false, 4, 5, 40, 400}, {false, 0}},
        {"seen", {900, true, 4, 5, 40, 400}, {true, 0}},
        {"no divider", {500, false, -1, 0, 40, 0}, {false, 0}},
        {"no unread of others", {500, false, 4, 0, 40, 400}, {false, 0}},
        {"divider beyond the rows", {500, false, 40, 3, 40, 400}, {false, 0}},
        {"far up", {641, false, -1, 0, 40, 0}, {true, 0}},
        {"640 exactly", {640, false, -1, 0, 40, 0}, {false, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(jumpToLatestState(c.in), c.out) << c.what;
}

} // namespace
} // namespace orvane::chat
