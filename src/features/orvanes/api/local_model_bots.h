#pragma once

#include "core/providers/provider.h"

namespace orvane::orvanes {

// Whether the signed-in user keeps at least one local model bot on this
// device. The on-device bots' feature answers it (see
// installLocalDirectBotsPresence); without it the answer is no.
inline const Provider<bool> hasLocalModelBotsProvider{QStringLiteral("hasLocalModelBots"), [](Ref &) { return false; }};

} // namespace orvane::orvanes
