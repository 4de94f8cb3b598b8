#pragma once

#ifdef ORVANE_HAS_DBUS

#include <QDBusConnection>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace orvane {

// Reads settings from the desktop portal (org.freedesktop.portal.Settings)
// and follows its SettingChanged signal. The portal may be missing, slow to
// start or without a key: those read as "not known", never as an error.
class DesktopPortalSettings : public QObject {
    Q_OBJECT

public:
    struct Key {
        QString nameSpace;
        QString key;
    };
    // Called with the key's value as the portal gives it (unwrapped), or an
    // invalid QVariant when the portal cannot tell.
    using Handler = std::function<void(const QVariant &value)>;

    explicit DesktopPortalSettings(QDBusConnection bus, QObject *parent = nullptr);

    // Reads the key now and again whenever the portal reports a change.
    void watch(const Key &key, Handler handler);

    static constexpr const char *service = "org.freedesktop.portal.Desktop";
    static constexpr const char *path = "/org/freedesktop/portal/desktop";
    static constexpr const char *interface = "org.freedesktop.portal.Settings";

    // The portal's Read wraps the value in one variant more than it says; unwraps all.
    static QVariant unwrap(const QVariant &value);

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    struct Watch {
        Key key;
        Handler handler;
        // Bumped by every change signal, so that a Read answer that was sent
        // before the change cannot overwrite it.
        quint64 generation = 0;
    };
    QDBusConnection m_bus;
    QHash<QString, Watch> m_watches; // by "namespace\nkey"
    bool m_connected = false;
};

} // namespace orvane

#endif
