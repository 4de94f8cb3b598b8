#include "app/transfer_webrtc.h"

#include "core/logging/app_logger.h"
#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane {

void installTransferPeerConnections()
{
    auto missing = std::make_shared<std::optional<QStringList>>();
    transfer::setTransferPeerConnectionFactory([missing](const QList<transfer::webrtc::IceServer> &iceServers) {
        if (!*missing) {
            *missing = transfer::webrtc::missingGstWebRtcElements();
            if (!(*missing)->isEmpty())
                AppLogger::instance().warn(QStringLiteral("WebRTC 直连不可用：缺少 GStreamer 组件 ") +
                                           (*missing)->join(QStringLiteral(", ")));
        }
        if (!(*missing)->isEmpty())
            throw std::runtime_error(transfer::webRtcUnavailableMessage.toStdString());
        return transfer::webrtc::createGstPeerConnection(iceServers);
    });
}

} // namespace orvane
