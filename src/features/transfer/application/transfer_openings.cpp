/*
 * Remembers the session ids of the current transfer controller and, on each change of its list,
 * signals when an incoming session has an id not seen at the previous check.
 */
#include "features/transfer/application/transfer_openings.h"

#include "features/transfer/api/transfer_controller.h"

#include <QPointer>

namespace orvane::transfer {

bool gainsNewIncoming(const QSet<QString> &before, const QList<TransferSession> &now)
{
    for (const TransferSession &s : now)
        if (s.status == TransferStatus::Incoming && !before.contains(s.id))
            return true;
    return false;
}

TransferIncomingController::TransferIncomingController() = default;

TransferIncomingController::~TransferIncomingController()
{
    QObject::disconnect(m_connection);
}

quint64 TransferIncomingController::build(Ref &ref)
{
    // The listener may run after this object is destroyed; the QPointer is then null and the call
    // is skipped.
    QPointer<TransferIncomingController> self(this);
    ref.listen(
        transferControllerProvider,
        [self](const std::shared_ptr<TransferController> &controller) {
            if (self)
                self->follow(controller);
        },
        true);
    return ++m_revision;
}

void TransferIncomingController::follow(const std::shared_ptr<TransferController> &controller)
{
    QObject::disconnect(m_connection);
    m_controller = controller;
    m_known.clear();
    if (!controller)
        return;
    // Sessions already listed when a controller is attached count as known, so they raise no
    // signal.
    for (const TransferSession &s : controller->sessions())
        m_known.insert(s.id);
    m_connection = QObject::connect(controller.get(), &TransferController::sessionsChanged, this, [this] { check(); });
}

void TransferIncomingController::check()
{
    if (!m_controller)
        return;
    const QList<TransferSession> &now = m_controller->sessions();
    // Must run before m_known is refilled: known {a} and now {a, b}, with b incoming, gives true.
    // A known id that later turns incoming does not count.
    const bool arrived = gainsNewIncoming(m_known, now);
    m_known.clear();
    for (const TransferSession &s : now)
        m_known.insert(s.id);
    if (arrived)
        emit incomingArrived();
}

} // namespace orvane::transfer
