#pragma once

// The development service's demo on-device bots: when the client runs
// against a development service on this computer, that service names a
// credential file (its demo hall bot, token and the loopback model provider,
// and a standalone bot on the same provider), and each user who signs in gets
// the hall bot's credential when they have none, or one left from an earlier
// start that still carries the demo key (the provider's port changes at every
// start), so the bot answers in the demo hall at once; and the standalone bot
// joins their list of on-device bots when it is not there. Never for a service
// elsewhere.

#include "core/providers/provider_container.h"

#include <QString>

namespace orvane::localdirect {

// Keeps watching the session while the returned subscription lives. Does
// nothing (an empty subscription) unless the API base is a loopback address.
Subscription adoptDemoCredential(ProviderContainer &container, const QString &file);

} // namespace orvane::localdirect
