#pragma once

// The text side of a hall turn before any media is fetched: the trigger as a
// snapshot and the sender's preamble picked from the room's loaded messages.
// Only the tail of the room that the preamble can reach (two minutes before
// the trigger, above what the bot has seen) is turned into snapshots.

#include "features/chat/api/chat_models.h"
#include "features/local_direct_bots/domain/hall_prompt.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane::localdirect {

struct HallTurnPlan {
    CanonicalMessageSnapshot trigger;
    QList<CanonicalMessageSnapshot> preamble;  // oldest first
    QList<chat::ChatMessage> preambleMessages; // the same messages as the room holds them
};

// roomMessages in conversation order; rows still sending or failed are left out.
HallTurnPlan planHallTurn(const QList<chat::ChatMessage> &roomMessages, const chat::ChatMessage &trigger,
                          const QString &botUserId, const QSet<QString> &botUserIds, const QStringList &allBotUserIds,
                          qint64 lastHallSeq);

} // namespace orvane::localdirect
