#pragma once

// The names the permission guide and the native side of the set-up channel
// share. The guide's calls go to the set-up channel itself
// (`orvane/macos_setup`, which also serves the install fingerprint and the
// secure text input); the native side tells of a change by an event on a
// stream of its own, so that no client handler ever has to be installed on
// the set-up channel.

#include <QString>

namespace orvane::setupguide {

inline QString channelName()
{
    return QStringLiteral("orvane/macos_setup");
}
// The native side's events: each is the text "statusChanged".
inline QString eventChannelName()
{
    return QStringLiteral("orvane/macos_setup/events");
}
inline QString statusChangedEvent()
{
    return QStringLiteral("statusChanged");
}

} // namespace orvane::setupguide
