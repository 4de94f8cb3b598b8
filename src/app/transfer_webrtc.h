#pragma once

namespace orvane {

// Direct transfers' WebRTC fallback on GStreamer's webrtcbin. The elements it
// needs are looked up when the first connection is made (start-up does not
// load GStreamer's plugins); where some are missing every WebRTC attempt fails
// with webRtcUnavailableMessage and the log names them once.
void installTransferPeerConnections();

} // namespace orvane
