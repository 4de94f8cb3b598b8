/*
 * Follows two shared sources, the offline flag and the application lifecycle, and runs at most one
 * connectivity probe at a time. build() subscribes through start(), and each flag change clears
 * the timers and the failure count before arming new ones if the client is offline. The probe
 * timer, a manual reconnect or a return to the foreground leads to runProbe(), whose coroutine
 * hands its outcome to onProbeSucceeded() or onProbeFailed(). publish() then compares snapshots
 * and emits signals only for what differs.
 */
#include "shared/widgets/offline_banner/offline_banner_controller.h"
#include "core/actions/action_state.h"

#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/logging/redact.h"
#include "core/offline/offline_state.h"
#include "core/realtime/realtime_sync_registry.h"
#include "core/time/orvane_time.h"
#include "core/wiring/core_providers.h"

#include <utility>

namespace orvane {

// The flag drops first, so a probe still awaiting its reply ends without touching the members.
// stop() does nothing if disposal has already run it.
OfflineBannerController::~OfflineBannerController()
{
    *m_alive = false;
    stop();
}

quint64 OfflineBannerController::build(Ref &ref)
{
    m_container = &ref.container();
    ref.onDispose([this] {
        stop();
        m_probeTimer.reset();
        m_collapseTimer.reset();
    });
    start();
    // The provider's value is constant; changes reach readers through the property signals.
    return 0;
}

void OfflineBannerController::stop()
{
    if (!m_started)
        return;
    m_started = false;
    OfflineState::offline().unsubscribe(m_offlineToken);
    OfflineState::cachedAt().unsubscribe(m_cachedAtToken);
    ApplicationLifecycle::instance().state().unsubscribe(m_lifecycleToken);
}

qint64 OfflineBannerController::pauseFor(int attempts)
{
    switch (attempts) {
    case 0:
        return 6000;
    case 1:
        return 12000;
    case 2:
        return 24000;
    default:
        return 30000;
    }
}

QString OfflineBannerController::textFor(const std::optional<QDateTime> &cachedAt)
{
    if (!cachedAt || !cachedAt->isValid())
        return QStringLiteral("已离线 · 只能查看");
    // Instant is built from microseconds, so 1500 ms becomes 1500000.
    const auto instant = Instant(std::chrono::microseconds(cachedAt->toMSecsSinceEpoch() * 1000));
    return QStringLiteral("已离线 · 显示 ") + OrvaneTime::monthDayMinute(instant) + QStringLiteral(" 的内容");
}

const QStringList &OfflineBannerController::refreshTargets()
{
    static const QStringList targets{
        RealtimeSyncTarget::orvaneList,    RealtimeSyncTarget::notifications, RealtimeSyncTarget::blueprintFavorites,
        RealtimeSyncTarget::blueprintList, RealtimeSyncTarget::taskList,      RealtimeSyncTarget::taskOverview,
        RealtimeSyncTarget::taskDetail,    RealtimeSyncTarget::timeline,      RealtimeSyncTarget::localHosts,
    };
    return targets;
}

OfflineBannerController::Shown OfflineBannerController::shown() const
{
    return {offline(), text(), m_expanded, m_dismissed, pillShown(), m_probing, m_attempts};
}

void OfflineBannerController::publish()
{
    const Shown now = shown();
    // The new snapshot is stored before any signal goes out, so a handler that leads back here
    // compares against current values.
    const Shown before = std::exchange(m_shown, now);
    if (now.offline != before.offline || now.text != before.text)
        emit offlineChanged();
    // pillShown also depends on the offline flag, so going online can emit this while expanded and
    // dismissed stay as they were.
    if (now.expanded != before.expanded || now.dismissed != before.dismissed || now.pillShown != before.pillShown)
        emit pillChanged();
    if (now.probing != before.probing || now.attempts != before.attempts)
        emit probingChanged();
}

void OfflineBannerController::start()
{
    if (m_started)
        return;
    m_started = true;
    // Set before subscribing, because onLifecycle() ignores a state that matches it.
    m_foreground = ApplicationLifecycle::instance().isResumed();
    m_offlineToken = OfflineState::offline().subscribe([this](const bool &) { onOfflineChanged(); });
    m_cachedAtToken = OfflineState::cachedAt().subscribe([this](const auto &) { publish(); });
    m_lifecycleToken =
        ApplicationLifecycle::instance().state().subscribe([this](const LifecycleState &s) { onLifecycle(s); });
    // Takes up the current flag, as the client may already be offline when the controller is
    // built.
    onOfflineChanged();
}

bool OfflineBannerController::offline() const
{
    return OfflineState::isOffline();
}

QString OfflineBannerController::text() const
{
    return textFor(OfflineState::cachedAt().value());
}

QString OfflineBannerController::reconnectLabel() const
{
    return m_probing ? QStringLiteral("连接中…") : QStringLiteral("重连");
}

void OfflineBannerController::onOfflineChanged()
{
    // Timers of the previous period must not fire into the new one, whichever way the flag turned.
    m_probeTimer.reset();
    m_collapseTimer.reset();
    m_attempts = 0;
    if (offline()) {
        m_dismissed = false;
        m_expanded = true;
        scheduleCollapse();
        scheduleProbe();
    }
    publish();
}

void OfflineBannerController::onLifecycle(LifecycleState state)
{
    // Only resumed counts as foreground, so a move between two other states changes nothing.
    const bool foreground = state == LifecycleState::resumed;
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    if (!offline())
        return;
    if (foreground) {
        // runProbe() returns early while a probe is in flight, so the count is cleared here as
        // well.
        m_attempts = 0;
        runProbe(true);
    } else {
        m_probeTimer.reset();
    }
    publish();
}

void OfflineBannerController::scheduleCollapse()
{
    m_collapseTimer = singleShot(4000, [this] {
        if (m_probing)
            return; // the pill stays until closed or back online
        m_expanded = false;
        publish();
    });
}

void OfflineBannerController::scheduleProbe()
{
    m_probeTimer.reset();
    if (!m_foreground || !offline())
        return;
    m_probeTimer = singleShot(pauseFor(m_attempts), [this] {
        if (m_foreground && offline())
            runProbe(false);
    });
}

void OfflineBannerController::reconnect()
{
    runProbe(true);
}

void OfflineBannerController::collapse()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    publish();
}

void OfflineBannerController::runProbe(bool manual)
{
    // A call during a probe is dropped; if the running probe fails, it schedules the next one
    // itself.
    if (m_probing)
        return;
    if (manual)
        m_attempts = 0;
    Probe probe = effectiveProbe();
    m_probing = true;
    publish();
    spawnDetached(this, probeTask(QPointer<OfflineBannerController>(this), m_alive, std::move(probe)),
                  "probe the connection");
}

// Static, with its arguments taken by value: the coroutine frame owns the pointer, the flag and
// the probe, so they stay valid if the controller goes during the wait.
QCoro::Task<> OfflineBannerController::probeTask(QPointer<OfflineBannerController> self, std::shared_ptr<bool> alive,
                                                 Probe probe)
{
    bool ok = false;
    bool expected = true;
    QString failure;
    try {
        // An empty probe takes the unexpected path: it is logged and counted as a failure, so the
        // retries go on.
        if (!probe)
            throw std::runtime_error("no connectivity probe");
        auto sent = probe();
        co_await sent;
        ok = true;
    } catch (const ApiException &) {
        // Every transport failure: silent, only the schedule advances.
    } catch (...) {
        expected = false;
        failure = redactSecrets(NetworkFailure::describe(std::current_exception()));
    }
    // Members may be used only after this check, since the controller can be destroyed during the
    // await.
    if (!*alive || !self)
        co_return;
    if (!expected)
        AppLogger::instance().warn(QStringLiteral("离线横幅的连通探测意外失败，稍后再试"), failure);
    if (ok)
        self->onProbeSucceeded();
    else
        self->onProbeFailed();
    // Cleared after the outcome is handled, so a runProbe() call made meanwhile is refused.
    self->m_probing = false;
    self->publish();
}

void OfflineBannerController::onProbeSucceeded()
{
    m_attempts = 0;
    // The client is marked online before the reloads are requested, so they don't start under the
    // offline flag.
    OfflineState::markOnline();
    refreshOthers();
}

void OfflineBannerController::onProbeFailed()
{
    // Any failure counts: an unexpected one must not leave the client
    // read-only until the user acts.
    ++m_attempts;
    // The count has already risen, so a first failure turns 0 into 1 and waits 12 s, not 6 s.
    scheduleProbe();
}

OfflineBannerController::Probe OfflineBannerController::effectiveProbe()
{
    if (m_probe)
        return m_probe;
    if (!m_container)
        return {};
    std::shared_ptr<ApiClient> api;
    try {
        api = m_container->read(apiClientProvider);
    } catch (...) {
        return {};
    }
    // The lambda shares ownership of the client and probeTask() keeps the lambda, so the client
    // outlives the request.
    return [api]() -> QCoro::Task<> { return api->probe(); };
}

void OfflineBannerController::refreshOthers()
{
    // A callback from setRefresh() replaces the registry entirely and needs no container.
    if (m_refresh) {
        for (const QString &target : refreshTargets())
            m_refresh(target);
        return;
    }
    if (!m_container)
        return;
    for (const QString &target : refreshTargets())
        RealtimeSyncRegistry::instance().refresh(*m_container, target);
}

} // namespace orvane
