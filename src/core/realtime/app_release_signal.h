#pragma once

#include "core/realtime/event_stream.h"

#include <QString>

namespace orvane {

// The process-wide signal that a new release of the application was
// published, carrying the platform's name ("macos", ...). The realtime service
// publishes into it; the home shell listens and checks for an update. A
// listener receives only what is published after it subscribed.
class AppReleaseSignal {
public:
    static void publish(const QString &platform) { stream().add(platform); }
    static EventStream<QString> &stream();
};

} // namespace orvane
