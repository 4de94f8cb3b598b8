#pragma once

// What the parts of the desktop host controller share.

#include <QString>
#include <exception>

namespace orvane::localhosts::detail {

// How a failure reads for the user: the service's user message, a state
// error's sentence, else the failure's description.
QString failureText(const std::exception_ptr &error);

// A development build talks to a service over plain http on this computer;
// only there are the daemon's scripts searched below the current folder.
bool isDevelopmentService(const QString &apiBase);

inline constexpr qint64 kProbeMs = 15'000;
// The state is published at most once in this time.
inline constexpr qint64 kFrameMs = 16;

} // namespace orvane::localhosts::detail
