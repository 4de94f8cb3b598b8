#pragma once

// Two app-wide values of chat that live outside the provider container for
// the whole run of the app:
//
//   activeConversationId()   the conversation whose room is open (none at first);
//                            the room sets it when it opens and clears it when it
//                            closes while it still holds its id
//   mutedConversationIds()   the muted conversations; a new set after each load
//                            of the conversation list, and the room's mute switch
//
// Both tell their listeners about every change. They are not per user: the
// next list load after a change of user overwrites the muted set.

#include "core/providers/observable.h"

#include <QSet>
#include <QString>
#include <optional>

namespace orvane::chat {

Observable<std::optional<QString>> &activeConversationId();
Observable<QSet<QString>> &mutedConversationIds();

// Clears the active id only while it is still `conversationId` (another room
// may have taken over).
void releaseActiveConversation(const QString &conversationId);

} // namespace orvane::chat
