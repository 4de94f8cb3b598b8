/*
 * Installs the factory that makes WebRTC peer connections for transfers. The first connection
 * asked for resolves the module's entry point and checks its GStreamer elements; the verdict is
 * kept and reused by every later request, good or bad. With a good verdict the module creates the
 * connection, with a bad one the factory throws.
 */
#include "app/transfer_webrtc.h"

#include "core/logging/app_logger.h"
#include "core/platform/own_library.h"
#include "features/transfer/data/webrtc/gst/module/gst_webrtc_module.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane {
namespace {

// What stands in the way of every connection: the library that makes them
// cannot be opened, or GStreamer lacks elements they need. Empty when none.
QString unavailableReason(const transfer::webrtc::GstWebRtcModule *&module)
{
    QString error;
    using Entry = decltype(&orvane_gst_webrtc_module);
    auto *entry = reinterpret_cast<Entry>(
        ownLibrarySymbol(ORVANE_WEBRTC_MODULE_FILE, ORVANE_WEBRTC_MODULE, "orvane_gst_webrtc_module", &error));
    if (!entry)
        return QStringLiteral("WebRTC 直连不可用：无法加载 ") + error;
    // The module is set before its elements are checked, so it can be non-null although a reason
    // is returned; callers go by the reason.
    module = entry();
    const QStringList missing = module->missingElements();
    if (!missing.isEmpty())
        return QStringLiteral("WebRTC 直连不可用：缺少 GStreamer 组件 ") + missing.join(QStringLiteral(", "));
    return {};
}

} // namespace

void installTransferPeerConnections()
{
    struct State {
        std::optional<QString> reason; // known after the first connection
        const transfer::webrtc::GstWebRtcModule *module = nullptr;
    };
    // The lambda outlives this function, and copies of it must share one verdict.
    auto state = std::make_shared<State>();
    transfer::setTransferPeerConnectionFactory([state](const QList<transfer::webrtc::IceServer> &iceServers) {
        // Unset means not checked yet; set but empty means checked and usable.
        if (!state->reason) {
            state->reason = unavailableReason(state->module);
            if (!state->reason->isEmpty())
                AppLogger::instance().warn(*state->reason);
        }
        if (!state->reason->isEmpty())
            throw std::runtime_error(transfer::webRtcUnavailableMessage.toStdString());
        return state->module->create(iceServers);
    });
}

} // namespace orvane
