/*
 * Works out how far the bottom bar floats above the window's lower edge, and the texts and counts
 * of the pin bar and the jump button. barBottomFor stacks three parts: the keyboard inset, the
 * slot left for the sticker panel and the gap below the bar. The panel takes its height from the
 * keyboard heights kept in KeyboardMemory, the one piece of state here; the rest depends on the
 * arguments alone.
 */
#include "features/chat/application/room/chat_page_geometry.h"

#include <algorithm>
#include <cmath>

namespace orvane::chat {

void KeyboardMemory::record(double height)
{
    // Written as a negation so that NaN is turned away too; a NaN among the samples would break
    // the ordering std::sort relies on.
    if (!(height > 0))
        return;
    if (!m_samples.empty() && std::abs(m_samples.back() - height) < 2)
        return;
    m_samples.push_back(height);
    while (int(m_samples.size()) > kMaxSamples)
        m_samples.erase(m_samples.begin());
}

double KeyboardMemory::heightFor(double windowHeight) const
{
    const double cap = windowHeight * kCapShare;
    if (!m_samples.empty()) {
        std::vector<double> sorted = m_samples;
        std::sort(sorted.begin(), sorted.end());
        // Kept heights 300 and 340 pick index 1, so 340; a window 700 high then caps it at 315.
        return clampCrossing(sorted[sorted.size() / 2], kLowest, cap);
    }
    return clampCrossing(clampCrossing(windowHeight * 0.4, 240, 360), 0, cap);
}

KeyboardMemory &KeyboardMemory::shared()
{
    static KeyboardMemory memory;
    return memory;
}

double easeOutCubic(double t)
{
    const double u = 1 - clampCrossing(t, 0, 1);
    return 1 - u * u * u;
}

double panelHeightFor(const KeyboardMemory &memory, double windowHeight)
{
    return memory.heightFor(windowHeight) + 8;
}

double panelSlotHeightFor(const PanelGeometry &g, double panelHeight)
{
    // Inset and slot add up to the panel height while the keyboard slides: 308 with an inset of
    // 100 leaves a slot of 208, so the bar stays put.
    if (g.panelOpen && g.keyboardInset > 0)
        return std::max(0.0, panelHeight - g.keyboardInset);
    return panelHeight * easeOutCubic(g.panelProgress);
}

double barGapFor(const PanelGeometry &g)
{
    if (g.panelOpen && g.keyboardInset > 0)
        return 0;
    const double safe = std::max(0.0, g.safeBottom);
    return (clampCrossing(safe - g.keyboardInset, 0, safe) + 8) * (1 - easeOutCubic(g.panelProgress));
}

double barBottomFor(const PanelGeometry &g, const KeyboardMemory &memory)
{
    return g.keyboardInset + panelSlotHeightFor(g, panelHeightFor(memory, g.windowHeight)) + barGapFor(g);
}

int pinShownIndex(int cursor, int count)
{
    if (count <= 0)
        return 0;
    const int r = cursor % count;
    // The remainder takes the cursor's sign: cursor -1 of 3 pins gives -1, then 2, the last pin.
    return r < 0 ? r + count : r;
}

QString pinnedBarLabel(int cursor, int count)
{
    if (count <= 0)
        return {};
    if (count == 1)
        return QStringLiteral("置顶");
    return QStringLiteral("置顶 %1/%2").arg(pinShownIndex(cursor, count) + 1).arg(count);
}

QString jumpToLatestLabel(qint64 count)
{
    if (count <= 0)
        return {};
    if (count > 99)
        return QStringLiteral("99+ 条新消息");
    return QStringLiteral("%1 条新消息").arg(count);
}

JumpToLatestState jumpToLatestState(const JumpToLatestInput &in)
{
    JumpToLatestState out;
    const bool noCount = in.unreadSeen || in.dividerRow < 0 || in.unreadBelow < 1 || in.dividerRow >= in.rowCount;
    if (!noCount && in.offset > in.dividerFarEdge)
        out.count = in.unreadBelow;
    out.shown = in.offset > kJumpToLatestDistance || out.count >= 1;
    return out;
}

} // namespace orvane::chat
