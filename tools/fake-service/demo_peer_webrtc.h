#pragma once

// The demo peer's WebRTC route: the client's own backend over webrtcbin
// connections, with the ICE list fetched from this service the way the client
// fetches it (as herself, over loopback HTTP), so that a transfer whose
// local-network URLs fail goes peer to peer.

#include "features/transfer/domain/transfer_engine.h"

#include <QString>
#include <functional>
#include <memory>

namespace orvane::test {
class FakeService;
}

// Where GStreamer lacks an element the route needs, `out` names them once,
// when the first connection would be made, and the attempt fails with
// webRtcUnavailableMessage.
std::shared_ptr<orvane::transfer::TransferWebRtcBackend>
demoPeerWebRtcBackend(orvane::test::FakeService &service, const QString &userId,
                      std::function<void(const QString &)> out);
