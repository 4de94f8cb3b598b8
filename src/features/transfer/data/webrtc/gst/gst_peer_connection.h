#pragma once

// The peer connection on GStreamer's webrtcbin. GStreamer calls back on its
// own threads; every callback is queued to the thread the connection lives on
// and dropped once the connection has closed or is gone.

#include "features/transfer/data/webrtc/webrtc_peer.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace orvane::transfer::webrtc {

// The GStreamer elements a connection needs that this machine lacks (webrtcbin,
// libnice's ICE elements, SCTP, DTLS); empty when all are there.
QStringList missingGstWebRtcElements();

// Throws std::runtime_error when webrtcbin cannot be made. A TURN server that
// webrtcbin refuses is reported by operationFailed() (without its URI).
std::unique_ptr<PeerConnection> createGstPeerConnection(const QList<IceServer> &iceServers);

} // namespace orvane::transfer::webrtc
