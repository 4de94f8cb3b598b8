#pragma once

// The development service's demo on-device bot: when the client runs
// against a development service on this computer, that service names a
// credential file (its demo bot, token and the loopback model provider), and
// the signed-in user who has no credential for that bot yet gets it, so the
// bot answers in the demo hall at once. Never for a service elsewhere.

#include "core/providers/provider_container.h"

#include <QString>

namespace orvane::localdirect {

// Keeps watching while the returned subscription lives. Does nothing (an
// empty subscription) unless the API base is a loopback address.
Subscription adoptDemoCredential(ProviderContainer &container, const QString &file);

} // namespace orvane::localdirect
