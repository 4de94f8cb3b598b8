/*
 * Holds the navigation bar's geometry, badge, tooltip and state rules as plain functions, with
 * NavRules adding the spring curve and haptics. The geometry builds up in steps: slotWidth shares
 * out the bar, slotCentre places an index in it, and pillRect combines a centre with a base width
 * and the stretch from pillStretch.
 */
#include "features/shell/widgets/v2_shell/nav_rules.h"

#include "shared/design/motion/haptics.h"
#include "shared/design/motion/spring_curve.h"
#include "shared/widgets/form/form_rules.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane::navrules {

double slotWidth(double barWidth, int count)
{
    if (count < 1)
        return 0;
    return std::max(0.0, (barWidth - crestGap) / count);
}

double pillBaseWidth(double slot)
{
    return std::max(0.0, std::min(pillBaseMax, slot - 8));
}

double slotCentre(int index, double slot, int count)
{
    if (count < 1)
        return 0;
    const int c = std::clamp(index, 0, count - 1);
    const int half = count / 2;
    // The gap sits before the second half of the slots. With 4 slots of 80, index 1 is centred at
    // 120 and index 2 at 200 plus crestGap.
    return slot * (c + 0.5) + (c >= half ? crestGap : 0);
}

double pillStretch(double from, double to, double t)
{
    const double clamped = std::clamp(t, 0.0, 1.0);
    // The sine makes the stretch 0 at both ends and greatest at t 0.5: a move of 100 then gives
    // 16, or maxStretch if that is less.
    return std::min(std::abs(to - from) * 0.16, maxStretch) * std::sin(std::numbers::pi * clamped);
}

QRectF pillRect(double centre, double base, double stretch, double barWidth)
{
    const double width = base + stretch;
    const double height = pillHeight - 0.04 * stretch;
    // The inner max keeps the upper bound from falling below 4 when the pill is too wide for the
    // bar, as std::clamp needs ordered bounds.
    const double left = std::clamp(centre - width / 2, 4.0, std::max(4.0, barWidth - 4 - width));
    // The height lost to stretching is split between top and bottom, so the pill's vertical centre
    // stays put.
    return {left, (pillHeight - height) / 2 + 8, width, height};
}

QRectF entryBadgeRect(const QRectF &glyph, double badgeWidth, double badgeHeight)
{
    return {glyph.right() + 11 - badgeWidth, glyph.top() - 7, badgeWidth, badgeHeight};
}

QString badgeText(int count, int maxShown)
{
    return formrules::badgeLabel(count, maxShown);
}

int messagesBadge(int unreadNotifications, int chatMessages, int friendRequests)
{
    // Each count is floored at 0 by itself, so a negative one cannot reduce the others.
    return std::max(0, unreadNotifications) + std::max(0, chatMessages) + std::max(0, friendRequests);
}

QString publishTooltip(bool offline)
{
    return offline ? QStringLiteral("离线中，暂不可发布") : QStringLiteral("发布任务");
}

QString localHostTooltip(bool connected, int runningBots)
{
    if (!connected)
        return QStringLiteral("本机引擎控制台");
    return QStringLiteral("本机引擎已在线 · 运行中 %1 只 Bot").arg(std::max(0, runningBots));
}

double publishOpacity(bool offline)
{
    return offline ? 0.45 : 1.0;
}

bool hostConnected(bool online, bool hostSaysConnected)
{
    return online && hostSaysConnected;
}

int runningBotCount(bool connected, int activeBotCount)
{
    return connected ? std::max(0, activeBotCount) : 0;
}

} // namespace orvane::navrules

namespace orvane::shell {

double NavRules::spring(double t) const
{
    // Built on the first call and shared by later ones.
    static const SpringCurve curve{{1.0, 520.0, 36.0}, 0.28};
    return curve.transform(std::clamp(t, 0.0, 1.0));
}

} // namespace orvane::shell

namespace orvane::shell {

void NavRules::mediumImpact() const
{
    Haptics::play(Haptics::Kind::mediumImpact);
}

void NavRules::selectionClick() const
{
    Haptics::play(Haptics::Kind::selectionClick);
}

} // namespace orvane::shell
