#pragma once

// Every direct transfer of the signed-in user: the session list (newest
// first), the sending and receiving state machines, the messages to and from
// the other party, the local-network drop server and download, the WebRTC
// fallback through its engine seam, and the QR offers. One event loop; only
// hashing runs on workers. A new signed-in user gets a new controller, and the
// old one's sessions, resends, hosted files and engines end with it.

#include "core/providers/provider.h"
#include "features/transfer/api/transfer_records.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::transfer {

class TransferSignalPort;
class TransferWebRtcBackend;

struct TransferControllerDeps {
    // The other party's messages; null while nobody is signed in.
    std::shared_ptr<TransferSignalPort> signalPort;
    std::shared_ptr<TransferWebRtcBackend> webRtc;
    // The addresses drop URLs are offered on (the machine's by default).
    std::function<QStringList()> localAddresses;
};

class TransferController : public QObject {
    Q_OBJECT
public:
    explicit TransferController(TransferControllerDeps deps);
    ~TransferController() override;

    const QList<TransferSession> &sessions() const;
    std::optional<TransferSession> find(const QString &id) const;

    // The new session's id (or a running one's for the same peer and file);
    // nothing without a signed-in user, for a missing file or while the same
    // offer is still being prepared. A read or hash failure throws.
    QCoro::Task<std::optional<QString>> sendFile(QString filePath, QString peerName, QString targetUserId);
    QCoro::Task<> acceptIncoming(QString id);
    void rejectIncoming(const QString &id);
    QCoro::Task<> cancelTransfer(QString id);
    void dismissSession(const QString &id);

    struct QrShare {
        QString qrPayload;
        TransferSession session;
    };
    // Nothing for a missing file or without a usable local address.
    QCoro::Task<std::optional<QrShare>> startOfflineQrShare(QString filePath);
    // True once the offered file has been received and verified.
    QCoro::Task<bool> receiveFromQrPayload(QString text);

    // Ends everything: resends, hosted files, engines, sessions.
    void resetAll();

signals:
    // After every change of the list, once per change.
    void sessionsChanged();
    // The row-level changes (for models that patch rows).
    void sessionInserted(const QString &id); // at the head
    void sessionUpdated(const QString &id);
    void sessionRemoved(const QString &id);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

namespace detail {
std::shared_ptr<TransferController> buildTransferController(Ref &ref);
}

// Rebuilt when the signed-in user's realtime service changes; the old one is reset.
inline const Provider<TransferController> transferControllerProvider{"transferController",
                                                                     &detail::buildTransferController};

} // namespace orvane::transfer
