#pragma once

// The reaction cluster of one bubble as long as its row lives: which emoji
// are drawn (three at most), the total, whose they are, the accessible
// label, and which emoji pop. Its inputs are the row's reaction groups, my
// user id and whether the row pulses (my own toggle); changes that arrive
// together (the pulse and my reaction) are looked at as one.

#include "features/chat/application/room/actions/reaction_rules.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::chat {

// One drawn emoji of the cluster: what drives its pop and its replay.
class TapbackEmoji {
    Q_GADGET
    QML_VALUE_TYPE(tapbackEmoji)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString emojiKey MEMBER emojiKey FINAL)
    Q_PROPERTY(int serial MEMBER serial FINAL)
    Q_PROPERTY(bool animate MEMBER animate FINAL)
    Q_PROPERTY(QString replayKey MEMBER replayKey FINAL)
public:
    QString key, emojiKey, replayKey;
    int serial = 0;       // pop counter × 1000 + user count
    bool animate = false; // the emoji has popped at least once
    bool operator==(const TapbackEmoji &) const = default;
};

class TapbackClusterState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The row's groups: [{key, userIds, …}] in the message's order.
    Q_PROPERTY(QVariantList reactions READ reactions WRITE setReactions NOTIFY inputChanged FINAL)
    Q_PROPERTY(QString myUserId READ myUserId WRITE setMyUserId NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool pulsing READ pulsing WRITE setPulsing NOTIFY inputChanged FINAL)
    // The drawn emoji, three at most.
    Q_PROPERTY(QList<orvane::chat::TapbackEmoji> shown READ shown NOTIFY viewChanged FINAL)
    Q_PROPERTY(int total READ total NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString totalText READ totalText NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool mine READ mine NOTIFY viewChanged FINAL)
    Q_PROPERTY(bool showTotal READ showTotal NOTIFY viewChanged FINAL)
    Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY viewChanged FINAL)
    Q_PROPERTY(double stackWidth READ stackWidth NOTIFY viewChanged FINAL)

public:
    explicit TapbackClusterState(QObject *parent = nullptr);

    QVariantList reactions() const { return m_reactions; }
    void setReactions(const QVariantList &reactions);
    QString myUserId() const { return m_me; }
    void setMyUserId(const QString &me);
    bool pulsing() const { return m_pulsing; }
    void setPulsing(bool pulsing);

    QList<TapbackEmoji> shown() const { return m_shown; }
    int total() const { return m_view.total; }
    QString totalText() const { return QString::number(m_view.total); }
    bool mine() const { return m_view.mine; }
    bool showTotal() const { return m_view.showTotal; }
    QString accessibleText() const { return m_view.accessibleName; }
    double stackWidth() const { return m_view.width; }
    // The pop counter of a reaction (0 when it never popped).
    int counter(const QString &reactionKey) const { return m_counters ? m_counters->counter(reactionKey) : 0; }

    // A popping emoji's scale at progress t of its pop.
    Q_INVOKABLE double popScale(double t) const { return reactionPopScale(t); }
    // The sheet a tap opens: [{value: reaction key, label, subtitle}].
    Q_INVOKABLE QVariantList sheetItems() const;

    // Applies waiting input now (the queued update does it otherwise).
    void flush();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void inputChanged();
    void viewChanged();

private:
    void schedule();
    void apply();

    QVariantList m_reactions;
    QList<ChatReactionGroup> m_groups;
    QString m_me;
    bool m_pulsing = false;
    bool m_complete = false;
    bool m_scheduled = false;
    std::optional<ReactionPopCounters> m_counters;
    ClusterView m_view;
    QList<TapbackEmoji> m_shown;
};

} // namespace orvane::chat
