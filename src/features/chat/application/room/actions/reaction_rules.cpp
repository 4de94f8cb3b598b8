/*
 * Turns a message's reaction groups into the cluster drawn on its bubble, the lines of its
 * reaction sheet and the scale of a popping emoji, and keeps the recent emoji list in order. Apart
 * from ReactionPopCounters these are pure functions. That class compares each update with the
 * previous keys, total and pulse flag, so updates must reach it in the order they happen.
 */
#include "features/chat/application/room/actions/reaction_rules.h"

#include "shared/design/motion/spring_curve.h"

#include <algorithm>

namespace orvane::chat {
namespace {

int totalOf(const QList<ChatReactionGroup> &groups)
{
    int total = 0;
    for (const ChatReactionGroup &g : groups)
        total += int(g.userIds.size());
    return total;
}

} // namespace

double reactionPopScale(double t)
{
    constexpr double kPeak = 1.22;
    constexpr double kRise = 0.38;
    t = std::clamp(t, 0.0, 1.0);
    // u falls from 1 to 0 over the rise: at t = 0.19 it is 0.5 and the scale is 1 + 0.22 × 0.875 =
    // 1.1925. Both branches meet at 1.22.
    if (t < kRise) {
        const double u = 1.0 - t / kRise;
        return 1.0 + (kPeak - 1.0) * (1.0 - u * u * u);
    }
    return kPeak + (1.0 - kPeak) * SpringCurve::snap.transform((t - kRise) / (1.0 - kRise));
}

ClusterView clusterView(const QList<ChatReactionGroup> &groups, const QString &me)
{
    ClusterView v;
    QStringList parts;
    for (const ChatReactionGroup &g : groups) {
        v.total += int(g.userIds.size());
        v.mine = v.mine || g.mine(me);
        parts << chatEmojiLabel(g.reaction.emoji) + QString::number(g.userIds.size());
    }
    v.shown = groups.mid(0, kClusterShown);
    // A single reaction by someone else shows no number; a single one of mine does.
    v.showTotal = v.total > 1 || v.mine;
    v.accessibleName = QStringLiteral("气泡表情：") + parts.join(QStringLiteral("、"));
    // Three emoji give 2 × 16 + 24 = 56. The empty case needs its own branch, as the formula would
    // yield 8.
    v.width = v.shown.isEmpty() ? 0 : double(v.shown.size() - 1) * 16 + 24;
    return v;
}

ReactionPopCounters::ReactionPopCounters(const QList<ChatReactionGroup> &groups, bool pulsing)
    : m_previousTotal(totalOf(groups)), m_previousPulse(pulsing)
{
    for (const ChatReactionGroup &g : groups) {
        m_previous.insert(g.reaction.key);
        if (pulsing)
            m_counters.insert(g.reaction.key, 1);
    }
}

void ReactionPopCounters::update(const QList<ChatReactionGroup> &groups, bool pulsing)
{
    QSet<QString> now;
    for (const ChatReactionGroup &g : groups) {
        now.insert(g.reaction.key);
        if (!m_previous.contains(g.reaction.key))
            m_counters[g.reaction.key] += 1;
    }
    const int total = totalOf(groups);
    // Only the pulse's rising edge counts. A key that is new in this same update is raised twice,
    // from 0 to 2.
    if (pulsing && !m_previousPulse && total > m_previousTotal) {
        for (const ChatReactionGroup &g : groups)
            m_counters[g.reaction.key] += 1;
    }
    m_previous = now;
    m_previousTotal = total;
    m_previousPulse = pulsing;
}

QList<ReactionSheetEntry> reactionSheetEntries(const QList<ChatReactionGroup> &groups, const QString &me)
{
    QList<ReactionSheetEntry> out;
    for (const ChatReactionGroup &g : groups) {
        out.append({g.reaction.key,
                    chatEmojiLabel(g.reaction.emoji) + QStringLiteral(" · ") + QString::number(g.userIds.size()) +
                        QStringLiteral(" 人"),
                    g.mine(me) ? QStringLiteral("包括你 · 点按取下") : QStringLiteral("点按也贴一个")});
    }
    return out;
}

QList<ChatEmoji> recentAfterPick(const QList<ChatEmoji> &recent, ChatEmoji emoji)
{
    QList<ChatEmoji> out{emoji};
    for (ChatEmoji e : recent) {
        // A full list without the picked emoji loses its last entry.
        if (e != emoji && out.size() < kRecentEmojiLimit)
            out.append(e);
    }
    return out;
}

QList<ChatEmoji> parseRecentEmoji(const QStringList &keys)
{
    QList<ChatEmoji> out;
    for (const QString &k : keys) {
        // Of repeated keys the first keeps its place.
        if (const auto e = parseChatEmoji(k); e && !out.contains(*e))
            out.append(*e);
    }
    return out;
}

QStringList recentEmojiKeys(const QList<ChatEmoji> &recent)
{
    QStringList out;
    for (ChatEmoji e : recent)
        out << chatEmojiKey(e);
    return out;
}

} // namespace orvane::chat
