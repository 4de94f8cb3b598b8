#pragma once

namespace orvane {

// Direct transfers' WebRTC fallback on GStreamer's webrtcbin. The library
// that makes the connections (and with it GStreamer) is opened, and the
// elements they need are looked up, when the first connection is made; where
// the library cannot be opened or elements are missing, every WebRTC attempt
// fails with webRtcUnavailableMessage and the log says why once.
void installTransferPeerConnections();

} // namespace orvane
