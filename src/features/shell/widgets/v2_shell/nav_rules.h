#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::navrules {

inline constexpr double crestGap = 72;
inline constexpr double barHeight = 66;
inline constexpr double maxBarWidth = 460;
inline constexpr double pillBaseMax = 56;
inline constexpr double pillHeight = 32;
inline constexpr double maxStretch = 18;

// The width of one bottom-bar slot on a bar W wide with n entries.
double slotWidth(double barWidth, int count);
// The pill's width at rest.
double pillBaseWidth(double slot);
// The centre of entry `index` (clamped to the entries): slots after the
// first half sit beyond the crest's gap.
double slotCentre(int index, double slot, int count);
// How much the pill widens at progress t of a move from `from` to `to`.
double pillStretch(double from, double to, double t);
// The pill at a shown centre with a stretch: its rectangle within the bar,
// never closer than 4 px to either end.
QRectF pillRect(double centre, double base, double stretch, double barWidth);

// The bottom entry's badge: its top 7 px above the glyph's top edge and its
// right edge 11 px right of the glyph's right edge, whatever its width.
QRectF entryBadgeRect(const QRectF &glyph, double badgeWidth, double badgeHeight);

// The badge's text: none below 1, the count up to `maxShown`, else "9+".
QString badgeText(int count, int maxShown = 9);
// The 信笺 tab's count: unread notifications, unread chat messages and
// friend requests; a source without a value counts 0.
int messagesBadge(int unreadNotifications, int chatMessages, int friendRequests);

QString publishTooltip(bool offline);
QString localHostTooltip(bool connected, int runningBots);
double publishOpacity(bool offline);
// The host counts as connected only while the app is online.
bool hostConnected(bool online, bool hostSaysConnected);
int runningBotCount(bool connected, int activeBotCount);

} // namespace orvane::navrules

namespace orvane::shell {

// The bars' rules as QML reads them: NavRules.slotWidth(width, 4).
class NavRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit NavRules(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE double slotWidth(double barWidth, int count) const { return navrules::slotWidth(barWidth, count); }
    Q_INVOKABLE double pillBaseWidth(double slot) const { return navrules::pillBaseWidth(slot); }
    Q_INVOKABLE double slotCentre(int index, double slot, int count) const
    {
        return navrules::slotCentre(index, slot, count);
    }
    Q_INVOKABLE double pillStretch(double from, double to, double t) const
    {
        return navrules::pillStretch(from, to, t);
    }
    Q_INVOKABLE QRectF pillRect(double centre, double base, double stretch, double barWidth) const
    {
        return navrules::pillRect(centre, base, stretch, barWidth);
    }
    // The bottom bar's spring (mass 1, stiffness 520, damping 36 over 0.28 s).
    Q_INVOKABLE double spring(double t) const;
    Q_INVOKABLE QRectF entryBadgeRect(const QRectF &glyph, double badgeWidth, double badgeHeight) const
    {
        return navrules::entryBadgeRect(glyph, badgeWidth, badgeHeight);
    }
    Q_INVOKABLE QString badgeText(int count, int maxShown) const { return navrules::badgeText(count, maxShown); }
    Q_INVOKABLE QString publishTooltip(bool offline) const { return navrules::publishTooltip(offline); }
    Q_INVOKABLE QString localHostTooltip(bool connected, int runningBots) const
    {
        return navrules::localHostTooltip(connected, runningBots);
    }
    Q_INVOKABLE double publishOpacity(bool offline) const { return navrules::publishOpacity(offline); }
    Q_INVOKABLE void mediumImpact() const;
    Q_INVOKABLE void selectionClick() const;
};

} // namespace orvane::shell
