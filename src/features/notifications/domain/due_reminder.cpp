#include "features/notifications/domain/due_reminder.h"

#include "core/json/json_readers.h"

namespace orvane::notifications {

namespace {
std::optional<QString> lenientText(JsonObject o, std::string_view key)
{
    const JsonValue v = field(o, key);
    if (v.isNull() || !v.element().is_string())
        return std::nullopt;
    return jsonString(v, key);
}
} // namespace

QString ReminderItem::detailLine() const
{
    if (hasSourceSnapshot)
        return sourceSenderName.value_or(QString()) + QStringLiteral(" · ") +
               sourceConversationTitle.value_or(QString());
    if (notes && !notes->isEmpty())
        return *notes;
    return QStringLiteral("提醒时间到了");
}

ReminderItem ReminderItem::fromJson(JsonObject o)
{
    ReminderItem r;
    r.id = jsonString(field(o, "id"), "reminder.id");
    r.title = jsonString(field(o, "title"), "reminder.title");
    r.notes = jsonStringOrNull(field(o, "notes"), "reminder.notes");
    (void)jsonDateTime(field(o, "createdAt"), "reminder.createdAt");
    (void)jsonDateTime(field(o, "updatedAt"), "reminder.updatedAt");
    r.highPriority =
        lenientText(o, "priority").value_or(QString()).compare(QLatin1String("high"), Qt::CaseInsensitive) == 0;
    r.fromChatMessage = lenientText(o, "sourceType") == QStringLiteral("CHAT_MESSAGE");
    r.sourceConversationId = jsonStringOrNull(field(o, "sourceConversationId"), "reminder.sourceConversationId");
    r.sourceMessageId = jsonStringOrNull(field(o, "sourceMessageId"), "reminder.sourceMessageId");
    const JsonValue snapshot = field(o, "sourceSnapshot");
    if (!snapshot.isNull() && snapshot.element().is_object()) {
        const JsonObject s = jsonMap(snapshot, "reminder.sourceSnapshot");
        r.hasSourceSnapshot = true;
        r.sourceSenderName = lenientText(s, "senderName");
        r.sourceConversationTitle = lenientText(s, "conversationTitle");
    }
    return r;
}

} // namespace orvane::notifications
