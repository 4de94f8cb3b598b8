#pragma once

// The service's ICE list as webrtcbin takes it: the first stun: URL as its
// stun-server, every turn:/turns: URL of an entry with a user name and a
// credential as a turn://user:password@host:port URI (turns:// for TLS) with
// both percent-encoded. The TURN URIs carry the credential: never log them.

#include "features/transfer/data/webrtc/webrtc_peer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::transfer::webrtc {

struct WebRtcBinIceServers {
    std::optional<QString> stunServer;
    QStringList turnServers;
};

WebRtcBinIceServers webRtcBinIceServers(const QList<IceServer> &servers);

} // namespace orvane::transfer::webrtc
