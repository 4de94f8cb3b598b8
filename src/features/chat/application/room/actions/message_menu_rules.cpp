/*
 * Decides from a message, its conversation and the reader's id what a long press opens and which
 * entries it lists, and words the texts for reminders and refused actions. messageMenuKind first
 * sorts rows into sheet, menu or nothing; messageMenuEntries then asks the ownership, role,
 * forward and recall predicates and copies the chosen entries out of one static table. Apart from
 * that table no state survives a call: the time and the user id come in as arguments. The failure
 * helpers swap an exception's message and keep its code, so callers can still branch on it.
 */
#include "features/chat/application/room/actions/message_menu_rules.h"

#include "core/text/first_grapheme.h"

#include <array>
#include <boost/json.hpp>

namespace orvane::chat {
namespace {

// Plain C strings let kEntries be constexpr; entryTable turns them into the QStrings that the menu
// hands out.
struct EntryDef {
    MessageMenuKey key;
    const char *value;
    const char *label;
    const char *icon;
    bool destructive;
};

// The menu's entries in the order shown.
constexpr std::array<EntryDef, 11> kEntries{{
    {MessageMenuKey::copy, "copy", "复制", "content_copy", false},
    {MessageMenuKey::forward, "forward", "转发", "forward", false},
    {MessageMenuKey::remind, "remind", "提醒", "alarm_add", false},
    {MessageMenuKey::task, "task", "打开任务", "north_east", false},
    {MessageMenuKey::pin, "pin", "置顶", "push_pin_outlined", false},
    {MessageMenuKey::unpin, "unpin", "取消置顶", "push_pin", false},
    {MessageMenuKey::multiSelect, "multiSelect", "多选", "checklist", false},
    {MessageMenuKey::report, "report", "举报", "flag_outlined", false},
    {MessageMenuKey::mute, "mute", "禁言", "voice_over_off", false},
    {MessageMenuKey::recall, "recall", "撤回", "undo", true},
    {MessageMenuKey::hide, "hide", "删除", "delete_outline", true},
}};

// The entries as strings, made once; copies share them.
const std::array<MessageMenuEntry, 11> &entryTable()
{
    // Built on first use and only read afterwards; the language makes the initialisation of a
    // local static thread-safe.
    static const std::array<MessageMenuEntry, 11> table = [] {
        std::array<MessageMenuEntry, 11> out;
        for (size_t i = 0; i < kEntries.size(); ++i) {
            const EntryDef &d = kEntries[i];
            out[i] = {d.key, QString::fromUtf8(d.value), QString::fromUtf8(d.label), QString::fromUtf8(d.icon),
                      d.destructive};
        }
        return out;
    }();
    return table;
}

// Uses the enum value as the array index, so kEntries must list the keys exactly in the order
// MessageMenuKey declares them: recall is 9 and sits in slot 9. A key added to the enum without a
// row at the same place would yield another entry or read past the end.
const MessageMenuEntry &entryOf(MessageMenuKey key)
{
    return entryTable()[size_t(key)];
}

// Rebuilds the exception with a new message. The details come as a pointer that may be null, so
// the object is copied and the new exception owns its own.
ApiException withMessage(const ApiException &error, QString message)
{
    std::optional<boost::json::object> details;
    if (const boost::json::object *d = error.details())
        details = *d;
    return ApiException(error.code(), std::move(message), error.httpStatus(), error.requestId(), std::move(details),
                        error.isNetwork());
}

// A missing sender and an empty display name both end in the generic word for a member, so texts
// built from it always name someone.
QString senderNameOf(const ChatMessage &message)
{
    if (message.sender && !message.sender->displayName.isEmpty())
        return message.sender->displayName;
    return QStringLiteral("成员");
}

} // namespace

MessageMenuKind messageMenuKind(const ChatMessage &message)
{
    // Tested before the other states, so a failed row gets its retry sheet even when one of the
    // conditions below holds too.
    if (message.failed)
        return MessageMenuKind::failedSheet;
    if (message.kind == ChatMessageKind::system || message.recalled || message.isPending())
        return MessageMenuKind::none;
    return MessageMenuKind::menu;
}

// An unset or empty user id owns nothing; without the empty check a sender with an empty id would
// match an empty reader.
bool isOwnMessage(const ChatMessage &message, const std::optional<QString> &me)
{
    return me && !me->isEmpty() && message.sender && message.sender->id == *me;
}

std::optional<QString> senderCardTarget(const ChatMessage &message, bool multiSelect, const std::optional<QString> &me)
{
    if (multiSelect || !message.sender || message.sender->id.isEmpty() || isOwnMessage(message, me))
        return std::nullopt;
    return message.sender->id;
}

// A hall whose orvane record is absent has no managers, so the role is read only after that check.
bool isHallManager(const Conversation &conversation)
{
    return conversation.isHall() && conversation.orvane &&
           (conversation.orvane->myRole == OrvaneRole::owner || conversation.orvane->myRole == OrvaneRole::admin);
}

bool canRecall(const Conversation &conversation, const ChatMessage &message, const std::optional<QString> &me,
               Instant now)
{
    // The state comes before the role: not even a hall's owner can recall a system, recalled or
    // pending message.
    if (message.kind == ChatMessageKind::system || message.recalled || message.isPending())
        return false;
    if (isHallManager(conversation))
        return true;
    if (!isOwnMessage(message, me))
        return false;
    // The bound is strict: an age of 119,999,999 µs may still be recalled, 120,000,000 µs no
    // longer.
    return (now - message.createdAt).count() < kRecallWindowUs;
}

bool canForward(const ChatMessage &message)
{
    if (message.kind == ChatMessageKind::system || message.recalled || message.isPending() || message.failed)
        return false;
    switch (message.kind) {
    case ChatMessageKind::text:
    case ChatMessageKind::taskCard:
    case ChatMessageKind::sticker:
        return true;
    case ChatMessageKind::image:
    case ChatMessageKind::file:
    case ChatMessageKind::voice:
        // These kinds are forwarded through their attachment, so a message that lost the record is
        // refused. Kinds not named here fall to the default and are refused as well.
        return message.attachment.has_value();
    default:
        return false;
    }
}

bool isSelectable(const ChatMessage &message)
{
    return message.kind != ChatMessageKind::system && !message.recalled && !message.isPending();
}

// The order of the statements sets the order shown, so it has to be kept in step with kEntries. An
// admin who may pin, opening another member's unpinned text in a hall, gets copy, forward, remind,
// pin, multiSelect, report, mute, recall and hide.
QList<MessageMenuEntry> messageMenuEntries(const MessageMenuInput &input)
{
    QList<MessageMenuEntry> out;
    // A null pointer gives an empty list, as does a failed, system, recalled or pending row;
    // everything below can rely on an ordinary sent message.
    if (!input.conversation || !input.message || messageMenuKind(*input.message) != MessageMenuKind::menu)
        return out;
    out.reserve(kEntries.size());
    const Conversation &c = *input.conversation;
    const ChatMessage &m = *input.message;
    // A message without a sender counts as nobody's, which keeps report and mute away from it.
    // With no known reader, each message that has a sender counts as someone else's.
    const bool othersMessage = m.sender && !isOwnMessage(m, input.me);
    if (m.kind == ChatMessageKind::text)
        out << entryOf(MessageMenuKey::copy);
    if (canForward(m))
        out << entryOf(MessageMenuKey::forward);
    out << entryOf(MessageMenuKey::remind);
    if (m.kind == ChatMessageKind::taskCard && m.taskCard())
        out << entryOf(MessageMenuKey::task);
    if (c.isHall() && c.canPin)
        out << entryOf(input.pinned ? MessageMenuKey::unpin : MessageMenuKey::pin);
    out << entryOf(MessageMenuKey::multiSelect);
    if (othersMessage)
        out << entryOf(MessageMenuKey::report);
    if (isHallManager(c) && othersMessage)
        out << entryOf(MessageMenuKey::mute);
    if (canRecall(c, m, input.me, input.now))
        out << entryOf(MessageMenuKey::recall);
    out << entryOf(MessageMenuKey::hide);
    return out;
}

// Looks only at the reader and the kind, not at the states messageMenuKind tests: a recalled text
// passes here although it has no menu.
bool showsReactionBar(const ChatMessage &message, const std::optional<QString> &me)
{
    return me && !me->isEmpty() && message.kind != ChatMessageKind::unknown;
}

QString messageMenuValue(MessageMenuKey key)
{
    return entryOf(key).value;
}

// The inverse of messageMenuValue. The comparison is exact and case-sensitive, and an unknown
// string gives none instead of a default entry.
std::optional<MessageMenuKey> parseMessageMenuValue(const QString &value)
{
    for (const EntryDef &d : kEntries) {
        if (value == QLatin1String(d.value))
            return d.key;
    }
    return std::nullopt;
}

QList<FailedRowEntry> failedRowEntries()
{
    return {{QStringLiteral("retry"), QStringLiteral("重新发送"), QStringLiteral("refresh"), false},
            {QStringLiteral("discard"), QStringLiteral("删除"), QStringLiteral("delete_outline"), true}};
}

// The labels are written by hand and must agree with the minutes: 1440 is 24 × 60 and 10080 is 7 ×
// 1440.
QList<MuteDuration> muteDurations()
{
    return {{10, QStringLiteral("10 分钟")},
            {60, QStringLiteral("1 小时")},
            {1440, QStringLiteral("1 天")},
            {10080, QStringLiteral("7 天")}};
}

QString muteSheetTitle(const ChatMessage &message)
{
    return QStringLiteral("禁言 ") + (message.sender ? message.sender->displayName : QString());
}

QString reminderSenderName(const ChatMessage &message)
{
    return senderNameOf(message);
}

QString reminderTitle(const ChatMessage &message)
{
    const QString from = QStringLiteral(" 来自 ") + senderNameOf(message);
    QString title;
    switch (message.kind) {
    case ChatMessageKind::text:
        title = message.text().trimmed();
        break;
    case ChatMessageKind::image:
        title = QStringLiteral("[图片]") + from;
        break;
    case ChatMessageKind::file:
        title = message.attachment ? QStringLiteral("[文件] ") + message.attachment->fileName
                                   : QStringLiteral("[文件]") + from;
        break;
    case ChatMessageKind::voice:
        title = QStringLiteral("[语音消息]") + from;
        break;
    case ChatMessageKind::sticker:
        title = QStringLiteral("[表情]") + from;
        break;
    case ChatMessageKind::taskCard:
        if (const auto card = message.taskCard())
            title = QStringLiteral("[任务] ") + card->title;
        else
            title = QStringLiteral("[任务卡片]");
        break;
    default:
        title = QStringLiteral("[消息]") + from;
        break;
    }
    // Only a text message can arrive here empty, when it held nothing but whitespace; the other
    // branches start from a fixed label.
    if (title.isEmpty())
        title = QStringLiteral("[消息]") + from;
    bool cut = false;
    // The limit counts graphemes, not UTF-16 units. A text of 100 becomes its first 80 plus the
    // ellipsis, while one of exactly 80 stays whole.
    const QString head = firstGraphemes(title, 80, &cut);
    return cut ? head + QStringLiteral("…") : title;
}

bool isMessageNotFound(const QString &code)
{
    return code == QLatin1String("CHAT_MESSAGE_NOT_FOUND") || code == QLatin1String("MESSAGE_NOT_FOUND");
}

// Codes it does not know come back unchanged, with the message they arrived with.
ApiException forwardFailure(const ApiException &error)
{
    if (error.code() == QLatin1String("CHAT_MUTED"))
        return withMessage(error, QStringLiteral("你在目标会话里被禁言，暂时不能转发。"));
    if (error.code() == QLatin1String("CHAT_NOT_FRIENDS"))
        return withMessage(error, QStringLiteral("你们已不是好友，不能发到这个私聊。"));
    if (isMessageNotFound(error.code()))
        return withMessage(error, QStringLiteral("源消息已不存在，可能已被撤回或删除。"));
    return error;
}

ApiException pinFailure(const ApiException &error)
{
    if (error.code() == QLatin1String("CHAT_PIN_FORBIDDEN"))
        return withMessage(error, QStringLiteral("没有权限置顶消息。"));
    if (error.code() == QLatin1String("CHAT_PIN_LIMIT_REACHED"))
        return withMessage(error, QStringLiteral("每个会话最多置顶 10 条消息，请先取消一条。"));
    if (isMessageNotFound(error.code()))
        return withMessage(error, QStringLiteral("这条消息已不存在，可能已撤回或删除。"));
    return error;
}

// Search hits carry the other spelling of the code, and isMessageNotFound accepts both. Reply and
// initial jumps share the text after the switch.
ApiException jumpNotFound(JumpFlow flow)
{
    switch (flow) {
    case JumpFlow::pin:
        return ApiException(QStringLiteral("CHAT_MESSAGE_NOT_FOUND"), QStringLiteral("这条置顶消息已撤回或删除。"));
    case JumpFlow::searchHit:
        return ApiException(QStringLiteral("MESSAGE_NOT_FOUND"),
                            QStringLiteral("这条消息已不存在，可能已被撤回或删除。"));
    case JumpFlow::reply:
    case JumpFlow::initial:
        break;
    }
    return ApiException(QStringLiteral("CHAT_MESSAGE_NOT_FOUND"), QStringLiteral("原消息已撤回或删除，无法跳转。"));
}

ApiException jumpLoadFailed()
{
    return ApiException(QStringLiteral("CHAT_HISTORY_LOAD_FAILED"), QString::fromUtf8(kJumpLoadFailedText));
}

ApiException noOrvaneFailure()
{
    return ApiException(QStringLiteral("NO_ORVANE"), QStringLiteral("先选择一个岚驿，才能引用它的任务。"));
}

} // namespace orvane::chat
