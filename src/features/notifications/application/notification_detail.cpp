/*
 * Turns a notification into the plain values the detail sheet draws, and opens an announcement's
 * address through the media bridge, with each failure rethrown as one exception type.
 */
#include "features/notifications/application/notification_detail.h"

#include "core/errors/api_exception.h"
#include "core/media/media_bridge.h"
#include "core/media/media_bridge_exception.h"
#include "core/time/orvane_time.h"
#include "features/notifications/domain/notification_texts.h"

namespace orvane::notifications {

NotificationDetail NotificationDetail::from(const AppNotification &n, const std::optional<QString> &viewer,
                                            bool canNavigate)
{
    NotificationDetail d;
    const NotificationText text = n.describe(viewer);
    const NotificationVisual visual = notificationVisualForType(n.type);
    d.notificationId = n.id;
    d.iconLabel = iconLabelForNotificationType(n.type);
    d.timeText = OrvaneTime::precise(n.createdAt);
    d.title = text.title;
    d.body = text.body;
    // The cast goes through int because Tone takes its values from NotificationTone; a tone added
    // there needs an enumerator in Tone too.
    d.tone = NotificationDetail::Tone(int(visual.tone));
    d.icon = visual.icon;
    d.spaceName = payloadText(n.payloadObject(), "orvaneName").value_or(QString());
    const auto actor = n.actorDisplayName();
    // Kept apart from the name, so an actor with an empty name still differs from no actor.
    d.hasActor = actor.has_value();
    d.actorName = actor.value_or(QString());
    d.avatarPreset = n.avatarPreset().value_or(QString());
    // With an address but no label, the button reads "查看详情" and navigates stays false, even if
    // canNavigate is true.
    if (const auto url = n.announcementActionUrl()) {
        d.actionUrl = *url;
        d.hasAction = true;
        d.actionLabel = n.announcementActionLabel().value_or(QStringLiteral("查看详情"));
    } else if (canNavigate) {
        d.hasAction = true;
        d.navigates = true;
        d.actionLabel = QStringLiteral("前往查看");
    }
    return d;
}

// Both parameters are taken by value so that the coroutine frame keeps them alive while the bridge
// call is suspended.
QCoro::Task<> openNotificationLink(std::shared_ptr<MediaBridge> bridge, QString url)
{
    std::optional<QString> failure;
    try {
        co_await bridge->openUrl(url);
    } catch (const MediaBridgeException &e) {
        failure = e.message();
    } catch (...) {
        failure = QStringLiteral("无法打开链接");
    }
    // Tests for presence, not text: a bridge failure with an empty message still throws.
    if (failure)
        throw ApiException(QStringLiteral("OPEN_LINK_FAILED"), *failure);
}

} // namespace orvane::notifications
