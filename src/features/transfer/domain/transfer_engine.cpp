/*
 * Stands in for a WebRTC implementation: the backend hands out an empty ICE server bundle and
 * engines whose start calls fail with webRtcUnavailableMessage. An engine moves no data; its one
 * piece of changing state is m_ended, which limits it to a single cancelled report.
 */
#include "features/transfer/domain/transfer_engine.h"

#include <stdexcept>

namespace orvane::transfer {

namespace {

class UnavailableEngine final : public WebRtcTransferEngine {
public:
    explicit UnavailableEngine(TransferEngineParams params) : m_params(std::move(params)) {}

    QCoro::Task<> startAsSender() override { return fail(); }
    QCoro::Task<> startAsReceiver() override { return fail(); }
    void handleRemoteSignal(const QString &, const boost::json::object &) override {}
    QCoro::Task<> cancel() override
    {
        // The flag is set before the callback runs, so a cancel made from inside it reports
        // nothing more; after dispose a cancel is silent too.
        if (!m_ended && m_params.onStatus) {
            m_ended = true;
            m_params.onStatus(TransferStatus::Cancelled, std::nullopt, std::nullopt);
        }
        co_return;
    }
    QCoro::Task<> dispose() override
    {
        m_ended = true;
        co_return;
    }

private:
    // The co_return, though never reached, makes this a coroutine, so the exception travels in the
    // task and surfaces where it is awaited.
    QCoro::Task<> fail()
    {
        throw std::runtime_error(webRtcUnavailableMessage.toStdString());
        co_return;
    }

    TransferEngineParams m_params;
    bool m_ended = false;
};

class UnavailableBackend final : public TransferWebRtcBackend {
public:
    QCoro::Task<IceServersBundle> fetchIceServers() override { co_return IceServersBundle{}; }
    std::shared_ptr<WebRtcTransferEngine> createEngine(TransferEngineParams params) override
    {
        return std::make_shared<UnavailableEngine>(std::move(params));
    }
};

} // namespace

std::shared_ptr<TransferWebRtcBackend> unavailableWebRtcBackend()
{
    return std::make_shared<UnavailableBackend>();
}

} // namespace orvane::transfer
