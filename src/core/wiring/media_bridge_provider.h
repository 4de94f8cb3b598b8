#pragma once

#include "core/media/media_bridge.h"
#include "core/providers/provider.h"

#include <memory>

namespace orvane {

// The native media service on orvane/media and orvane/voice_events.
inline const Provider<MediaBridge> mediaBridgeProvider{QStringLiteral("mediaBridge"),
                                                       [](Ref &) { return std::make_shared<MediaBridge>(); }};

} // namespace orvane
