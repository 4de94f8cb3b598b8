/*
 * Turns a row's reaction groups, the user's id and the pulse flag into the state its reaction
 * cluster draws. The setters store a changed input, announce it and queue one update, so changes
 * made in the same turn are computed together. The update parses the groups, advances the pop
 * counters and rebuilds the drawn emoji. Nothing is queued before the QML component is complete;
 * completion runs the update directly.
 */
#include "features/chat/application/room/actions/tapback_cluster_state.h"

#include <QPointer>

namespace orvane::chat {
namespace {

QList<ChatReactionGroup> groupsOf(const QVariantList &list)
{
    QList<ChatReactionGroup> out;
    for (const QVariant &v : list) {
        const QVariantMap map = v.toMap();
        const std::optional<ChatReaction> reaction = ChatReaction::parse(map.value(QStringLiteral("key")).toString());
        if (!reaction)
            continue;
        out.append({*reaction, map.value(QStringLiteral("userIds")).toStringList()});
    }
    return out;
}

} // namespace

TapbackClusterState::TapbackClusterState(QObject *parent) : QObject(parent) {}

void TapbackClusterState::setReactions(const QVariantList &reactions)
{
    if (reactions == m_reactions)
        return;
    m_reactions = reactions;
    emit inputChanged();
    schedule();
}

void TapbackClusterState::setMyUserId(const QString &me)
{
    if (me == m_me)
        return;
    m_me = me;
    emit inputChanged();
    schedule();
}

void TapbackClusterState::setPulsing(bool pulsing)
{
    if (pulsing == m_pulsing)
        return;
    m_pulsing = pulsing;
    emit inputChanged();
    schedule();
}

void TapbackClusterState::componentComplete()
{
    m_complete = true;
    apply();
}

void TapbackClusterState::schedule()
{
    if (!m_complete || m_scheduled)
        return;
    // A toggle of mine sets the pulse and changes the groups one after the
    // other: both are one new input.
    m_scheduled = true;
    // The guard pointer covers an object destroyed while the call waits. The flag is checked again
    // because flush() may already have applied the input.
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<TapbackClusterState>(this)] {
            if (self && self->m_scheduled)
                self->apply();
        },
        Qt::QueuedConnection);
}

void TapbackClusterState::flush()
{
    // Without counters no input has been applied yet, so this runs even when no update is waiting.
    if (m_scheduled || !m_counters)
        apply();
}

void TapbackClusterState::apply()
{
    m_scheduled = false;
    m_groups = groupsOf(m_reactions);
    // The first groups create the counters and later ones update them; creating them anew each
    // time would lose the earlier pop counts.
    if (!m_counters)
        m_counters.emplace(m_groups, m_pulsing);
    else
        m_counters->update(m_groups, m_pulsing);
    m_view = clusterView(m_groups, m_me);
    QList<TapbackEmoji> shown;
    for (const ChatReactionGroup &g : m_view.shown) {
        const int c = m_counters->counter(g.reaction.key);
        const int n = int(g.userIds.size());
        TapbackEmoji e;
        e.key = g.reaction.key;
        e.emojiKey = chatEmojiKey(g.reaction.emoji);
        e.serial = ReactionPopCounters::triggerSerial(c, n);
        e.animate = c >= 1;
        // Differs whenever either number does: counter 2 with 3 users gives "2:3".
        e.replayKey = QString::number(c) + QLatin1Char(':') + QString::number(n);
        shown.append(e);
    }
    m_shown = shown;
    emit viewChanged();
}

QVariantList TapbackClusterState::sheetItems() const
{
    QVariantList out;
    for (const ReactionSheetEntry &e : reactionSheetEntries(m_groups, m_me))
        out.append(QVariantMap{{QStringLiteral("value"), e.reactionKey},
                               {QStringLiteral("label"), e.label},
                               {QStringLiteral("subtitle"), e.detail}});
    return out;
}

} // namespace orvane::chat
