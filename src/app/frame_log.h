#pragma once

class QQuickWindow;

namespace orvane {

// With ORVANE_FRAME_LOG set, every frame the window swaps is written to
// stderr as "orvane-frame <CLOCK_MONOTONIC ns>", so that a driver outside the
// process can count idle frames and measure the gaps between frames while it
// scrolls. Unlike the frame-rate overlay it asks for no frames of its own.
void installFrameLog(QQuickWindow *window);

} // namespace orvane
