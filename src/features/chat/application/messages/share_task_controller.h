#pragma once

// Sharing a task as a task card: into the space's hall or into the direct
// chat with a friend, one share at a time. A successful share closes the
// sheet; a failed one leaves it open for another try.

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

class ShareTaskController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ShareTaskHandle")
    Q_PROPERTY(QString sharing READ sharing NOTIFY sharingChanged FINAL)
    Q_PROPERTY(orvane::ActionState *acting READ acting CONSTANT FINAL)

public:
    static inline const QString hallKey = QStringLiteral("hall");

    quint64 build(Ref &ref, QString taskId) override;

    // "hall", the friend's user id, or empty while no share runs.
    QString sharing() const { return m_sharing; }
    ActionState *acting() { return &m_acting; }

    // False while another share runs.
    Q_INVOKABLE bool shareToHall(const QString &orvaneId);
    Q_INVOKABLE bool shareToFriend(const QString &userId);

signals:
    void sharingChanged();
    // The card was posted; the sheet closes.
    void shared(const QString &conversationId);

private:
    bool start(const QString &key, const QString &target);
    QCoro::Task<> share(QString key, QString target);
    void setSharing(const QString &key);

    QString m_taskId;
    QString m_sharing;
    ActionState m_acting;
};

inline const NotifierFamily<ShareTaskController, QString> shareTaskProvider{"shareTask", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ShareTaskHandle, orvane::chat::ShareTaskController, shareTaskProvider)

} // namespace orvane::chat
