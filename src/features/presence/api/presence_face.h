#pragma once

// Who is online, as other features read it without the presence controller
// itself.

#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane {
class Ref;
}

namespace orvane::presence {

// Those of `userIds` whose presence is known and online. Watches presence:
// the calling build runs again after every change of it.
QSet<QString> watchOnlineUsers(const Ref &ref, const QStringList &userIds);

// Asks for a recent presence of each id; the answers reach the watchers above.
void ensurePresence(const Ref &ref, const QStringList &userIds);

} // namespace orvane::presence
