#pragma once

#include "core/providers/provider.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class ClockTimer;
} // namespace orvane

namespace orvane::shell {

// The automatic update check: asks the service at most once per 30 minutes
// unless forced, and never while an update prompt is on screen. What a check
// asks is given by `setCheck`; until the release resource is wired, a check
// only records its time.
class AppUpdater {
public:
    static constexpr qint64 throttleMs = 30LL * 60 * 1000;

    using Check = std::function<QCoro::Task<>()>;
    void setCheck(Check check) { m_check = std::move(check); }

    // True when a check started.
    bool autoCheck(bool force = false);
    void setPromptOpen(bool open) { m_promptOpen = open; }
    bool promptOpen() const { return m_promptOpen; }
    int checksStarted() const { return m_started; }

private:
    static QCoro::Task<> run(Check check);

    Check m_check;
    std::optional<qint64> m_lastAutoCheckMs;
    bool m_promptOpen = false;
    int m_started = 0;
};

inline const Provider<AppUpdater> appUpdaterProvider{"appUpdater",
                                                     [](Ref &) { return std::make_shared<AppUpdater>(); }};

// When the home shell checks for updates: three seconds after its first
// frame, hourly while the app is in the foreground, on each return to the
// foreground, and at once (forced) when a release for "macos" is announced.
class UpdateCheckSchedule {
public:
    static constexpr qint64 startupDelayMs = 3000;
    static constexpr qint64 hourlyMs = 3600LL * 1000;

    // `check(force)` runs the updater; `foreground` tells whether the app is shown.
    UpdateCheckSchedule(std::function<void(bool force)> check, std::function<bool()> foreground);
    ~UpdateCheckSchedule();

    void firstFrame();
    void resumed();
    void releaseAnnounced(const QString &platform);

private:
    std::function<void(bool)> m_check;
    std::function<bool()> m_foreground;
    std::unique_ptr<ClockTimer> m_hourly;
    std::unique_ptr<ClockTimer> m_startup;
};

} // namespace orvane::shell
