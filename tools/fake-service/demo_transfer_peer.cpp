#include "demo_transfer_peer.h"

#include "core/actions/action_state.h"
#include "core/realtime/realtime_events.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/data/lan_discovery.h"
#include "features/transfer/data/realtime_transfer_signals.h"
#include "features/transfer/domain/transfer_engine.h"
#include "features/transfer/domain/transfer_names.h"
#include "support/fake_service/fake_realtime.h"

#include <QFileInfo>
#include <QMetaEnum>
#include <QPointer>

using orvane::EventSubscription;
using orvane::TransferSignalEnvelope;
using namespace orvane::transfer;

namespace {

QString text(const boost::json::object &o, const char *key)
{
    const auto *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->as_string().data(), qsizetype(v->as_string().size())) : QString();
}

// Her end of the relay: what she sends goes out as from her, and what is
// relayed to her comes in as the realtime service hands it on.
class InProcessPort final : public TransferSignalPort {
public:
    InProcessPort(orvane::test::FakeRealtime &realtime, QString userId)
        : m_realtime(&realtime), m_userId(std::move(userId))
    {}
    bool send(const boost::json::object &message) override
    {
        if (!m_realtime)
            return false;
        m_realtime->relayFromLocalUser(m_userId, message);
        return true;
    }
    EventSubscription subscribe(std::function<void(const TransferSignalEnvelope &)> onSignal) override
    {
        if (!m_realtime)
            return {};
        m_realtime->attachLocalUser(m_userId, [onSignal = std::move(onSignal)](const boost::json::object &frame) {
            TransferSignalEnvelope envelope;
            envelope.kind = text(frame, "kind");
            envelope.transferId = text(frame, "transferId");
            if (const QString from = text(frame, "fromUserId"); !from.isEmpty())
                envelope.fromUserId = from;
            envelope.raw = frame;
            if (!envelope.transferId.isEmpty())
                onSignal(envelope);
        });
        return EventSubscription([realtime = m_realtime, userId = m_userId] {
            if (realtime)
                realtime->detachLocalUser(userId);
        });
    }

private:
    QPointer<orvane::test::FakeRealtime> m_realtime;
    QString m_userId;
};

QString statusName(TransferStatus status)
{
    return QString::fromLatin1(QMetaEnum::fromType<TransferStatus>().valueToKey(int(status))).toLower();
}

} // namespace

DemoTransferPeer::DemoTransferPeer(orvane::test::FakeRealtime &realtime, Options options,
                                   std::function<void(const QString &)> out)
    : m_options(std::move(options)), m_out(std::move(out))
{
    TransferControllerDeps deps;
    deps.signalPort = std::make_shared<InProcessPort>(realtime, m_options.userId);
    deps.webRtc = m_options.webRtc ? m_options.webRtc : unavailableWebRtcBackend();
    deps.localAddresses = m_options.localAddresses;
    m_controller = std::make_shared<TransferController>(std::move(deps));
    connect(m_controller.get(), &TransferController::sessionInserted, this, &DemoTransferPeer::onSession);
    connect(m_controller.get(), &TransferController::sessionUpdated, this, &DemoTransferPeer::onSession);

    // Where a DNS-SD daemon runs, clients on this network list her as a nearby device.
    m_discovery = std::make_unique<LanDiscoveryService>();
    m_discovery->start(m_options.name, m_options.userId);
    if (m_discovery->running())
        m_out(QStringLiteral("%1: advertised to nearby clients by DNS-SD as %2")
                  .arg(m_options.name, lanInstanceName(m_options.userId, m_discovery->instanceId())));
    else
        m_out(QStringLiteral("%1: no DNS-SD daemon (avahi-daemon) answers; she is not listed as a nearby device")
                  .arg(m_options.name));
}

DemoTransferPeer::~DemoTransferPeer()
{
    m_discovery->dispose();
    m_controller->disconnect(this);
    m_controller->resetAll();
}

void DemoTransferPeer::send(const QString &path)
{
    orvane::spawnDetached(this, offer(path), "demo peer offer");
}

QCoro::Task<> DemoTransferPeer::offer(QString path)
{
    QPointer<DemoTransferPeer> self(this);
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_out(QStringLiteral("%1: no file at %2").arg(m_options.name, path));
        co_return;
    }
    if (m_options.localAddresses().isEmpty())
        m_out(QStringLiteral("%1: this machine has no private local network address; the offer of %2 carries no URLs, "
                             "and the client can only try WebRTC")
                  .arg(m_options.name, info.fileName()));
    const auto controller = m_controller;
    const std::optional<QString> id =
        co_await controller->sendFile(info.absoluteFilePath(), m_options.demoUserName, m_options.demoUserId);
    if (!self)
        co_return;
    if (!id)
        m_out(QStringLiteral("%1: %2 was not offered (the same offer is still being prepared)")
                  .arg(m_options.name, info.fileName()));
}

void DemoTransferPeer::onSession(const QString &id)
{
    const std::optional<TransferSession> session = m_controller->find(id);
    if (!session)
        return;
    const auto seen = m_seen.constFind(id);
    if (seen != m_seen.constEnd() && *seen == session->status)
        return;
    m_seen.insert(id, session->status);
    const bool receiving = session->direction == TransferDirection::Receive;
    QString line =
        QStringLiteral("%1: %2 %3 (%4) %5 %6")
            .arg(m_options.name, receiving ? QStringLiteral("receives") : QStringLiteral("sends"), session->fileName,
                 formatTransferBytes(session->fileSize), receiving ? QStringLiteral("from") : QStringLiteral("to"),
                 session->peerName.value_or(session->peerUserId)) +
        QStringLiteral(": ") + statusName(session->status);
    if (session->errorMessage)
        line += QStringLiteral(" (") + *session->errorMessage + QLatin1Char(')');
    if (session->status == TransferStatus::Completed && receiving && session->localFilePath)
        line += QStringLiteral(", saved as ") + *session->localFilePath;
    m_out(line);
    // Online, she takes every file offered to her.
    if (receiving && session->status == TransferStatus::Incoming)
        orvane::spawnDetached(this, m_controller->acceptIncoming(id), "demo peer accept");
}
