/*
 * Builds the signed-in user's realtime service and the values derived from it. The environment
 * provider gathers the inputs, the service is made and started from them, and the change stream
 * and status follow the service. Without a user each has a fallback: no service, a closed stream,
 * a default status.
 */
#include "core/realtime/realtime_providers.h"

#include "core/auth/auth_providers.h"
#include "core/logging/app_logger.h"
#include "core/networking/networking_providers.h"
#include "core/realtime/session_manager_realtime_session.h"

namespace orvane {

namespace detail {

RealtimeEnvironment buildRealtimeEnvironment(Ref &ref)
{
    RealtimeEnvironment env;
    env.userId = *ref.watch(sessionUserIdProvider);
    if (!env.userId)
        return env; // nobody signed in: no service
    env.config = ref.watch(appConfigProvider);
    env.session = std::make_shared<SessionManagerRealtimeSession>(ref.watch(sessionManagerProvider));
    env.logger = ref.watch(appLoggerProvider).get();
    return env;
}

std::shared_ptr<RealtimeService> buildRealtimeService(Ref &ref)
{
    const std::shared_ptr<RealtimeEnvironment> env = ref.watch(realtimeEnvironmentProvider);
    if (!env || !env->userId || !env->config || !env->session)
        return nullptr;
    AppLogger &logger = env->logger ? *env->logger : AppLogger::instance();
    auto service = std::make_shared<RealtimeService>(*env->config, env->session, logger);
    std::weak_ptr<RealtimeService> weak = service;
    // Holds the service weakly, so that the callback does not keep it alive; if it is already
    // gone, there is nothing to dispose.
    ref.onDispose([weak] {
        if (auto s = weak.lock())
            s->dispose();
    });
    service->start();
    return service;
}

std::shared_ptr<EventStream<RealtimeOrvaneChange>> buildOrvaneChanges(Ref &ref)
{
    const std::shared_ptr<RealtimeService> service = ref.watch(realtimeServiceProvider);
    if (!service) {
        auto ended = std::make_shared<EventStream<RealtimeOrvaneChange>>();
        ended->close();
        return ended;
    }
    // Shares the service's ownership: the stream lives as long as it is held.
    return std::shared_ptr<EventStream<RealtimeOrvaneChange>>(service, &service->orvaneChanges());
}

} // namespace detail

RealtimeStatus RealtimeStatusNotifier::build(Ref &ref)
{
    const std::shared_ptr<RealtimeService> service = ref.watch(realtimeServiceProvider);
    // Cancelled before the null check, so an old service can no longer set the state, even when no
    // new one follows.
    m_subscription.cancel();
    if (!service)
        return RealtimeStatus{};
    m_subscription = service->statusChanges().listen([this](const RealtimeStatus &status) { setState(status); });
    // The listener brings later changes; the status at this moment is returned as the starting
    // state.
    return service->status();
}

} // namespace orvane
