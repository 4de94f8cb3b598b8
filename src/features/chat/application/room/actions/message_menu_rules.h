#pragma once

// What the message menu offers for one message, what the failed-row sheet
// offers, who may recall, what can be forwarded, and the texts the room shows
// when a forward, a pin or a jump is refused. Pure functions over records.

#include "core/errors/api_exception.h"
#include "core/time/iso8601.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"

#include <QList>
#include <QString>
#include <optional>

namespace orvane::chat {

enum class MessageMenuKey { copy, forward, remind, task, pin, unpin, multiSelect, report, mute, recall, hide };

struct MessageMenuEntry {
    MessageMenuKey key = MessageMenuKey::copy;
    QString value; // "copy", "forward", … as the menu closes with it
    QString label;
    QString icon;
    bool destructive = false;
    friend bool operator==(const MessageMenuEntry &, const MessageMenuEntry &) = default;
};

// What the menu is opened on.
struct MessageMenuInput {
    const Conversation *conversation = nullptr;
    const ChatMessage *message = nullptr;
    std::optional<QString> me; // the signed-in user's id
    bool pinned = false;       // the message is among the room's pins
    Instant now{};
};

// What a long press on a row opens.
enum class MessageMenuKind { none, failedSheet, menu };
MessageMenuKind messageMenuKind(const ChatMessage &message);

// The entries in the order shown; empty for rows without a menu.
QList<MessageMenuEntry> messageMenuEntries(const MessageMenuInput &input);
// The quick-reaction bar is shown above the menu.
bool showsReactionBar(const ChatMessage &message, const std::optional<QString> &me);

QString messageMenuValue(MessageMenuKey key);
std::optional<MessageMenuKey> parseMessageMenuValue(const QString &value);

// Recall: owners and admins of a hall at any age, else the sender within 120 s.
inline constexpr qint64 kRecallWindowUs = 120'000'000;
bool canRecall(const Conversation &conversation, const ChatMessage &message, const std::optional<QString> &me,
               Instant now);
bool canForward(const ChatMessage &message);
// Not a system message, not recalled, not a pending (or failed) row.
bool isSelectable(const ChatMessage &message);
bool isOwnMessage(const ChatMessage &message, const std::optional<QString> &me);
bool isHallManager(const Conversation &conversation);
// Whose card a tap on a row's avatar opens: nobody's while selecting, for a
// message without a sender or for one of mine.
std::optional<QString> senderCardTarget(const ChatMessage &message, bool multiSelect, const std::optional<QString> &me);

// The failed-row sheet.
inline constexpr auto kFailedSheetTitle = "这条消息没有发出去";
inline constexpr auto kDiscardedNote = "已删除这条未发出的消息";
struct FailedRowEntry {
    QString value; // "retry" or "discard"
    QString label;
    QString icon;
    bool destructive = false;
};
QList<FailedRowEntry> failedRowEntries();

// The member-mute sheet: minutes and labels.
struct MuteDuration {
    int minutes = 0;
    QString label;
};
QList<MuteDuration> muteDurations();
QString muteSheetTitle(const ChatMessage &message);
inline constexpr auto kMuteSheetMessage = "禁言期间 TA 不能在大厅发言，到期自动解除。";

// The reminder title a message starts the quick reminder with.
QString reminderTitle(const ChatMessage &message);
QString reminderSenderName(const ChatMessage &message);

// The exceptions to show: the code, status, request id, details and network
// flag stay, only the message changes for the codes each one knows.
ApiException forwardFailure(const ApiException &error);
ApiException pinFailure(const ApiException &error);

// A message the room looked for and did not find, per flow.
enum class JumpFlow { reply, initial, pin, searchHit };
ApiException jumpNotFound(JumpFlow flow);
// A page of older history that failed to load while looking.
ApiException jumpLoadFailed();
inline constexpr auto kJumpLoadFailedText = "加载失败，请检查网络后重试";
// The task-card quote without any space.
ApiException noOrvaneFailure();

// Either spelling of the service's "message not found".
bool isMessageNotFound(const QString &code);

} // namespace orvane::chat
