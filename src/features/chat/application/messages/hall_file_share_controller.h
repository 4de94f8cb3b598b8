#pragma once

// Sends a file of a space's shared files into the space's hall, as an image
// or a file message. The shared files page asks for it with the hall's id,
// or with the space's id when it does not know the hall.

#include "core/actions/action_state.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane::chat {

class HallFileShareController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through HallFileShareHandle")
    Q_PROPERTY(orvane::ActionState *sending READ sending CONSTANT FINAL)

public:
    quint64 build(Ref &ref) override;
    ActionState *sending() { return &m_sending; }

    // One send per file at a time; false when refused.
    Q_INVOKABLE bool send(const QString &hallConversationId, const QString &orvaneId, const QString &attachmentId,
                          bool image);

signals:
    // The message is in the hall.
    void sent(const QString &hallConversationId, const QString &messageId);

private:
    QCoro::Task<> post(QString hallConversationId, QString orvaneId, QString attachmentId, bool image);

    ActionState m_sending{ActionState::Mode::Counted};
    QSet<QString> m_inFlight;
};

inline const NotifierProvider<HallFileShareController> hallFileShareProvider{"hallFileShare", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(HallFileShareHandle, orvane::chat::HallFileShareController, hallFileShareProvider)

} // namespace orvane::chat
