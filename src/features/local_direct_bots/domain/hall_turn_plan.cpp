#include "features/local_direct_bots/domain/hall_turn_plan.h"

#include "features/local_direct_bots/domain/canonical_message_snapshot.h"
#include "features/local_direct_bots/domain/hall_trigger_rules.h"

#include <chrono>

namespace orvane::localdirect {

namespace {

using chat::ChatMessage;

bool usable(const ChatMessage &m)
{
    return m.isConfirmed() && !m.failed;
}

// The floor (the latest seq the bot has seen before the trigger: its memory's
// position or its own latest message) and the first index the backward walk
// of the preamble selection can reach: it stops at the first message older
// than two minutes or at or below the floor, so nothing before it matters.
struct Reach {
    qint64 floor = 0;
    qsizetype start = 0;
};

Reach reachOf(const QList<ChatMessage> &messages, const ChatMessage &trigger, const QString &botUserId,
              qint64 lastHallSeq)
{
    Reach r;
    r.floor = lastHallSeq;
    const qint64 triggerSeq = trigger.seq > 0 ? trigger.seq : 2147483647;
    for (const ChatMessage &m : messages) {
        if (!usable(m))
            continue;
        if (m.seq >= triggerSeq)
            break;
        if (m.sender && m.sender->id == botUserId && m.seq > r.floor)
            r.floor = m.seq;
    }
    const auto window = std::chrono::milliseconds(120000);
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        const ChatMessage &m = messages[i];
        if (!usable(m) || m.id == trigger.id)
            continue;
        if (trigger.seq > 0 && m.seq >= trigger.seq)
            continue;
        if (r.floor > 0 && m.seq > 0 && m.seq <= r.floor) {
            r.start = i;
            return r;
        }
        if (m.kind == chat::ChatMessageKind::system || m.recalled)
            continue;
        if (trigger.createdAt - m.createdAt > window) {
            r.start = i;
            return r;
        }
    }
    r.start = 0;
    return r;
}

} // namespace

HallTurnPlan planHallTurn(const QList<ChatMessage> &roomMessages, const ChatMessage &trigger, const QString &botUserId,
                          const QSet<QString> &botUserIds, const QStringList &allBotUserIds, qint64 lastHallSeq)
{
    HallTurnPlan plan;
    const Reach reach = reachOf(roomMessages, trigger, botUserId, lastHallSeq);
    QList<CanonicalMessageSnapshot> history;
    QList<qsizetype> positions;
    history.reserve(roomMessages.size() - reach.start);
    for (qsizetype i = reach.start; i < roomMessages.size(); ++i) {
        if (!usable(roomMessages[i]))
            continue;
        history.append(toCanonicalMessageSnapshot(roomMessages[i], botUserIds));
        positions.append(i);
    }
    plan.trigger = toCanonicalMessageSnapshot(trigger, botUserIds);
    plan.preamble = selectSenderRecentPreamble(allBotUserIds, botUserId, reach.floor, history, plan.trigger);
    for (const CanonicalMessageSnapshot &p : std::as_const(plan.preamble)) {
        for (qsizetype k = history.size() - 1; k >= 0; --k) {
            if (history[k].id == p.id) {
                plan.preambleMessages.append(roomMessages[positions[k]]);
                break;
            }
        }
    }
    return plan;
}

} // namespace orvane::localdirect
