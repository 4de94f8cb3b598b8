/*
 * Answers other features' questions about who is online by passing them to the presence
 * controller.
 */
#include "features/presence/api/presence_face.h"

#include "features/presence/application/presence_controller.h"

namespace orvane::presence {

QSet<QString> watchOnlineUsers(const Ref &ref, const QStringList &userIds)
{
    (void)ref.watch(presenceProvider);
    // Users without an entry are left out just like offline ones.
    QSet<QString> online;
    PresenceController *controller = ref.notifier(presenceProvider);
    if (!controller)
        return online;
    for (const QString &id : userIds) {
        const std::optional<UserPresence> entry = controller->entry(id);
        if (entry && entry->online)
            online.insert(id);
    }
    return online;
}

void ensurePresence(const Ref &ref, const QStringList &userIds)
{
    if (userIds.isEmpty())
        return;
    // Takes the notifier without watching, so asking does not make the caller run again on
    // changes.
    if (PresenceController *controller = ref.notifier(presenceProvider))
        controller->ensure(userIds);
}

} // namespace orvane::presence
