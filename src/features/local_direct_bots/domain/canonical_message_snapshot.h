#pragma once

// A hall message as the hall prompt sees it: the chat message flattened into
// a CanonicalMessageSnapshot, with bots told apart from people by the
// sender's account type or by the space's bot user ids.

#include "features/chat/api/chat_models.h"
#include "features/local_direct_bots/domain/hall_prompt.h"

#include <QSet>
#include <QString>

namespace orvane::localdirect {

// Never fails.
CanonicalMessageSnapshot toCanonicalMessageSnapshot(const chat::ChatMessage &message, const QSet<QString> &botUserIds);

} // namespace orvane::localdirect
