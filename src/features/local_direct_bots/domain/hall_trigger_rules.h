#pragma once

// Whether a hall message or a sticker reaction addresses an on-device bot,
// and which of the sender's just-preceding messages go with the trigger.
// Only the device of the member who wrote the message (or reacted) runs a
// bot for it, so every rule requires that member to be this device's user.

#include "core/time/iso8601.h"
#include "features/local_direct_bots/domain/hall_prompt.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::localdirect {

struct CanonicalBotIdentityContext {
    QString botUserId;
    QString botName;
    QString orvaneId;
    QString conversationId;
    int humanMemberCount = 0;
    int botCount = 0;
    std::optional<QString> defaultBotUserId;
    QStringList allBotUserIds;
    QString currentUserId;
};

struct CanonicalMessageTriggerDecision {
    bool triggered = false;
    // "explicit_mention", "reply_to_bot", "text_mention_name",
    // "solo_single_bot" or "solo_default_bot"; only when triggered.
    std::optional<QString> reason;
    bool operator==(const CanonicalMessageTriggerDecision &) const = default;
};

struct CanonicalReactionTriggerDecision {
    bool triggered = false;
    QStringList addedSymbols;
    bool operator==(const CanonicalReactionTriggerDecision &) const = default;
};

Instant currentInstant();

// Older than ten minutes before `now`, empty, or not a time.
bool isStaleCanonicalTimestamp(const QString &iso, Instant now = currentInstant());

// "@" + the name, followed by the end, white space or a closing punctuation mark.
bool textExplicitlyMentionsBotName(const QString &text, const QString &botName);

CanonicalMessageTriggerDecision evaluateCanonicalMessageTrigger(const QString &conversationId,
                                                                const CanonicalBotIdentityContext &context,
                                                                const CanonicalMessageSnapshot &message,
                                                                const QString &orvaneId,
                                                                Instant now = currentInstant());

// countsBefore: users per reaction symbol on the target before the reaction.
CanonicalReactionTriggerDecision
evaluateCanonicalReactionTrigger(const QString &actorKind, const QString &actorId, const QString &conversationId,
                                 const CanonicalBotIdentityContext &context, const CanonicalMessageSnapshot &target,
                                 const QMap<QString, int> &countsBefore, const QString &orvaneId);

// Up to three messages of the trigger's sender from the two minutes before
// it that the bot has not seen yet, oldest first. history is in conversation
// order, oldest first.
QList<CanonicalMessageSnapshot> selectSenderRecentPreamble(const QStringList &allBotUserIds, const QString &botUserId,
                                                           qint64 lastHallSeq,
                                                           const QList<CanonicalMessageSnapshot> &history,
                                                           const CanonicalMessageSnapshot &trigger);

} // namespace orvane::localdirect
