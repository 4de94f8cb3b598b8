#pragma once

// The WebRTC fallback as the controller uses it: the service's ICE list,
// fetched afresh for every attempt (never cached: it carries relay
// credentials), and one file engine per transfer over a peer connection made
// by the platform's factory. The feature itself never loads a WebRTC stack:
// the client and the development service hand in the factory of their
// connections (webrtcbin), the tests one of in-memory pairs.

#include "core/wiring/api_client_provider.h"
#include "features/transfer/data/webrtc/webrtc_peer.h"
#include "features/transfer/domain/transfer_engine.h"

#include <QList>
#include <functional>
#include <memory>

namespace orvane::transfer {

// Makes one peer connection with the given ICE servers; throws
// std::runtime_error (its text shown to the user) when none can be made.
using PeerConnectionFactory =
    std::function<std::unique_ptr<webrtc::PeerConnection>(const QList<webrtc::IceServer> &iceServers)>;

// The engine of one transfer over a connection from makeConnection; the
// connection is made when the engine starts. It logs to AppLogger::instance()
// and waits on Clock::instance().
std::shared_ptr<WebRtcTransferEngine> createWebRtcFileEngine(TransferEngineParams params,
                                                            PeerConnectionFactory makeConnection);

// GET /transfer/ice-servers through the client, kept out of the offline cache
// both ways; the parse errors name the path of the wrong value.
class TransferIceRepository {
public:
    explicit TransferIceRepository(std::shared_ptr<ApiClient> api);
    QCoro::Task<IceServersBundle> fetchIceServers();

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<TransferIceRepository> transferIceRepositoryProvider{
    QStringLiteral("transferIceRepository"),
    [](Ref &ref) { return std::make_shared<TransferIceRepository>(ref.watch(apiClientProvider)); }};

// Engines over connections from makeConnection; without one (an empty
// function) every engine fails to start with webRtcUnavailableMessage.
std::shared_ptr<TransferWebRtcBackend> webRtcTransferBackend(std::shared_ptr<TransferIceRepository> ice,
                                                             PeerConnectionFactory makeConnection);

// The factory the client's controller uses, read when a connection is made;
// none until the application sets one (until then every WebRTC attempt fails
// with webRtcUnavailableMessage).
void setTransferPeerConnectionFactory(PeerConnectionFactory factory);
const PeerConnectionFactory &transferPeerConnectionFactory();

} // namespace orvane::transfer
