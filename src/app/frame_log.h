#pragma once

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace orvane {

class ProviderContainer;

// With ORVANE_FRAME_LOG set, every frame the window swaps is written to
// stderr as "orvane-frame <CLOCK_MONOTONIC ns>", so that a driver outside the
// process can count idle frames and measure the gaps between frames while it
// scrolls. Unlike the frame-rate overlay it asks for no frames of its own.
void installFrameLog(QQuickWindow *window);

// With ORVANE_HOST_STATE_LOG set, every state this computer's local host
// publishes is written to stderr as "orvane-host-state <CLOCK_MONOTONIC ns>"
// (a benchmark counts them while the host daemon floods its output). The
// returned object holds the subscription; nothing without the variable.
std::shared_ptr<void> installHostStateLog(ProviderContainer &container);

// With ORVANE_QML_LOAD_LOG set, every QML file the engine's type loader asks
// for is written to stderr as "orvane-qml-load <path>", in the order asked
// (bench/link_order/record.py lays the compiled data of those files first).
void installQmlLoadLog(QQmlEngine &engine);

} // namespace orvane
