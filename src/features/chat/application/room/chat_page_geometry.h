#pragma once

// The room page's bottom-area geometry and the small labels of its floating
// views, as pure functions. All lengths are logical pixels.
//
// The bottom bar floats above the keyboard, the sticker panel that takes the
// keyboard's place, or the uncovered safe area; the list's bottom padding,
// the tray, the floating buttons and the voice hold layer are placed from
// the bar's distance to the window's bottom edge (barBottomFor).

#include <QString>
#include <QtGlobal>
#include <vector>

namespace orvane::chat {

// value clamped to lower..upper. When the range is empty (lower > upper) the
// upper bound wins: a window too low for the lower bound gets the cap, never
// something taller. Callers with a range that can cross (a cap taken from
// the window, a playhead within width − knob) use this instead of
// std::clamp, whose result is undefined there.
constexpr double clampCrossing(double value, double lower, double upper)
{
    if (lower > upper)
        return upper;
    return value < lower ? lower : (value > upper ? upper : value);
}

// The heights the software keyboard settled at, process-wide: at most three,
// oldest first. A height of 0 or less, or within 2 px of the last one kept,
// is ignored.
class KeyboardMemory {
public:
    static constexpr int kMaxSamples = 3;
    static constexpr double kLowest = 200;
    static constexpr double kCapShare = 0.45;

    void record(double height);
    // The sticker panel's height for a window this high: the median kept
    // height (the larger of the two middle ones), else 40 % of the window
    // within 240..360; never above 45 % of the window.
    double heightFor(double windowHeight) const;
    const std::vector<double> &samples() const { return m_samples; }
    void clear() { m_samples.clear(); }

    static KeyboardMemory &shared();

private:
    std::vector<double> m_samples;
};

// Ease-out cubic of t in 0..1.
double easeOutCubic(double t);

struct PanelGeometry {
    double windowHeight = 0;
    double keyboardInset = 0;
    double safeBottom = 0;
    bool panelOpen = false;
    double panelProgress = 0; // the panel animation's raw value, 0..1
};

// KeyboardMemory.heightFor(window) + 8.
double panelHeightFor(const KeyboardMemory &memory, double windowHeight);
// Open with a keyboard up: panel height − inset (not below 0); else panel height × eased progress.
double panelSlotHeightFor(const PanelGeometry &g, double panelHeight);
// 0 while open with a keyboard up; else (safe bottom − inset within 0..safe bottom, + 8) × (1 − eased progress).
double barGapFor(const PanelGeometry &g);
// inset + slot height + gap: the bottom bar's distance from the window's bottom edge.
double barBottomFor(const PanelGeometry &g, const KeyboardMemory &memory);

// The index of the pin to show: cursor modulo count, never negative; 0 without pins.
int pinShownIndex(int cursor, int count);
// "置顶" for one pin, else "置顶 " + (shown + 1) + "/" + count; empty without pins.
QString pinnedBarLabel(int cursor, int count);
// The jump-to-latest label: "n 条新消息" for 1..99, "99+ 条新消息" above, empty for 0 or less.
QString jumpToLatestLabel(qint64 count);

// The list counts as at its newest end while it is at most this far from it.
inline constexpr double kAtNewestSlack = 12;
// The jump-to-latest button shows beyond this distance from the newest end.
inline constexpr double kJumpToLatestDistance = 640;

// What the jump-to-latest button shows: the unread messages of others below
// the unread divider while that whole row lies below the view, and the
// button itself beyond 640 px or with such a count.
struct JumpToLatestInput {
    double offset = 0;         // the list's distance from its newest end
    bool unreadSeen = false;   // the unread messages count as seen
    int dividerRow = -1;       // the row carrying the unread divider, -1 without one
    int unreadBelow = 0;       // unread rows of others from the newest up to the divider row
    int rowCount = 0;          // rows of the last build
    double dividerFarEdge = 0; // free space under the newest row + the heights of rows 0 … dividerRow
};
struct JumpToLatestState {
    bool shown = false;
    int count = 0;
    friend bool operator==(const JumpToLatestState &, const JumpToLatestState &) = default;
};
JumpToLatestState jumpToLatestState(const JumpToLatestInput &in);

} // namespace orvane::chat
