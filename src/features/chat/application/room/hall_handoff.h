#pragma once

// Which new hall messages the open room hands to the on-device bots' runner.
// The first room state only records what is there; later states hand over
// each confirmed message of the signed-in user created after the page opened
// (less five seconds), once per page. Only messages this device sent itself
// (the confirmed echo of its own pending row) are handed over: the user's
// other devices run the bots for what they send.

#include "core/time/iso8601.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/application/room_rows.h"

#include <QList>
#include <QSet>
#include <QString>

namespace orvane::chat {

struct HallHandOffState {
    bool primed = false;
    QSet<QString> seenIds;
    Instant openedAt{};
};

struct HallHandOff {
    bool hydrateMetrics = false; // the first state was just recorded
    QList<ChatMessage> messages; // to hand over, in room order
};

// isHall: a hall with a space id; anything else is neither handed over nor
// recorded. sendingCaptionedImages: the images of a send with text are on
// their way (their caption row is handed over instead).
HallHandOff selectHallHandOff(HallHandOffState &state, bool isHall, RowsView roomMessages, const QString &myUserId,
                              bool sendingCaptionedImages);

} // namespace orvane::chat
