/*
 * Creates the one shared stream when it is first asked for.
 */
#include "core/realtime/app_release_signal.h"

namespace orvane {

EventStream<QString> &AppReleaseSignal::stream()
{
    static EventStream<QString> s;
    return s;
}

} // namespace orvane
