#pragma once

// The notification servers the freedesktop backend is tested against, each on
// a session bus of its own (a dbus-daemon this process starts and ends, so
// the machine's bus is never touched): python3-dbusmock's notification_daemon
// template, which logs every call it gets and emits signals on request, and
// the real dunst on an Xvfb display.

#include "support/private_bus_config.h"
#include "support/run_until.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <sys/prctl.h>

namespace orvane::test {

inline void endProcess(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

// A session bus that activates nothing: only what a test starts answers on it.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        if (!m_dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return;
        }
        const QString config = orvane::test::writePrivateBusConfig(m_dir.path());
        // The bus goes with this process, however the process ends.
        m_daemon.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + config,
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000)) {
            error = QStringLiteral("dbus-daemon did not start");
            return;
        }
        waitUntil([&] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; }, 5000);
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        if (address.isEmpty())
            error = QStringLiteral("dbus-daemon gave no address");
    }
    ~PrivateSessionBus()
    {
        for (const auto &name : m_names)
            QDBusConnection::disconnectFromBus(name);
        endProcess(m_daemon);
    }
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    // A new connection of this process to the bus.
    QDBusConnection connect()
    {
        const QString name = QUuid::createUuid().toString();
        m_names << name;
        return QDBusConnection::connectToBus(address, name);
    }
    // The environment of a child that is to live on this bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        return env;
    }
    bool waitForName(const QString &name, int timeoutMs = 10000)
    {
        QDBusConnection bus = connect();
        return waitUntil([&] { return bus.interface()->isServiceRegistered(name).value(); }, timeoutMs);
    }

    QString address;
    QString error;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QStringList m_names;
};

// One call the mock received, as its log keeps it.
struct MockCall {
    QString method;
    QVariantList args;
};

class MockNotificationDaemon {
public:
    static inline const QString kName = QStringLiteral("org.freedesktop.Notifications");

    // capabilities: what GetCapabilities answers (empty: the template's own list).
    explicit MockNotificationDaemon(PrivateSessionBus &bus, const QString &capabilities = {})
    {
        QStringList args{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                         QStringLiteral("notification_daemon")};
        if (!capabilities.isEmpty())
            args << QStringLiteral("-p") << QStringLiteral("{\"capabilities\": \"%1\"}").arg(capabilities);
        m_process.setProcessEnvironment(bus.environment());
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start(QStringLiteral("/usr/bin/python3"), args);
        m_control = bus.connect();
        if (!m_process.waitForStarted(5000) || !bus.waitForName(kName))
            error = QStringLiteral("python3-dbusmock's notification_daemon did not start");
    }
    // Gone from the bus once destroyed, so that the next server can take the name.
    ~MockNotificationDaemon()
    {
        endProcess(m_process);
        waitUntil([&] { return !m_control.interface()->isServiceRegistered(kName).value(); }, 5000);
    }

    // The calls so far (of `method`, or all), in order, asked on `bus`: they
    // include everything that connection sent before.
    QList<MockCall> callsVia(QDBusConnection bus, const QString &method = {})
    {
        const QDBusMessage reply = bus.call(mock(QStringLiteral("GetCalls")));
        QList<MockCall> out;
        if (reply.type() != QDBusMessage::ReplyMessage)
            return out;
        const QDBusArgument arg = reply.arguments().value(0).value<QDBusArgument>();
        arg.beginArray();
        while (!arg.atEnd()) {
            MockCall c;
            qulonglong stamp = 0;
            arg.beginStructure();
            arg >> stamp >> c.method >> c.args;
            arg.endStructure();
            if (method.isEmpty() || c.method == method)
                out << c;
        }
        arg.endArray();
        return out;
    }
    // Emits a signal of the notification interface from the server's object.
    void emitSignal(const QString &name, const QString &signature, const QVariantList &args)
    {
        QVariantList wrapped;
        for (const auto &a : args)
            wrapped << QVariant::fromValue(QDBusVariant(a));
        QDBusMessage m = mock(QStringLiteral("EmitSignal"));
        m << QStringLiteral("org.freedesktop.Notifications") << name << signature << wrapped;
        m_control.call(m);
    }
    // Replaces a method of the server with Python code (the template's own, delayed, ...).
    void replaceMethod(const QString &name, const QString &in, const QString &out, const QString &code)
    {
        QDBusMessage m = mock(QStringLiteral("AddMethod"));
        m << QStringLiteral("org.freedesktop.Notifications") << name << in << out << code;
        m_control.call(m);
    }

    QString error;

private:
    static QDBusMessage mock(const QString &method)
    {
        return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                              QStringLiteral("/org/freedesktop/Notifications"),
                                              QStringLiteral("org.freedesktop.DBus.Mock"), method);
    }

    QProcess m_process;
    QDBusConnection m_control{QString()};
};

// The real dunst on an Xvfb display of its own, with no configuration but its defaults.
class DunstOnXvfb {
public:
    static QString unavailable()
    {
        for (const char *tool : {"Xvfb", "dunst", "dunstctl"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        return {};
    }

    explicit DunstOnXvfb(PrivateSessionBus &bus) : m_env(bus.environment())
    {
        m_xvfb.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_xvfb.start(QStringLiteral("Xvfb"),
                     {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("800x600x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!m_xvfb.waitForStarted(5000) ||
            !waitUntil([&] { return m_xvfb.canReadLine() || m_xvfb.state() != QProcess::Running; }, 10000)) {
            error = QStringLiteral("Xvfb did not start");
            return;
        }
        m_env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromUtf8(m_xvfb.readLine()).trimmed());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        m_dunst.setProcessEnvironment(m_env);
        m_dunst.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_dunst.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_dunst.start(QStringLiteral("dunst"), {});
        if (!m_dunst.waitForStarted(5000) || !bus.waitForName(QStringLiteral("org.freedesktop.Notifications")))
            error = QStringLiteral("dunst did not take the notification server's name");
    }
    ~DunstOnXvfb()
    {
        endProcess(m_dunst);
        endProcess(m_xvfb);
    }

    // `dunstctl <args>`: what it printed.
    QString control(const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(QStringLiteral("dunstctl"), args);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    int displayed() { return control({QStringLiteral("count"), QStringLiteral("displayed")}).toInt(); }

    QString error;

private:
    QProcessEnvironment m_env;
    QTemporaryDir m_config;
    QProcess m_xvfb;
    QProcess m_dunst;
};

// The hints of a Notify call as the mock logged them.
inline QVariantMap notifyHints(const MockCall &c)
{
    const QVariant v = c.args.value(6);
    if (v.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

} // namespace orvane::test
