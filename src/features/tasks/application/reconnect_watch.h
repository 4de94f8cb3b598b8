#pragma once

// Calls back when the realtime connection comes back after it dropped: the
// events of the gap may never arrive, so what is open loads once more.

#include "core/realtime/realtime_service.h"

#include <functional>
#include <memory>

namespace orvane {

class ReconnectWatch {
public:
    ReconnectWatch() = default;
    ReconnectWatch(const std::shared_ptr<RealtimeService> &service, std::function<void()> onReconnect)
    {
        if (!service)
            return;
        m_state = std::make_shared<State>();
        m_state->seenConnected = service->status().phase == RealtimePhase::connected;
        m_subscription = service->statusChanges().listen(
            [state = m_state, onReconnect = std::move(onReconnect)](const RealtimeStatus &status) {
                if (status.phase == RealtimePhase::connected) {
                    const bool back = state->dropped;
                    state->seenConnected = true;
                    state->dropped = false;
                    if (back)
                        onReconnect();
                } else if (state->seenConnected) {
                    state->dropped = true;
                }
            });
    }

private:
    struct State {
        bool seenConnected = false;
        bool dropped = false;
    };
    std::shared_ptr<State> m_state;
    EventSubscription m_subscription;
};

} // namespace orvane
