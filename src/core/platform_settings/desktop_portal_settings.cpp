/*
 * Merges a one-off Read call and the lasting change signal into one stream of values per watched
 * key. watch() registers the handler and sends the read without blocking; the reply reaches the
 * handler later, from the event loop. onSettingChanged() feeds changes to the same handler, and
 * the generation in m_watches settles which of the two is newer.
 */
#ifdef ORVANE_HAS_DBUS

#include "core/platform_settings/desktop_portal_settings.h"

#include "core/logging/app_logger.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace orvane {
namespace {

// The newline keeps the parts apart: without it, "a" + "bc" and "ab" + "c" would share one entry.
QString watchId(const QString &nameSpace, const QString &key)
{
    return nameSpace + QLatin1Char('\n') + key;
}

} // namespace

DesktopPortalSettings::DesktopPortalSettings(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{}

QVariant DesktopPortalSettings::unwrap(const QVariant &value)
{
    QVariant v = value;
    // Bounded: a hostile bus peer could nest variants deeply.
    for (int depth = 0; depth < 8 && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    // Still wrapped after eight layers: a value nested nine deep comes back invalid, like one that
    // is not known.
    if (v.metaType() == QMetaType::fromType<QDBusVariant>())
        return {};
    return v;
}

void DesktopPortalSettings::watch(const Key &key, Handler handler)
{
    // Without a bus the handler runs before watch() returns and is not stored, so no later change
    // reaches it.
    if (!m_bus.isConnected()) {
        handler(QVariant());
        return;
    }
    // One subscription serves every key; after a failure the next watch() tries again.
    if (!m_connected) {
        // The slot's QDBusVariant must be a known type before the bus can match it.
        qRegisterMetaType<QDBusVariant>();
        // Subscribe before reading, so that no change between the two is missed.
        m_connected = m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path),
                                    QString::fromLatin1(interface), QStringLiteral("SettingChanged"), this,
                                    SLOT(onSettingChanged(QString, QString, QDBusVariant)));
        if (!m_connected)
            AppLogger::instance().warn(QStringLiteral("无法订阅桌面外观设置的变化"), m_bus.lastError().message());
    }
    const QString id = watchId(key.nameSpace, key.key);
    m_watches.insert(id, Watch{key, std::move(handler), 0});

    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                                       QString::fromLatin1(interface), QStringLiteral("Read"));
    call << key.nameSpace << key.key;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // Example: the read leaves at generation 0, a signal raises it to 1, and the reply finds 1 !=
    // 0 and is dropped.
    const quint64 generation = m_watches.value(id).generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id, generation](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        auto it = m_watches.find(id);
        if (it == m_watches.end() || it->generation != generation)
            return; // a change signal came first and is newer
        QDBusPendingReply<QDBusVariant> reply = *w;
        // No portal, no such key, or an older portal: nothing known.
        const QVariant value = reply.isError() ? QVariant() : unwrap(QVariant::fromValue(reply.value()));
        // Copied, because a handler that calls watch() changes m_watches and could destroy the
        // function while it runs.
        const Handler handler = it->handler;
        handler(value);
    });
}

void DesktopPortalSettings::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    auto it = m_watches.find(watchId(nameSpace, key));
    if (it == m_watches.end())
        return;
    ++it->generation;
    const Handler handler = it->handler;
    handler(unwrap(QVariant::fromValue(value)));
}

} // namespace orvane

#endif
