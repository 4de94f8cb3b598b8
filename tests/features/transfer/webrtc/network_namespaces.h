#pragma once

// Network namespaces for tests that gather ICE candidates (as root): nothing
// in them reaches this machine's real interfaces. The links are not named
// veth*: libnice leaves out interfaces by that prefix.

#include "support/run_until.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

namespace orvane::test {

struct IpCommand {
    int exitCode = -1;
    QString output;
};

inline IpCommand runIp(const QStringList &args)
{
    QProcess ip;
    ip.setProcessChannelMode(QProcess::MergedChannels);
    ip.start(QStringLiteral("ip"), args);
    ip.waitForFinished(10000);
    return {ip.exitStatus() == QProcess::NormalExit ? ip.exitCode() : -1, QString::fromLocal8Bit(ip.readAll())};
}

// Namespaces made by `ip netns add`, removed with this object: runs the steps
// that make them (the first failure stops them, in error) and waits until
// duplicate address detection has passed on their links, since libnice's
// gathering stalls on tentative IPv6 link-local addresses.
class MadeNamespaces {
public:
    MadeNamespaces() = default;
    ~MadeNamespaces()
    {
        for (const QString &name : std::as_const(m_made))
            runIp({"netns", "del", name}); // takes its links along
    }
    MadeNamespaces(const MadeNamespaces &) = delete;
    MadeNamespaces &operator=(const MadeNamespaces &) = delete;

    QString error;

protected:
    bool run(const QList<QStringList> &steps)
    {
        for (const QStringList &step : steps) {
            const IpCommand done = runIp(step);
            if (done.exitCode != 0) {
                error = "ip " + step.join(' ') + ": " + done.output;
                return false;
            }
            if (step.value(0) == u"netns")
                m_made.append(step.value(2));
        }
        return true;
    }
    void awaitSettledAddresses()
    {
        const auto tentative = [this] {
            return std::any_of(m_made.begin(), m_made.end(), [](const QString &ns) {
                return !runIp({"-n", ns, "-o", "addr", "show", "tentative"}).output.trimmed().isEmpty();
            });
        };
        if (error.isEmpty() && !waitUntil([&] { return !tentative(); }, 10000))
            error = QStringLiteral("the link addresses stayed tentative");
    }

private:
    QStringList m_made;
};

// Two namespaces joined by a veth pair with private addresses (10.231.61.1 in
// the first, .2 in the second), or (alone) one namespace holding both ends;
// removed with this object.
class NamespacePair : public MadeNamespaces {
public:
    explicit NamespacePair(bool alone = false)
    {
        const QString tag = QString::number(getpid());
        names = {QStringLiteral("orvane-rtc-%1-a").arg(tag)};
        addresses = {QStringLiteral("10.231.61.1")};
        QList<QStringList> steps{{"netns", "add", names[0]}};
        const QStringList links{QStringLiteral("orva%1").arg(tag), QStringLiteral("orvb%1").arg(tag)};
        addresses.append(QStringLiteral("10.231.61.2"));
        if (!alone) {
            names.append(QStringLiteral("orvane-rtc-%1-b").arg(tag));
            steps.append({"netns", "add", names[1]});
        }
        const QString second = names.value(1, names[0]);
        steps.append(
            {"link", "add", links[0], "netns", names[0], "type", "veth", "peer", "name", links[1], "netns", second});
        for (int i = 0; i < 2; ++i) {
            const QString ns = i == 0 ? names[0] : second;
            steps.append({"-n", ns, "addr", "add", addresses[i] + "/24", "dev", links[i]});
            steps.append({"-n", ns, "link", "set", links[i], "up"});
        }
        if (run(steps))
            awaitSettledAddresses();
    }

    QStringList names;
    QStringList addresses;
};

// A hub namespace and leaf namespaces, each leaf joined to the hub by a veth
// pair: leaf i is 10.231.<60+i>.2, its side of the hub 10.231.<60+i>.1, and
// every leaf's default route goes through the hub. The hub also holds
// serviceAddress (10.231.200.1) on its loopback, for what every leaf reaches:
// the service, a relay. With forwarding on, the hub routes between the leaves;
// off, a leaf reaches the hub and nothing else.
class HubNetwork : public MadeNamespaces {
public:
    explicit HubNetwork(int leafCount)
    {
        static int made = 0;
        const QString tag = QStringLiteral("%1-%2").arg(getpid()).arg(made++);
        hub = QStringLiteral("orvane-hub-%1").arg(tag);
        QList<QStringList> steps{{"netns", "add", hub},
                                 {"-n", hub, "link", "set", "lo", "up"},
                                 {"-n", hub, "addr", "add", serviceAddress + "/32", "dev", "lo"}};
        for (int i = 0; i < leafCount; ++i) {
            const QString leaf = QStringLiteral("orvane-leaf-%1-%2").arg(tag).arg(i);
            const QString net = QStringLiteral("10.231.%1.").arg(60 + i);
            const QString hubLink = QStringLiteral("orvh%1x%2").arg(made * 100 + i).arg(getpid() % 100000);
            const QString leafLink = QStringLiteral("orvl%1x%2").arg(made * 100 + i).arg(getpid() % 100000);
            leaves.append(leaf);
            leafAddresses.append(net + "2");
            steps.append({"netns", "add", leaf});
            steps.append({"-n", leaf, "link", "set", "lo", "up"});
            steps.append(
                {"link", "add", hubLink, "netns", hub, "type", "veth", "peer", "name", leafLink, "netns", leaf});
            steps.append({"-n", hub, "addr", "add", net + "1/24", "dev", hubLink});
            steps.append({"-n", leaf, "addr", "add", net + "2/24", "dev", leafLink});
            steps.append({"-n", hub, "link", "set", hubLink, "up"});
            steps.append({"-n", leaf, "link", "set", leafLink, "up"});
            steps.append({"-n", leaf, "route", "add", "default", "via", net + "1"});
        }
        if (!run(steps))
            return;
        setForwarding(false);
        awaitSettledAddresses();
    }

    // Whether the hub routes between the leaves (its own sysctl, not the machine's).
    bool setForwarding(bool on)
    {
        QProcess sysctl;
        sysctl.start(QStringLiteral("ip"),
                     {"netns", "exec", hub, "sysctl", "-qw", QStringLiteral("net.ipv4.ip_forward=%1").arg(on ? 1 : 0)});
        return sysctl.waitForFinished(10000) && sysctl.exitCode() == 0;
    }

    const QString serviceAddress = QStringLiteral("10.231.200.1");
    QString hub;
    QStringList leaves;
    QStringList leafAddresses;
};

// Moves the calling thread (and the threads it starts afterwards) into a
// namespace made by `ip netns add`, and back when destroyed.
class EnteredNamespace {
public:
    explicit EnteredNamespace(const QString &name)
    {
        m_home = ::open("/proc/self/task/" + QByteArray::number(gettid()) + "/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = ::open(("/run/netns/" + name).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        entered = m_home >= 0 && target >= 0 && setns(target, CLONE_NEWNET) == 0;
        if (target >= 0)
            ::close(target);
    }
    ~EnteredNamespace()
    {
        if (entered)
            setns(m_home, CLONE_NEWNET);
        if (m_home >= 0)
            ::close(m_home);
    }
    EnteredNamespace(const EnteredNamespace &) = delete;
    EnteredNamespace &operator=(const EnteredNamespace &) = delete;

    bool entered = false;

private:
    int m_home = -1;
};

} // namespace orvane::test
