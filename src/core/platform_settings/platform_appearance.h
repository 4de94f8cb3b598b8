#pragma once

#include "core/providers/observable.h"

#include <QObject>
#include <memory>
#include <optional>

#ifdef ORVANE_HAS_DBUS
class QDBusConnection;
#endif

namespace orvane {

enum class PlatformBrightness { light, dark };

class DesktopPortalSettings;

// The desktop's appearance settings that the interface follows: dark or light
// appearance, and the accessibility request to disable animations (reduce
// motion). Linux reads them from the desktop portal and follows its changes;
// macOS from the application's appearance. Each may be pinned by an override
// (tests, previews), which wins over the desktop while it is set.
//
// Until the desktop answers, the brightness is light and animations are on.
class PlatformAppearance : public QObject {
    Q_OBJECT

public:
    PlatformAppearance();
    ~PlatformAppearance() override;

    // The process-wide instance; it starts following the desktop on first use.
    static PlatformAppearance &instance();

    // Subscribe to follow them; only this class sets them.
    Observable<PlatformBrightness> &brightness() { return m_brightness; }
    Observable<bool> &disableAnimations() { return m_disableAnimations; }

    void overrideBrightness(std::optional<PlatformBrightness> value);
    void overrideDisableAnimations(std::optional<bool> value);

    // What the desktop said, none before it answered (or when it cannot tell).
    std::optional<PlatformBrightness> desktopBrightness() const { return m_desktopBrightness; }
    std::optional<bool> desktopDisableAnimations() const { return m_desktopDisableAnimations; }

    // Starts following this platform's settings (once; later calls do nothing).
    void followDesktop();
#ifdef ORVANE_HAS_DBUS
    // Follows the desktop portal on the given bus instead (tests use a private bus).
    void followPortal(const QDBusConnection &bus);
#endif

    // For the sources: the desktop's latest values.
    void setDesktopBrightness(std::optional<PlatformBrightness> value);
    void setDesktopDisableAnimations(std::optional<bool> value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void publish();
#ifdef Q_OS_MACOS
    void readMacAppearance();
#endif

    Observable<PlatformBrightness> m_brightness{PlatformBrightness::light};
    Observable<bool> m_disableAnimations{false};
    std::optional<PlatformBrightness> m_desktopBrightness;
    std::optional<bool> m_desktopDisableAnimations;
    std::optional<PlatformBrightness> m_brightnessOverride;
    std::optional<bool> m_disableAnimationsOverride;
    bool m_following = false;
#ifdef ORVANE_HAS_DBUS
    std::unique_ptr<DesktopPortalSettings> m_portal;
#endif
};

} // namespace orvane
