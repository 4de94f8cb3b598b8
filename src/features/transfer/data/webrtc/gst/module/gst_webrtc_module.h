#pragma once

// The webrtcbin peer connections as a library of their own that the client
// opens with its first WebRTC connection, so that GStreamer and the dozen
// libraries it brings stay out of start-up. The client holds the connection
// classes' interface (webrtc_peer.h); the library makes connections of it.

#include "features/transfer/data/webrtc/webrtc_peer.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace orvane::transfer::webrtc {

struct GstWebRtcModule {
    // missingGstWebRtcElements() and createGstPeerConnection() (gst_peer_connection.h).
    QStringList (*missingElements)();
    std::unique_ptr<PeerConnection> (*create)(const QList<IceServer> &iceServers);
};

} // namespace orvane::transfer::webrtc

// The library's one entry point.
extern "C" const orvane::transfer::webrtc::GstWebRtcModule *orvane_gst_webrtc_module();
