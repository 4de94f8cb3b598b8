/*
 * Decides whether a message or a reaction starts a bot's turn, and picks the earlier messages that
 * go along with it. Both evaluations first reject mismatched ids and senders and then look for a
 * reason to trigger; for messages the direct forms of address come before the solo fallbacks. The
 * preamble selection is a separate step that works on the trigger and the history. Nothing is kept
 * between calls, and times are compared in whole milliseconds since the epoch.
 */
#include "features/local_direct_bots/domain/hall_trigger_rules.h"

#include <chrono>

namespace orvane::localdirect {

namespace {

constexpr qint64 kStaleAfterMs = 600000;
constexpr qint64 kPreambleWindowMs = 120000;
constexpr int kPreambleLimit = 3;
// Serves as the trigger's seq when it has none, so that messages with smaller seqs don't end the
// floor scan.
constexpr qint64 kNoSeq = 2147483647;

std::optional<qint64> epochMs(const QString &iso)
{
    if (iso.isEmpty())
        return std::nullopt;
    const auto instant = parseIso8601(QStringView(iso));
    if (!instant)
        return std::nullopt;
    return std::chrono::duration_cast<std::chrono::milliseconds>(instant->time_since_epoch()).count();
}

QString bodyTextOf(const CanonicalMessageSnapshot &snapshot)
{
    const auto *value = snapshot.body.if_contains("text");
    if (!value || !value->is_string())
        return {};
    const auto &s = value->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

bool isNameTerminator(QChar c)
{
    static const QString terminators = QStringLiteral(",，。！？!?：:;；、）)】]");
    return c.isSpace() || terminators.contains(c);
}

// "@" at the start or after white space, then one or more characters that
// are neither white space nor "@".
bool containsAtWord(const QString &text)
{
    // The loop stops one short of the end because a match needs a character after the "@". "mail
    // a@b" doesn't match, "hi @b" does.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'@' || (i > 0 && !text[i - 1].isSpace()))
            continue;
        const QChar next = text[i + 1];
        if (!next.isSpace() && next != u'@')
            return true;
    }
    return false;
}

} // namespace

Instant currentInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

bool isStaleCanonicalTimestamp(const QString &iso, Instant now)
{
    const auto ms = epochMs(iso);
    if (!ms)
        return true;
    const qint64 nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Exactly 600000 ms is still fresh, and a time ahead of now gives a negative difference, so it
    // isn't stale either.
    return nowMs - *ms > kStaleAfterMs;
}

bool textExplicitlyMentionsBotName(const QString &text, const QString &botName)
{
    const QString name = botName.trimmed();
    if (name.isEmpty() || text.isEmpty())
        return false;
    const QString needle = u'@' + name;
    // An occurrence that runs on into a longer name doesn't end the search: for the name "Ann",
    // "@Anna @Ann" fails at 0, where an "a" follows, and matches at 6.
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + 1)) {
        const qsizetype after = at + needle.size();
        if (after == text.size() || isNameTerminator(text[after]))
            return true;
    }
    return false;
}

CanonicalMessageTriggerDecision evaluateCanonicalMessageTrigger(const QString &conversationId,
                                                                const CanonicalBotIdentityContext &context,
                                                                const CanonicalMessageSnapshot &message,
                                                                const QString &orvaneId, Instant now)
{
    const CanonicalMessageTriggerDecision no;
    auto yes = [](const char *reason) { return CanonicalMessageTriggerDecision{true, QString::fromLatin1(reason)}; };
    if (orvaneId != context.orvaneId || conversationId != context.conversationId)
        return no;
    if (message.kind == u"SYSTEM" || message.recalled)
        return no;
    if (!message.sender || message.sender->id.isEmpty())
        return no;
    const QString &senderId = message.sender->id;
    if (senderId == context.botUserId || message.sender->kind == u"BOT")
        return no;
    if (senderId != context.currentUserId)
        return no;
    if (isStaleCanonicalTimestamp(message.createdAt, now))
        return no;
    // The three direct forms of address come before the mentionAll and member count checks, so
    // they also work in a room with several people and in a message that mentions everyone.
    if (message.mentions.contains(context.botUserId))
        return yes("explicit_mention");
    if (message.replyTo && !message.replyTo->unavailable && message.replyTo->senderId == context.botUserId)
        return yes("reply_to_bot");
    if (textExplicitlyMentionsBotName(bodyTextOf(message), context.botName))
        return yes("text_mention_name");
    if (message.mentionAll || context.humanMemberCount != 1)
        return no;
    for (const auto &other : context.allBotUserIds) {
        if (other == context.botUserId)
            continue;
        if (message.mentions.contains(other) || (message.replyTo && message.replyTo->senderId == other))
            return no;
    }
    if (!message.mentions.isEmpty())
        return no;
    if (context.botCount == 1)
        return yes("solo_single_bot");
    // With several bots only the default one answers: with B1 and B2 and B1 as default, the same
    // message triggers in B1's context and not in B2's.
    if (context.botCount >= 2 && context.defaultBotUserId && *context.defaultBotUserId == context.botUserId)
        return yes("solo_default_bot");
    return no;
}

CanonicalReactionTriggerDecision
evaluateCanonicalReactionTrigger(const QString &actorKind, const QString &actorId, const QString &conversationId,
                                 const CanonicalBotIdentityContext &context, const CanonicalMessageSnapshot &target,
                                 const QMap<QString, int> &countsBefore, const QString &orvaneId)
{
    if (orvaneId != context.orvaneId || conversationId != context.conversationId)
        return {};
    if (target.recalled || !target.sender || target.sender->id != context.botUserId)
        return {};
    if (actorId == context.botUserId || actorKind == u"BOT" || actorId != context.currentUserId)
        return {};
    CanonicalReactionTriggerDecision decision;
    for (const auto &entry : target.reactions) {
        const QString symbol = entry.symbol.trimmed();
        // Only a rise counts: 1 before and 2 now adds the symbol, 2 before and 1 now doesn't. A
        // symbol missing from the map counts as 0.
        if (!symbol.isEmpty() && entry.count > countsBefore.value(symbol, 0))
            decision.addedSymbols << symbol;
    }
    decision.triggered = !decision.addedSymbols.isEmpty();
    return decision;
}

QList<CanonicalMessageSnapshot> selectSenderRecentPreamble(const QStringList &allBotUserIds, const QString &botUserId,
                                                           qint64 lastHallSeq,
                                                           const QList<CanonicalMessageSnapshot> &history,
                                                           const CanonicalMessageSnapshot &trigger)
{
    if (!trigger.sender || trigger.sender->id.isEmpty())
        return {};
    const auto triggerMs = epochMs(trigger.createdAt);
    if (!triggerMs)
        return {};
    const QString &senderId = trigger.sender->id;
    const qint64 triggerSeq = trigger.seq.value_or(kNoSeq);
    // The floor rises to the bot's own latest message before the trigger. With lastHallSeq 40, a
    // bot message at 43 and the trigger at 47 it becomes 43, which leaves 44 to 46 as candidates.
    qint64 floor = lastHallSeq;
    for (const auto &m : history) {
        const qint64 seq = m.seq.value_or(0);
        if (seq >= triggerSeq)
            break;
        if (m.sender && m.sender->id == botUserId)
            floor = std::max(floor, seq);
    }
    QList<CanonicalMessageSnapshot> out;
    // Going from newest to oldest makes the limit keep the messages nearest the trigger. The
    // breaks on floor and age give up on everything earlier, which relies on history being in
    // order; a continue drops one message only.
    for (auto it = history.crbegin(); it != history.crend(); ++it) {
        const auto &m = *it;
        const qint64 seq = m.seq.value_or(0);
        if (m.id == trigger.id)
            continue;
        if (trigger.seq && seq >= *trigger.seq)
            continue;
        // A message without a seq reads as 0 and passes this test, so its time decides. A floor of
        // 0 sets no bound.
        if (floor > 0 && seq > 0 && seq <= floor)
            break;
        if (m.kind == u"SYSTEM" || m.recalled)
            continue;
        const auto ms = epochMs(m.createdAt);
        if (!ms)
            continue;
        if (*triggerMs - *ms > kPreambleWindowMs)
            break;
        if (*ms > *triggerMs)
            continue;
        if (!m.sender || m.sender->id != senderId || m.mentionAll)
            continue;
        bool mentionsOthers = false;
        for (const auto &id : m.mentions)
            mentionsOthers = mentionsOthers || id != botUserId;
        if (mentionsOthers)
            continue;
        // Replies to the bot or to the sender's own messages may stay; a reply to somebody else
        // belongs to another exchange.
        if (m.replyTo && !m.replyTo->unavailable && !m.replyTo->senderId.isEmpty() &&
            m.replyTo->senderId != botUserId && m.replyTo->senderId != senderId)
            continue;
        // With two or more bots, a typed "@word" without a recorded mention may be meant for
        // another bot, so the message is left out.
        if (allBotUserIds.size() >= 2 && m.mentions.isEmpty() && containsAtWord(bodyTextOf(m)))
            continue;
        out.prepend(m);
        if (out.size() == kPreambleLimit)
            break;
    }
    return out;
}

} // namespace orvane::localdirect
