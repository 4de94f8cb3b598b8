/*
 * Decides when an automatic update check runs. UpdateCheckSchedule turns timers and app events
 * into calls of its check function, and AppUpdater turns such a call down while a prompt is open
 * or, unless forced, within the throttle time of the last accepted one.
 */
#include "features/shell/application/app_updater.h"

#include "core/actions/action_state.h"
#include "core/logging/app_logger.h"
#include "core/time/clock.h"

#include <exception>

namespace orvane::shell {

bool AppUpdater::autoCheck(bool force)
{
    if (m_promptOpen)
        return false;
    const qint64 now = Clock::instance().monotonicMs();
    if (!force && m_lastAutoCheckMs && now - *m_lastAutoCheckMs < throttleMs)
        return false;
    // Noted before the check runs, so a failed or forced check also starts the throttle time anew.
    m_lastAutoCheckMs = now;
    ++m_started;
    if (m_check)
        spawnDetached(nullptr, run(m_check), "update check");
    return true;
}

// Takes the check by value, so the coroutine keeps its own copy when setCheck replaces m_check
// during the wait.
QCoro::Task<> AppUpdater::run(Check check)
{
    try {
        co_await check();
    } catch (const std::exception &error) {
        AppLogger::instance().debug(QStringLiteral("自动检查更新失败：") + QString::fromUtf8(error.what()));
    } catch (...) {
        AppLogger::instance().debug(QStringLiteral("自动检查更新失败：未知错误"));
    }
}

UpdateCheckSchedule::UpdateCheckSchedule(std::function<void(bool)> check, std::function<bool()> foreground)
    : m_check(std::move(check)), m_foreground(std::move(foreground)), m_hourly(Clock::instance().createTimer())
{
    m_hourly->setSingleShot(false);
    m_hourly->setCallback([this] {
        if (!m_foreground || m_foreground())
            m_check(false);
    });
    m_hourly->start(hourlyMs);
}

UpdateCheckSchedule::~UpdateCheckSchedule() = default;

void UpdateCheckSchedule::firstFrame()
{
    // The timer's existence marks that the startup check was scheduled; later frames change
    // nothing.
    if (m_startup)
        return;
    m_startup = Clock::instance().createTimer();
    m_startup->setSingleShot(true);
    m_startup->setCallback([this] { m_check(false); });
    m_startup->start(startupDelayMs);
}

void UpdateCheckSchedule::resumed()
{
    m_check(false);
}

void UpdateCheckSchedule::releaseAnnounced(const QString &platform)
{
    if (platform == QStringLiteral("macos"))
        m_check(true);
}

} // namespace orvane::shell
