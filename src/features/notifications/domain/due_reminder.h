#pragma once

// The part of a reminder that the due-reminder banner shows and acts on, read
// from the reminder object of a "reminder.due" event.

#include "core/json/json_fwd.h"

#include <QString>
#include <optional>

namespace orvane::notifications {

struct ReminderItem {
    QString id;
    QString title;
    std::optional<QString> notes;
    bool highPriority = false;
    bool fromChatMessage = false;
    std::optional<QString> sourceConversationId;
    std::optional<QString> sourceMessageId;
    // From the source snapshot, when the reminder carries one.
    std::optional<QString> sourceSenderName;
    std::optional<QString> sourceConversationTitle;
    bool hasSourceSnapshot = false;

    // The banner's second line.
    QString detailLine() const;

    // Paths "reminder.<key>"; id, title, createdAt and updatedAt are required.
    static ReminderItem fromJson(JsonObject object);
};

} // namespace orvane::notifications
