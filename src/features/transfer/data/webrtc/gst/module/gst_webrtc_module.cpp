#include "features/transfer/data/webrtc/gst/module/gst_webrtc_module.h"

#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"

extern "C" __attribute__((visibility("default"))) const orvane::transfer::webrtc::GstWebRtcModule *
orvane_gst_webrtc_module()
{
    static const orvane::transfer::webrtc::GstWebRtcModule module{
        &orvane::transfer::webrtc::missingGstWebRtcElements,
        &orvane::transfer::webrtc::createGstPeerConnection,
    };
    return &module;
}
