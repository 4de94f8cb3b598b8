/*
 * Checks which shell calls routeOpen makes for a payload, and in which order, without building a
 * shell. A recording target stands in for the shell and turns the calls into short strings, which
 * are compared with the full list a case expects, so an extra, missing or swapped call fails it.
 * The one answer that flows back into the routing is the bool from routeNotification, which a case
 * sets beforehand to choose between stopping at the space route and going on to the later rules.
 */
#include "features/shell/home_shell/open_routing.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace orvane::shell {
namespace {

// Records what the routing asked of the shell, in order.
class RecordingTarget final : public OpenTarget {
public:
    QStringList calls;
    // The answer routeNotification gives. It must be set before routeOpen runs, since the routing
    // asks for it midway.
    bool handlesSpaceTypes = false;

    void switchTab(HomeTab tab) override { calls << QStringLiteral("tab:") + tabName(tab); }
    void openChat(const QString &conversationId, const std::optional<QString> &messageId) override
    {
        // An absent message id is written as a dash, so "chat:c2@-" differs from "chat:c2@", which
        // an empty but present id would give.
        calls << QStringLiteral("chat:%1@%2").arg(conversationId, messageId.value_or(QStringLiteral("-")));
    }
    void openRemindersHub() override { calls << QStringLiteral("reminders"); }
    bool routeNotification(const QString &type, const std::optional<QString> &orvaneId) override
    {
        // The call is recorded whatever the answer, so a declined route still shows up first in
        // the expected list.
        calls << QStringLiteral("route:%1/%2").arg(type, orvaneId.value_or(QStringLiteral("-")));
        return handlesSpaceTypes;
    }
    void setMessagesSegment(int segment) override { calls << QStringLiteral("segment:%1").arg(segment); }
    void openTask(const QString &taskId, HomeTab tab) override
    {
        calls << QStringLiteral("task:%1 in %2").arg(taskId, tabName(tab));
    }
};

// The cases pin precedence as well as results. A CHAT_MESSAGE with both c2 and t1 opens the chat
// and leaves the task alone, and FRIEND_ACCEPTED with t1 goes to segment 2. Values that are not
// strings count as absent: orvaneId 42 is recorded as a dash and taskId 3 falls through to the
// notifications. Chats and tasks switch the tab first, while the segment is set before the
// messages tab is shown.
TEST(OpenRouting, FirstMatchingRuleWins)
{
    struct Case {
        const char *what;
        QVariantMap payload;
        bool spaceRouteHandles;
        QStringList calls;
    } cases[] = {
        {"reminder with a conversation opens the chat at its message",
         {{"type", "REMINDER_DUE"}, {"reminderId", "r1"}, {"conversationId", "c1"}, {"messageId", "m9"}},
         false,
         {"tab:messages", "chat:c1@m9"}},
        {"reminder without a conversation opens the hub where the user is",
         {{"type", "REMINDER_DUE"}, {"reminderId", "r1"}},
         false,
         {"reminders"}},
        {"reminder whose conversation id is empty counts as none",
         {{"type", "REMINDER_DUE"}, {"conversationId", ""}},
         false,
         {"reminders"}},
        {"another type with a conversation ignores the message id",
         {{"type", "CHAT_MESSAGE"}, {"conversationId", "c2"}, {"messageId", "m1"}, {"taskId", "t1"}},
         false,
         {"tab:messages", "chat:c2@-"}},
        {"a space type the space routing handles stops there",
         {{"type", "ORVANE_JOIN_APPROVED"}, {"orvaneId", "o1"}, {"taskId", "t1"}},
         true,
         {"route:ORVANE_JOIN_APPROVED/o1"}},
        {"a rejected join routes on to the task",
         {{"type", "ORVANE_JOIN_REJECTED"}, {"orvaneId", "o1"}, {"taskId", "t7"}},
         false,
         {"route:ORVANE_JOIN_REJECTED/o1", "tab:tasks", "task:t7 in tasks"}},
        {"a rejected join without a task shows the notifications",
         {{"type", "ORVANE_JOIN_REJECTED"}, {"orvaneId", 42}},
         false,
         {"route:ORVANE_JOIN_REJECTED/-", "segment:1", "tab:messages"}},
        {"friend accepted with a task opens the friends segment, not the task",
         {{"type", "FRIEND_ACCEPTED"}, {"taskId", "t1"}},
         false,
         {"segment:2", "tab:messages"}},
        {"friend request", {{"type", "FRIEND_REQUEST"}}, false, {"segment:2", "tab:messages"}},
        {"a task push opens the task in the tasks tab",
         {{"type", "TASK_ASSIGNED"}, {"taskId", "t3"}},
         false,
         {"tab:tasks", "task:t3 in tasks"}},
        {"a task id of the wrong kind counts as absent",
         {{"type", "TASK_ASSIGNED"}, {"taskId", 3}},
         false,
         {"segment:1", "tab:messages"}},
        {"no type at all", {}, false, {"segment:1", "tab:messages"}},
        {"a type of the wrong kind is no reminder",
         {{"type", QVariantList{"REMINDER_DUE"}}, {"conversationId", "c5"}},
         false,
         {"tab:messages", "chat:c5@-"}},
    };
    // A fresh target per case keeps one case's calls out of the next one's list.
    for (const Case &c : cases) {
        RecordingTarget target;
        target.handlesSpaceTypes = c.spaceRouteHandles;
        routeOpen(c.payload, target);
        EXPECT_EQ(target.calls, c.calls) << c.what;
    }
}

} // namespace
} // namespace orvane::shell
