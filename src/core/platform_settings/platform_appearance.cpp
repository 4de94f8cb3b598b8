/*
 * Combines what the desktop reports with optional overrides and publishes one brightness and one
 * animation flag. The desktop values come from the palette and preferences on macOS, read again on
 * application events, or from portal watches where D-Bus is built in. Each setter stores its own
 * input and then calls publish(), which works out both results afresh, so the order in which
 * inputs arrive does not matter.
 */
#include "core/platform_settings/platform_appearance.h"

#include "core/platform_settings/desktop_portal_settings.h"

#include <QEvent>
#include <QGuiApplication>

#ifdef ORVANE_HAS_DBUS
#include <QDBusConnection>
#endif

#ifdef Q_OS_MACOS
#include <CoreFoundation/CoreFoundation.h>
#include <QPalette>
#endif

namespace orvane {
namespace {

#ifdef ORVANE_HAS_DBUS
// Tested before toLongLong(), which also converts other types: a bool true or the string "1" would
// otherwise pass for 1 and read as dark.
bool isWholeNumber(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return true;
    default:
        return false;
    }
}

// org.freedesktop.appearance color-scheme: 0 no preference, 1 dark, 2 light.
std::optional<PlatformBrightness> brightnessFromColorScheme(const QVariant &value)
{
    if (!isWholeNumber(value))
        return std::nullopt;
    switch (value.toLongLong()) {
    case 1:
        return PlatformBrightness::dark;
    // No preference counts as an answer, light. An unlisted number such as 3 gives nullopt
    // instead; publish() shows light for both, but desktopBrightness() tells them apart.
    case 0:
    case 2:
        return PlatformBrightness::light;
    default:
        return std::nullopt;
    }
}
#endif

} // namespace

PlatformAppearance::PlatformAppearance() = default;

PlatformAppearance::~PlatformAppearance()
{
    if (m_following && qGuiApp)
        qGuiApp->removeEventFilter(this);
}

PlatformAppearance &PlatformAppearance::instance()
{
    // The static's initializer runs once, even with several threads calling. The object is never
    // deleted, so its destructor does not run during process exit.
    static PlatformAppearance *appearance = [] {
        auto *a = new PlatformAppearance; // lives as long as the process
        a->followDesktop();
        return a;
    }();
    return *appearance;
}

void PlatformAppearance::overrideBrightness(std::optional<PlatformBrightness> value)
{
    m_brightnessOverride = value;
    publish();
}

void PlatformAppearance::overrideDisableAnimations(std::optional<bool> value)
{
    m_disableAnimationsOverride = value;
    publish();
}

void PlatformAppearance::setDesktopBrightness(std::optional<PlatformBrightness> value)
{
    m_desktopBrightness = value;
    publish();
}

void PlatformAppearance::setDesktopDisableAnimations(std::optional<bool> value)
{
    m_desktopDisableAnimations = value;
    publish();
}

void PlatformAppearance::publish()
{
    // Override first, then desktop, then default. With the desktop dark and an override of light
    // the result is light; clearing the override brings dark back, because the desktop value was
    // kept.
    m_brightness.set(m_brightnessOverride.value_or(m_desktopBrightness.value_or(PlatformBrightness::light)));
    m_disableAnimations.set(m_disableAnimationsOverride.value_or(m_desktopDisableAnimations.value_or(false)));
}

void PlatformAppearance::followDesktop()
{
    if (m_following)
        return;
#ifdef Q_OS_MACOS
    m_following = true;
    if (qGuiApp)
        qGuiApp->installEventFilter(this);
    // The event filter reports only later changes, so the starting values are read here.
    readMacAppearance();
#elif defined(ORVANE_HAS_DBUS)
    QDBusConnection bus = QDBusConnection::sessionBus();
    // With no connection m_following stays false, so a later followDesktop() can try again.
    if (bus.isConnected())
        followPortal(bus);
#endif
}

#ifdef ORVANE_HAS_DBUS
void PlatformAppearance::followPortal(const QDBusConnection &bus)
{
    m_following = true;
    // Replaces any earlier portal reader. The handlers below may capture this, because the reader
    // is owned here and ends with this object.
    m_portal = std::make_unique<DesktopPortalSettings>(bus);
    m_portal->watch({QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")},
                    [this](const QVariant &value) { setDesktopBrightness(brightnessFromColorScheme(value)); });
    // GNOME's switch, which its accessibility panel's "reduce animation" turns off.
    m_portal->watch({QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")},
                    [this](const QVariant &value) {
                        // The switch enables while the published flag disables, hence the
                        // negation: false gives true. The type is tested first because an invalid
                        // value's toBool() is also false and would turn animations off.
                        if (value.metaType() == QMetaType::fromType<bool>())
                            setDesktopDisableAnimations(!value.toBool());
                        else
                            setDesktopDisableAnimations(std::nullopt);
                    });
}
#endif

// A filter on the application object sees the events of other objects too, hence the test of
// watched. It returns false so that each event still reaches its receiver.
bool PlatformAppearance::eventFilter(QObject *watched, QEvent *event)
{
#ifdef Q_OS_MACOS
    // The system's appearance switch reaches Qt as a new application palette;
    // the accessibility setting is read again whenever the app comes forward.
    if (watched == qGuiApp &&
        (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::ApplicationActivate))
        readMacAppearance();
#else
    Q_UNUSED(watched);
    Q_UNUSED(event);
#endif
    return false;
}

#ifdef Q_OS_MACOS
void PlatformAppearance::readMacAppearance()
{
    if (qGuiApp) {
        const QColor window = QGuiApplication::palette().color(QPalette::Window);
        // Lightness runs from 0 to 255: a window colour at 30 reads as dark, one at 236 as light.
        setDesktopBrightness(window.lightness() < 128 ? PlatformBrightness::dark : PlatformBrightness::light);
    }
    // System Settings > Accessibility > Display > Reduce motion.
    Boolean valid = false;
    const Boolean reduce =
        CFPreferencesGetAppBooleanValue(CFSTR("reduceMotion"), CFSTR("com.apple.universalaccess"), &valid);
    // A missing or non-boolean preference leaves valid false and is stored as none, not as a
    // request to keep animations.
    setDesktopDisableAnimations(valid ? std::optional<bool>(reduce != 0) : std::nullopt);
}
#endif

} // namespace orvane
