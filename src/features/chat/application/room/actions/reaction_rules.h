#pragma once

// The reaction cluster on a bubble (which emoji are drawn, the total, whose
// they are, which emoji pop) and the recently used emoji of the sticker picker.

#include "features/chat/api/chat_models.h"
#include "features/chat/domain/chat_emoji.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::chat {

inline constexpr int kClusterShown = 3;
inline constexpr int kRecentEmojiLimit = 14;
inline constexpr int kReactionPulseMs = 900;

struct ClusterView {
    QList<ChatReactionGroup> shown; // at most three, in the message's order
    int total = 0;
    bool mine = false;
    bool showTotal = false; // the number is drawn
    QString accessibleName; // "气泡表情：" + label + count for every group, joined by "、"
    double width = 0;       // (shown − 1) × 16 + 24
};
ClusterView clusterView(const QList<ChatReactionGroup> &groups, const QString &me);

// The pop counters of one cluster as long as its row lives.
class ReactionPopCounters {
public:
    // A cluster made while its row pulses pops every emoji once.
    ReactionPopCounters(const QList<ChatReactionGroup> &groups, bool pulsing);
    // New input: a new kind pops; my own change (pulse turning on with a
    // larger total) pops every emoji; a removal pops none.
    void update(const QList<ChatReactionGroup> &groups, bool pulsing);
    int counter(const QString &reactionKey) const { return m_counters.value(reactionKey); }
    // What a shown emoji's pop is driven by: counter × 1000 + user count.
    static int triggerSerial(int counter, int users) { return counter * 1000 + users; }

private:
    QHash<QString, int> m_counters;
    QSet<QString> m_previous;
    int m_previousTotal = 0;
    bool m_previousPulse = false;
};

// The scale of a popping emoji at progress t (0..1) of its 180 ms: up to
// 1.22 over the first 38 % (ease-out cubic), then back to 1 on a spring
// (mass 1, stiffness 520, damping 36, over 0.28 s).
inline constexpr int kReactionPopMs = 180;
double reactionPopScale(double t);

// The action-sheet lines of the cluster's reactions.
struct ReactionSheetEntry {
    QString reactionKey;
    QString label; // label · n 人
    QString detail;
};
QList<ReactionSheetEntry> reactionSheetEntries(const QList<ChatReactionGroup> &groups, const QString &me);

// The recent list after picking `emoji`: it moves to the front, 14 at most.
QList<ChatEmoji> recentAfterPick(const QList<ChatEmoji> &recent, ChatEmoji emoji);
// Stored keys read back; keys that name no emoji are dropped.
QList<ChatEmoji> parseRecentEmoji(const QStringList &keys);
QStringList recentEmojiKeys(const QList<ChatEmoji> &recent);

} // namespace orvane::chat
