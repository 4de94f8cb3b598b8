/*
 * Decides between dark and light and brings palette, theme and icon into line. Preference changes,
 * platform brightness and a resume under the night schedule lead to evaluate(), which reads the
 * preferences afresh but takes brightness and lifecycle from copies their subscriptions keep. The
 * night timer calls it only when the answer for the night differs from the one last applied. Icon
 * requests are gathered behind a flag and carried out later with the newest look.
 */
#include "app/app_appearance.h"

#include "core/actions/action_state.h"
#include "core/logging/app_logger.h"
#include "core/media/app_icon_service.h"
#include "core/providers/ui_providers.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/appearance/accent_preset_controller.h"
#include "shared/design/appearance/ambient_backdrop_controller.h"
#include "shared/design/appearance/theme_style_controller.h"

#include <QQuickWindow>
#include <ctime>

namespace orvane {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;
using std::chrono::minutes;

// The next :00 or :30 of local time after the current minute: at 10:29:59 it
// is 10:30, at 10:30:00 it is 11:00.
Clock::TimePoint nextHalfHour(Clock::TimePoint now)
{
    // The remainder is 0 to 29, so 1 to 30 minutes are added and the result is always after now:
    // 10:47:20 becomes 10:47 plus 13 minutes, 11:00. Local minutes are needed because some zones
    // are 45 minutes off UTC.
    const auto wholeMinute = std::chrono::floor<minutes>(now);
    const std::time_t t = std::chrono::system_clock::to_time_t(wholeMinute);
    std::tm local{};
    localtime_r(&t, &local);
    return wholeMinute + minutes(30 - local.tm_min % 30);
}

// A failure of the icon is only logged.
void syncIconQuietly(AccentPreset accent, Brightness brightness)
{
    spawnDetached(nullptr, AppIconService::syncSilentlyIfDesktop(accent, brightness), "sync the app icon");
}

} // namespace

AppAppearance::AppAppearance(ProviderContainer &container, PlatformAppearance &platform,
                             ApplicationLifecycle &lifecycle, IconSync iconSync)
    : m_container(container), m_platform(platform), m_lifecycle(lifecycle), m_iconSync(std::move(iconSync))
{
    // Filled in when empty, so syncIconNow() can call it without a test.
    if (!m_iconSync)
        m_iconSync = [](AccentPreset accent, Brightness brightness) { syncIconQuietly(accent, brightness); };
    m_nightTimer = Clock::instance().createTimer();
    m_nightTimer->setSingleShot(true);
    m_nightTimer->setCallback([this] { onNightTimer(); });
    // Both copies must be taken before the first evaluate() below, which decides from them.
    m_lifecycleState = m_lifecycle.state().value();
    m_platformBrightness = m_platform.brightness().value();

    const auto again = [this](const auto &) { evaluate(); };
    m_subscriptions.push_back(m_container.listen(themeModeProvider, again));
    m_subscriptions.push_back(m_container.listen(nightModeSettingsProvider, again));
    m_subscriptions.push_back(m_container.listen(accentPresetProvider, again));
    m_subscriptions.push_back(m_container.listen(themeStyleProvider, again));
    m_subscriptions.push_back(m_container.listen(ambientBackdropProvider, again));
    m_subscriptions.push_back(m_container.listen(cardOpacityProvider, again));

    m_brightnessToken = m_platform.brightness().subscribe([this](const PlatformBrightness &b) {
        m_platformBrightness = b;
        evaluate();
    });
    m_lifecycleToken = m_lifecycle.state().subscribe([this](const LifecycleState &s) { onLifecycle(s); });
    evaluate();
}

AppAppearance::~AppAppearance()
{
    // The handlers capture a bare this, so they must be gone before the object is: the platform
    // and lifecycle objects can live on and would call into it.
    cancelNightCheck();
    m_platform.brightness().unsubscribe(m_brightnessToken);
    m_lifecycle.state().unsubscribe(m_lifecycleToken);
    QObject::disconnect(m_frameConnection);
}

void AppAppearance::attachWindow(QQuickWindow *window)
{
    // The former window is let go first, so its frames no longer trigger the icon. A null window
    // leaves requestIcon() on its queued path.
    QObject::disconnect(m_frameConnection);
    m_window = window;
    if (window)
        m_frameConnection = connect(window, &QQuickWindow::frameSwapped, this, &AppAppearance::syncIconNow);
}

void AppAppearance::evaluate()
{
    const ThemeMode mode = m_container.read(themeModeProvider);
    const NightModeSettings night = m_container.read(nightModeSettingsProvider);
    const AccentPreset accent = m_container.read(accentPresetProvider);
    m_container.read(themeStyleProvider); // its controller keeps the palette's style ids
    const AmbientBackdropMode backdrop = m_container.read(ambientBackdropProvider);
    const double cardOpacity = m_container.read(cardOpacityProvider);

    // Before any palette of this look is made, so that its cards carry it.
    AppV2Palette::applyCardOpacity(backdrop, cardOpacity);

    const Clock::TimePoint now = Clock::instance().now();
    bool isDark = false;
    // The schedule overrides both the theme mode and the platform: with it on, a dark theme mode
    // still gives light outside the night window.
    if (night.enabled) {
        isDark = night.window.isNightAt(now);
        m_appliedNight = isDark;
        scheduleNightCheck(now);
    } else {
        isDark =
            mode == ThemeMode::dark || (mode == ThemeMode::system && m_platformBrightness == PlatformBrightness::dark);
        m_appliedNight.reset();
        cancelNightCheck();
    }

    const Brightness brightness = isDark ? Brightness::dark : Brightness::light;
    const AppV2Palette palette = AppV2Palette::of(brightness, accent);
    // Compared before the new palette is set, or the two would always be equal. The flag forces
    // the first run, when the current palette may happen to match although no theme has been
    // applied yet.
    const bool lookChanged = !m_themeApplied || !(AppV2Palette::current().value() == palette);
    AppV2Palette::current().set(palette);
    if (lookChanged) {
        AppTheme::apply(isDark ? AppTheme::dark(accent) : AppTheme::light(accent));
        m_themeApplied = true;
    }
    const bool brightnessChanged = brightness != m_brightness;
    m_brightness = brightness;
    m_accent = accent;
    requestIcon();
    if (brightnessChanged || lookChanged)
        emit changed();
}

void AppAppearance::scheduleNightCheck(Clock::TimePoint now)
{
    // No timer runs outside the resumed state. onLifecycle() evaluates on return, which schedules
    // it again.
    if (m_lifecycleState != LifecycleState::resumed) {
        cancelNightCheck();
        return;
    }
    const NightModeSettings night = m_container.read(nightModeSettingsProvider);
    const auto transition = night.window.nextTransition(now);
    if (!transition) {
        cancelNightCheck();
        return;
    }
    const Clock::TimePoint halfHour = nextHalfHour(now);
    // At 21:40 with a boundary at 21:45, the half hour is 22:00 and the check is due at 21:45.
    const Clock::TimePoint target = *transition < halfHour ? *transition : halfHour;
    // A pending check that is due no later is kept. Waking too early costs only one more check,
    // since onNightTimer() tests the night again and reschedules.
    if (m_nightTimer->isActive() && m_nightDue && target >= *m_nightDue)
        return;
    cancelNightCheck();
    m_nightDue = target;
    // Rounded up: the check must not run before its minute has begun.
    const auto wait = std::chrono::ceil<milliseconds>(target - now);
    m_nightTimer->start(std::max<qint64>(0, wait.count()));
}

void AppAppearance::cancelNightCheck()
{
    m_nightTimer->stop();
    m_nightDue.reset();
}

void AppAppearance::onNightTimer()
{
    // Saved first, because cancelling clears it and the early-wake test below needs it.
    const std::optional<Clock::TimePoint> due = m_nightDue;
    cancelNightCheck();
    if (m_lifecycleState != LifecycleState::resumed)
        return;
    const NightModeSettings night = m_container.read(nightModeSettingsProvider);
    if (!night.enabled)
        return;
    const Clock::TimePoint now = Clock::instance().now();
    if (due && now < *due) {
        // Woken early (a clock change): wait for the rest.
        scheduleNightCheck(now);
        return;
    }
    // Most of the look is left alone while the answer stays the same: a check at 22:30 in a night
    // that began at 22:00 applies nothing.
    if (!m_appliedNight || night.window.isNightAt(now) != *m_appliedNight)
        evaluate();
    // evaluate() may have scheduled already; that timer is then kept unless this target is
    // earlier.
    scheduleNightCheck(Clock::instance().now());
}

void AppAppearance::onLifecycle(LifecycleState state)
{
    AppLogger::instance().info(QStringLiteral("应用生命周期 ") + lifecycleStateName(state));
    // Stored before evaluate(), because scheduleNightCheck() refuses to start a timer while this
    // is not resumed.
    m_lifecycleState = state;
    cancelNightCheck();
    if (state == LifecycleState::resumed && m_container.read(nightModeSettingsProvider).enabled)
        evaluate();
}

void AppAppearance::requestIcon()
{
    // Several changes before the next frame make one request, and syncIconNow() reads the accent
    // and brightness that are current by then.
    if (m_iconRequested)
        return;
    m_iconRequested = true;
    if (m_window) {
        // Asks for a frame, since an idle scene might not draw one and frameSwapped would not
        // come.
        m_window->update();
        return;
    }
    QMetaObject::invokeMethod(this, &AppAppearance::syncIconNow, Qt::QueuedConnection);
}

void AppAppearance::syncIconNow()
{
    // This runs after every frame of the window, so frames without a request must do nothing.
    if (!m_iconRequested)
        return;
    m_iconRequested = false;
    m_iconSync(m_accent, m_brightness);
}

} // namespace orvane
