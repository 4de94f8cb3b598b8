#pragma once

#include "core/appearance/accent_preset.h"
#include "core/platform_settings/application_lifecycle.h"
#include "core/platform_settings/platform_appearance.h"
#include "core/providers/provider_container.h"
#include "core/time/clock.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQuickWindow;

namespace orvane {

// Turns the appearance preferences into the running app's look. On every
// change of a watched preference (theme mode, night schedule, accent, theme
// style, ambient backdrop, card opacity), of the platform's brightness or of
// the app's lifecycle it decides dark or light, sets the card-opacity factor
// and then the current palette, applies the light or dark theme of the
// accent, and asks for the desktop icon of that look after the next frame.
//
// While the night schedule is on and the app is resumed, one precise one-shot
// timer of the process clock is due at the earlier of the window's next
// boundary and the next :00 or :30; leaving the resumed state cancels it, and
// coming back re-evaluates at once.
class AppAppearance : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged FINAL)

public:
    // Asks for the desktop icon of a look; must not throw.
    using IconSync = std::function<void(AccentPreset, Brightness)>;

    // The container must hold the appearance providers (registerUiProviders,
    // registerDesignProviders) and outlive this object. Without an icon sync
    // the app icon service is used.
    explicit AppAppearance(ProviderContainer &container, PlatformAppearance &platform = PlatformAppearance::instance(),
                           ApplicationLifecycle &lifecycle = ApplicationLifecycle::instance(), IconSync iconSync = {});
    ~AppAppearance() override;

    // The icon is asked for after this window's next frame (without a window:
    // after the current turn of the event loop).
    void attachWindow(QQuickWindow *window);

    bool dark() const { return m_brightness == Brightness::dark; }
    Brightness brightness() const { return m_brightness; }
    // The pending night check, if any.
    std::optional<Clock::TimePoint> nightTimerDue() const { return m_nightDue; }

    // Decides the look again and applies it (every change does this itself).
    void evaluate();

signals:
    // The look changed (brightness or accent).
    void changed();
    void darkChanged();

private:
    void scheduleNightCheck(Clock::TimePoint now);
    void cancelNightCheck();
    void onNightTimer();
    void onLifecycle(LifecycleState state);
    void requestIcon();
    void syncIconNow();

    ProviderContainer &m_container;
    PlatformAppearance &m_platform;
    ApplicationLifecycle &m_lifecycle;
    IconSync m_iconSync;
    std::vector<Subscription> m_subscriptions;
    int m_brightnessToken = -1;
    int m_lifecycleToken = -1;

    LifecycleState m_lifecycleState = LifecycleState::resumed;
    PlatformBrightness m_platformBrightness = PlatformBrightness::light;
    Brightness m_brightness = Brightness::light;
    AccentPreset m_accent = AccentPreset::royal;
    std::optional<bool> m_appliedNight;
    std::unique_ptr<ClockTimer> m_nightTimer;
    std::optional<Clock::TimePoint> m_nightDue;
    bool m_themeApplied = false;
    bool m_iconRequested = false;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameConnection;
};

} // namespace orvane
