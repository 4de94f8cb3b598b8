/*
 * Adapts the realtime service to the signal port by forwarding sends and subscriptions straight to
 * it, with no queue or state in between.
 */
#include "features/transfer/data/realtime_transfer_signals.h"

#include "core/realtime/realtime_events.h"
#include "core/realtime/realtime_service.h"

namespace orvane::transfer {

namespace {

class RealtimePort final : public TransferSignalPort {
public:
    explicit RealtimePort(std::shared_ptr<RealtimeService> service) : m_service(std::move(service)) {}
    bool send(const boost::json::object &message) override { return m_service->sendJson(message); }
    EventSubscription subscribe(std::function<void(const TransferSignalEnvelope &)> onSignal) override
    {
        return m_service->transferSignals().listen(std::move(onSignal));
    }

private:
    // Shared ownership keeps the service alive as long as the port; never null, since the factory
    // checks first.
    std::shared_ptr<RealtimeService> m_service;
};

} // namespace

std::shared_ptr<TransferSignalPort> realtimeTransferSignalPort(std::shared_ptr<RealtimeService> service)
{
    // No service gives a null port, so callers must test the result before using it.
    if (!service)
        return nullptr;
    return std::make_shared<RealtimePort>(std::move(service));
}

} // namespace orvane::transfer
