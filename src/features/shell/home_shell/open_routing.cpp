/*
 * Turns a notification's payload into calls on an OpenTarget. routeOpen reads each field through
 * payloadText, so absent, non-string and empty values all let a rule be passed over. Rules are
 * tried from reminders down to a fallback, and a rule that applies returns at once; only a space
 * type the target declines falls through to those below.
 */
#include "features/shell/home_shell/open_routing.h"

namespace orvane::shell {

std::optional<QString> payloadText(const QVariantMap &payload, const QString &key)
{
    const auto it = payload.constFind(key);
    // The stored type must be a string exactly: a number 42 would convert to "42" through
    // toString, but here it counts as absent.
    if (it == payload.constEnd() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    QString text = it->toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void routeOpen(const QVariantMap &payload, OpenTarget &target)
{
    const std::optional<QString> type = payloadText(payload, QStringLiteral("type"));
    const std::optional<QString> conversationId = payloadText(payload, QStringLiteral("conversationId"));
    if (type == QStringLiteral("REMINDER_DUE")) {
        if (conversationId) {
            target.switchTab(HomeTab::messages);
            target.openChat(*conversationId, payloadText(payload, QStringLiteral("messageId")));
        } else {
            target.openRemindersHub();
        }
        return;
    }
    if (conversationId) {
        target.switchTab(HomeTab::messages);
        target.openChat(*conversationId, std::nullopt);
        return;
    }
    if (type && type->startsWith(QStringLiteral("ORVANE_"))) {
        if (target.routeNotification(*type, payloadText(payload, QStringLiteral("orvaneId"))))
            return;
    }
    if (type == QStringLiteral("FRIEND_REQUEST") || type == QStringLiteral("FRIEND_ACCEPTED")) {
        target.setMessagesSegment(2);
        target.switchTab(HomeTab::messages);
        return;
    }
    if (const auto taskId = payloadText(payload, QStringLiteral("taskId"))) {
        target.switchTab(HomeTab::tasks);
        target.openTask(*taskId, HomeTab::tasks);
        return;
    }
    // An empty payload ends here, on segment 1 of the messages tab.
    target.setMessagesSegment(1);
    target.switchTab(HomeTab::messages);
}

} // namespace orvane::shell
