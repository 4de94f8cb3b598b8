#pragma once

#include "features/shell/home_shell/home_tab.h"

#include <QString>
#include <QVariantMap>
#include <optional>

namespace orvane::shell {

// What the open routing does with the shell.
class OpenTarget {
public:
    virtual ~OpenTarget() = default;
    virtual void switchTab(HomeTab tab) = 0;
    // Opens a conversation in the messages tab's pane, at a message when given.
    virtual void openChat(const QString &conversationId, const std::optional<QString> &messageId) = 0;
    // Opens the reminders hub in the current tab's pane.
    virtual void openRemindersHub() = 0;
    // The space notifications' own routing; true when it handled the type.
    virtual bool routeNotification(const QString &type, const std::optional<QString> &orvaneId) = 0;
    virtual void setMessagesSegment(int segment) = 0;
    virtual void openTask(const QString &taskId, HomeTab tab) = 0;
};

// A payload value: text of at least one character, else none.
std::optional<QString> payloadText(const QVariantMap &payload, const QString &key);

// Routes one opened notification (a push open or a reminder tap); the
// first matching rule wins, and values of the wrong kind count as absent.
void routeOpen(const QVariantMap &payload, OpenTarget &target);

} // namespace orvane::shell
