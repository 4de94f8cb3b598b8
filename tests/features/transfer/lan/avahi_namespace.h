#pragma once

// An avahi-daemon for tests (as root): it runs in a network namespace of its
// own on a veth pair with private addresses, so nothing multicasts on this
// machine's interfaces, and answers on a private message bus in a temporary
// folder that this process (and the avahi tools it starts) is pointed at.

#include "../webrtc/network_namespaces.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cctype>
#include <memory>
#include <unistd.h>

namespace orvane::test {

// One instance as `avahi-browse -rp` reports it once resolved.
struct BrowsedInstance {
    QString name;
    quint16 port = 0;
    QMap<QString, QString> txt;
};

class AvahiNamespace {
public:
    // Empty when the daemon runs; otherwise why the tests skip.
    static QString unavailable()
    {
        if (geteuid() != 0)
            return QStringLiteral("needs root: avahi-daemon runs in a network namespace of its own");
        for (const char *tool : {"ip", "dbus-daemon", "avahi-daemon", "avahi-browse", "avahi-publish"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() &&
                QStandardPaths::findExecutable(QString::fromLatin1(tool), {QStringLiteral("/usr/sbin")}).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        return {};
    }

    AvahiNamespace() : m_namespace(true)
    {
        if (!m_namespace.error.isEmpty()) {
            error = m_namespace.error;
            return;
        }
        const QString dir = m_dir.path();
        // The message bus library reads the address once per process, so
        // every daemon of this process listens on the same path.
        const QString busDir = QDir::tempPath() + QStringLiteral("/orvane-lan-bus-%1").arg(getpid());
        QDir().mkpath(busDir);
        const QString bus = busDir + QStringLiteral("/bus");
        QFile::remove(bus);
        writeFile(dir + QStringLiteral("/bus.conf"),
                  QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\""
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig><type>system</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>"
                                 "<policy context=\"default\"><allow user=\"*\"/><allow own=\"*\"/>"
                                 "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/></policy></busconfig>\n")
                      .arg(bus));
        // Both ends of the pair are in the one namespace: avahi listens on one.
        const QString link = QStringLiteral("orva%1").arg(getpid());
        writeFile(dir + QStringLiteral("/avahi.conf"),
                  QStringLiteral("[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=%1\nenable-dbus=yes\n"
                                 "ratelimit-interval-usec=1000000\nratelimit-burst=1000\n"
                                 "[wide-area]\nenable-wide-area=no\n"
                                 "[publish]\npublish-hinfo=no\npublish-workstation=no\n")
                      .arg(link));

        m_bus.setProcessChannelMode(QProcess::MergedChannels);
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--nofork"), QStringLiteral("--config-file=") + dir + QStringLiteral("/bus.conf")});
        if (!m_bus.waitForStarted(5000) || !waitUntil([&] { return QFile::exists(bus); }, 5000)) {
            error = QStringLiteral("the message bus did not start: ") + QString::fromLocal8Bit(m_bus.readAll());
            return;
        }
        address = QStringLiteral("unix:path=") + bus;
        m_previousAddress = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());

        // A private /run inside the namespace's mount namespace keeps the
        // daemon's pid file and socket away from the machine's.
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(QStringLiteral("ip"),
                       {QStringLiteral("netns"), QStringLiteral("exec"), m_namespace.names[0], QStringLiteral("sh"),
                        QStringLiteral("-c"),
                        QStringLiteral("mount -t tmpfs none /run && exec avahi-daemon -f '%1/avahi.conf' "
                                       "--no-drop-root --no-chroot --no-rlimits --no-proc-title")
                            .arg(dir)});
        QByteArray seen;
        const bool up = waitUntil(
            [&] {
                seen += m_daemon.readAll();
                return seen.contains("Server startup complete") || m_daemon.state() == QProcess::NotRunning;
            },
            10000);
        if (!up || !seen.contains("Server startup complete"))
            error = QStringLiteral("avahi-daemon did not start: ") + QString::fromLocal8Bit(seen);
    }

    ~AvahiNamespace()
    {
        for (auto &p : m_publishers)
            stopProcess(*p);
        stopProcess(m_daemon);
        stopProcess(m_bus);
        QDir(QDir::tempPath() + QStringLiteral("/orvane-lan-bus-%1").arg(getpid())).removeRecursively();
        if (m_previousAddress.isNull())
            qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
        else
            qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_previousAddress);
    }
    AvahiNamespace(const AvahiNamespace &) = delete;
    AvahiNamespace &operator=(const AvahiNamespace &) = delete;

    // `avahi-browse -rpt _orvane-drop._tcp`: the resolved instances.
    QList<BrowsedInstance> browse() const
    {
        QProcess p;
        p.start(QStringLiteral("avahi-browse"), {QStringLiteral("-rpt"), QStringLiteral("_orvane-drop._tcp")});
        p.waitForFinished(10000);
        QList<BrowsedInstance> out;
        for (const QString &line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList f = line.split(QLatin1Char(';'));
            if (f.size() < 10 || f[0] != u"=")
                continue;
            BrowsedInstance i{f[3], f[8].toUShort(), {}};
            // "k=v" "k=v" ...: the values here hold no quotes or semicolons;
            // bytes outside printable ASCII come as \ and three decimal digits.
            for (QString item : f.mid(9).join(QLatin1Char(';')).split(QStringLiteral("\" \""))) {
                item.remove(QLatin1Char('"'));
                const QByteArray bytes = unescape(item.toLatin1());
                const qsizetype eq = bytes.indexOf('=');
                if (eq > 0)
                    i.txt.insert(QString::fromUtf8(bytes.left(eq)), QString::fromUtf8(bytes.mid(eq + 1)));
            }
            out.append(i);
        }
        return out;
    }

    // Waits until `avahi-browse` shows (or no longer shows) an instance
    // matching the predicate.
    bool waitForBrowsed(const std::function<bool(const QList<BrowsedInstance> &)> &predicate, int timeoutMs = 15000)
    {
        return waitUntil([&] { return predicate(browse()); }, timeoutMs);
    }

    // `avahi-publish -s name _orvane-drop._tcp 41920 txt...`, running until
    // unpublished; true once established.
    QProcess *publish(const QString &name, const QStringList &txt)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral("avahi-publish"),
                 QStringList{QStringLiteral("-s"), name, QStringLiteral("_orvane-drop._tcp"), QStringLiteral("41920")} +
                     txt);
        QByteArray seen;
        waitUntil(
            [&] {
                seen += p->readAll();
                return seen.contains("Established") || p->state() == QProcess::NotRunning;
            },
            10000);
        if (!seen.contains("Established"))
            return nullptr;
        m_publishers.push_back(std::move(p));
        return m_publishers.back().get();
    }
    static void unpublish(QProcess *p) { stopProcess(*p); }

    QString error;
    QString address;

private:
    static QByteArray unescape(const QByteArray &text)
    {
        QByteArray out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(uchar(text[i + 1])) &&
                std::isdigit(uchar(text[i + 2])) && std::isdigit(uchar(text[i + 3]))) {
                out.append(char(text.mid(i + 1, 3).toInt()));
                i += 3;
            } else if (text[i] == '\\' && i + 1 < text.size()) {
                out.append(text[++i]);
            } else {
                out.append(text[i]);
            }
        }
        return out;
    }
    static void writeFile(const QString &path, const QString &text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    static void stopProcess(QProcess &p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(2000);
        }
    }

    QTemporaryDir m_dir;
    NamespacePair m_namespace;
    QProcess m_bus;
    QProcess m_daemon;
    QByteArray m_previousAddress;
    std::vector<std::unique_ptr<QProcess>> m_publishers;
};

} // namespace orvane::test
