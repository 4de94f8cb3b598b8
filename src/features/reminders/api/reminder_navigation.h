#pragma once

// Where the reminders pages hand over what they cannot open themselves: the
// chat message a reminder was made from. The home shell listens and opens
// the room at that message.

#include "core/providers/provider.h"

#include <QObject>
#include <QString>

namespace orvane::reminders {

class ReminderNavigation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Asks for the room of `conversationId` positioned at `messageId`;
    // nothing when either is empty.
    void openSourceMessage(const QString &conversationId, const QString &messageId)
    {
        if (!conversationId.isEmpty() && !messageId.isEmpty())
            emit sourceMessageRequested(conversationId, messageId);
    }

signals:
    void sourceMessageRequested(const QString &conversationId, const QString &messageId);
};

extern const Provider<ReminderNavigation> reminderNavigationProvider;

} // namespace orvane::reminders
