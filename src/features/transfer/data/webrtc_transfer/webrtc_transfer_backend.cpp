#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"

#include <stdexcept>

namespace orvane::transfer {

namespace {

PeerConnectionFactory &factorySlot()
{
    static PeerConnectionFactory factory;
    return factory;
}

[[noreturn]] std::unique_ptr<webrtc::PeerConnection> unavailable(const QList<webrtc::IceServer> &)
{
    throw std::runtime_error(webRtcUnavailableMessage.toStdString());
}

class Backend final : public TransferWebRtcBackend {
public:
    Backend(std::shared_ptr<TransferIceRepository> ice, PeerConnectionFactory makeConnection)
        : m_ice(std::move(ice)),
          m_makeConnection(makeConnection ? std::move(makeConnection) : PeerConnectionFactory(&unavailable))
    {}

    QCoro::Task<IceServersBundle> fetchIceServers() override
    {
        const std::shared_ptr<TransferIceRepository> ice = m_ice;
        auto fetching = ice->fetchIceServers();
        IceServersBundle bundle = co_await fetching;
        co_return bundle;
    }

    std::shared_ptr<WebRtcTransferEngine> createEngine(TransferEngineParams params) override
    {
        return createWebRtcFileEngine(std::move(params), m_makeConnection);
    }

private:
    std::shared_ptr<TransferIceRepository> m_ice;
    PeerConnectionFactory m_makeConnection;
};

} // namespace

std::shared_ptr<TransferWebRtcBackend> webRtcTransferBackend(std::shared_ptr<TransferIceRepository> ice,
                                                             PeerConnectionFactory makeConnection)
{
    if (!ice)
        throw std::invalid_argument("webRtcTransferBackend needs an ICE repository");
    return std::make_shared<Backend>(std::move(ice), std::move(makeConnection));
}

void setTransferPeerConnectionFactory(PeerConnectionFactory factory)
{
    factorySlot() = std::move(factory);
}

const PeerConnectionFactory &transferPeerConnectionFactory()
{
    return factorySlot();
}

} // namespace orvane::transfer
