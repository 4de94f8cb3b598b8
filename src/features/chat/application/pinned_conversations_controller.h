#pragma once

// The signed-in user's pinned conversations, newest pin first, kept in the
// preference file (ui_prefs.json, key `pinnedConversations`: user id → ids).
// Signed out the list is empty and a toggle changes it in memory only.

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

class PinnedConversationsController : public ORVANE_NOTIFIER(QStringList) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PinnedConversationsHandle")
    Q_PROPERTY(QStringList pinnedIds READ pinnedIds NOTIFY pinsChanged FINAL)
    Q_PROPERTY(orvane::ActionState *toggling READ toggling CONSTANT FINAL)

public:
    PinnedConversationsController();
    QStringList build(Ref &ref) override;

    QStringList pinnedIds() const { return state(); }
    ActionState *toggling() { return &m_toggling; }
    Q_INVOKABLE bool isPinned(const QString &conversationId) const { return state().contains(conversationId); }

    // Unpins a pinned conversation (every occurrence) or pins it at the front,
    // then stores the list. When the file does not take the change, the pins
    // go back to what the file holds and the failure is raised.
    QCoro::Task<> toggle(QString conversationId);
    // The same as a page action (a failure goes to the error toast).
    Q_INVOKABLE bool togglePin(const QString &conversationId)
    {
        return runAction(m_toggling, this, &PinnedConversationsController::toggle, conversationId);
    }

signals:
    void pinsChanged();

private:
    QString m_userId;
    quint64 m_writes = 0; // toggles so far; only the newest one settles a disagreement
    ActionState m_toggling{ActionState::Mode::Counted};
};

inline const NotifierProvider<PinnedConversationsController> pinnedConversationsProvider{"pinnedConversations"};
ORVANE_PROVIDER_HANDLE(PinnedConversationsHandle, orvane::chat::PinnedConversationsController,
                       pinnedConversationsProvider)

} // namespace orvane::chat
