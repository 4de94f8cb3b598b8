/*
 * Adapts the session manager to the narrow interface the realtime channel works with. Token
 * requests pass straight through, while a profile refresh is started detached so that the caller
 * need not wait.
 */
#include "core/realtime/session_manager_realtime_session.h"

#include "core/auth/session_manager.h"
#include "core/diagnostics/uncaught.h"

namespace orvane {

namespace {

// Drops the profile that the refresh yields, and keeps the task in this coroutine's frame until it
// is done.
QCoro::Task<> awaitProfileRefresh(QCoro::Task<std::optional<UserProfile>> refresh)
{
    co_await refresh;
}

} // namespace

SessionManagerRealtimeSession::SessionManagerRealtimeSession(std::shared_ptr<SessionManager> manager)
    : m_manager(std::move(manager))
{}

QCoro::Task<std::optional<QString>> SessionManagerRealtimeSession::ensureFreshAccessToken(std::chrono::seconds margin)
{
    return m_manager->ensureFreshAccessToken(margin);
}

std::optional<QString> SessionManagerRealtimeSession::currentAccessToken() const
{
    const auto &session = m_manager->current();
    if (!session)
        return std::nullopt;
    return session->accessToken;
}

void SessionManagerRealtimeSession::refreshProfile()
{
    spawnDetached(awaitProfileRefresh(m_manager->refreshProfile()));
}

} // namespace orvane
