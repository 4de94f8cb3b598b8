#pragma once

#include "core/realtime/realtime_session.h"

#include <memory>

namespace orvane {

class SessionManager;

// The signed-in session as the realtime channel uses it, over the one SessionManager.
class SessionManagerRealtimeSession final : public RealtimeSession {
public:
    explicit SessionManagerRealtimeSession(std::shared_ptr<SessionManager> manager);

    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds margin) override;
    std::optional<QString> currentAccessToken() const override;
    // Started, not waited for; the manager's refresh never fails.
    void refreshProfile() override;

private:
    std::shared_ptr<SessionManager> m_manager;
};

} // namespace orvane
