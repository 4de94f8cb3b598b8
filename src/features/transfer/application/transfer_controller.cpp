#include "features/transfer/api/transfer_controller.h"

#include "core/providers/provider_registry.h"
#include "core/realtime/realtime_providers.h"
#include "features/transfer/api/transfer_registration.h"
#include "features/transfer/data/local_addresses.h"
#include "features/transfer/data/realtime_transfer_signals.h"
#include "features/transfer/domain/transfer_engine.h"

namespace orvane::transfer {

// The state machines land here; until then the controller keeps an empty list.
struct TransferController::Impl {
    TransferControllerDeps deps;
    QList<TransferSession> sessions;
};

TransferController::TransferController(TransferControllerDeps deps) : d(std::make_unique<Impl>())
{
    d->deps = std::move(deps);
}

TransferController::~TransferController() = default;

const QList<TransferSession> &TransferController::sessions() const
{
    return d->sessions;
}

std::optional<TransferSession> TransferController::find(const QString &id) const
{
    for (const TransferSession &s : d->sessions)
        if (s.id == id)
            return s;
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> TransferController::sendFile(QString, QString, QString)
{
    co_return std::nullopt;
}

QCoro::Task<> TransferController::acceptIncoming(QString)
{
    co_return;
}

void TransferController::rejectIncoming(const QString &) {}

QCoro::Task<> TransferController::cancelTransfer(QString)
{
    co_return;
}

void TransferController::dismissSession(const QString &) {}

QCoro::Task<std::optional<TransferController::QrShare>> TransferController::startOfflineQrShare(QString)
{
    co_return std::nullopt;
}

QCoro::Task<bool> TransferController::receiveFromQrPayload(QString)
{
    co_return false;
}

void TransferController::resetAll() {}

namespace detail {

std::shared_ptr<TransferController> buildTransferController(Ref &ref)
{
    TransferControllerDeps deps;
    if (auto service = ref.watch(realtimeServiceProvider))
        deps.signalPort = realtimeTransferSignalPort(service);
    deps.webRtc = unavailableWebRtcBackend();
    deps.localAddresses = systemLocalAddressProvider();
    auto controller = std::make_shared<TransferController>(std::move(deps));
    ref.onDispose([weak = std::weak_ptr<TransferController>(controller)] {
        if (auto c = weak.lock())
            c->resetAll();
    });
    return controller;
}

} // namespace detail

void registerTransferProviders(ProviderRegistry &registry)
{
    if (!registry.contains(transferControllerProvider.name()))
        registry.add(transferControllerProvider);
    detail::registerTransferScreenProviders(registry);
}

} // namespace orvane::transfer
