// The WebRTC file channel between two processes in two network namespaces,
// 1 GiB from one to the other, next to aiortc sending to aiortc over the same
// paths in the same run:
//   direct   the hub between the namespaces routes, no ICE servers (host candidates)
//   relay    the hub does not route; both ends reach each other only through
//            coturn (turnserver) in the hub, with long-term credentials
// Ours is the client's file engine on webrtcbin (webrtc_engine_peer); the
// peer is tests/features/transfer/webrtc/aiortc_transfer_peer.py. Signalling
// goes by lines through this process. Each speed is the sender's, from the
// channel opening to the receiver's done; "in flight" is the most bytes the
// sender had handed to its channel and not yet seen acknowledged. Files live
// on /dev/shm when there is one. Needs root (namespaces), iproute2,
// turnserver and python3-aiortc; without them it reports nothing.

#include "features/transfer/webrtc/file_digest.h"
#include "features/transfer/webrtc/line_signalling_run.h"
#include "features/transfer/webrtc/network_namespaces.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>

using orvane::test::HubNetwork;

namespace {

constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 fileSize = 1024 * MiB;
const QString turnUser = QStringLiteral("orvane-bench");
const QString turnPassword = QStringLiteral("bench-relay-61");

// One end in a namespace: its signalling and its result; its diagnostics
// go to this process's standard error.
struct PeerRun : orvane::test::LineSignallingRun {
    void start(const QString &ns, const QString &home, const QString &program, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.remove(QStringLiteral("XDG_DOWNLOAD_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        LineSignallingRun::start(ns, program, args, env);
    }
};

struct Outcome {
    double mbPerSecond = 0;
    double peakInFlightKiB = 0;
    bool ok = false;
};

struct Setup {
    HubNetwork *net;
    QString folder;
    QString source;
    QString digest;
    QString enginePeer;
    QString aiortcPeer;
};

Outcome transfer(const Setup &setup, bool ours, const QByteArray &ice, const char *what)
{
    const QString home = setup.folder + QStringLiteral("/home-%1").arg(what);
    QDir().mkpath(home);
    PeerRun receiver;
    PeerRun sender;
    const QString size = QString::number(fileSize);
    const QString ns0 = setup.net->leaves[0];
    const QString ns1 = setup.net->leaves[1];
    if (ours) {
        receiver.start(ns1, home, setup.enginePeer,
                       {"--ice", QString::fromUtf8(ice), "receive", "bench.bin", size, setup.digest});
        sender.start(ns0, home, setup.enginePeer, {"--ice", QString::fromUtf8(ice), "send", setup.source});
    } else {
        const QString python = QStringLiteral("/usr/bin/python3");
        receiver.start(ns1, home, python,
                       {setup.aiortcPeer, "--stdio", "--timeout", "900", "--ice", QString::fromUtf8(ice), "--size",
                        size, "--sha256", setup.digest, "--name", "bench.bin", "receive", home + "/aiortc"});
        sender.start(ns0, home, python,
                     {setup.aiortcPeer, "--stdio", "--timeout", "900", "--ice", QString::fromUtf8(ice), "send", "-",
                      setup.source});
    }
    orvane::test::relayUntilEnded(sender, receiver, 960000, 5000);
    Outcome out;
    const QString received = receiver.result ? receiver.result->value("path").toString() : QString();
    out.ok = sender.result && receiver.result && !sender.result->contains("error") &&
             !receiver.result->contains("error") && QFileInfo(received).size() == fileSize;
    if (out.ok) {
        out.mbPerSecond = double(fileSize) / 1e6 / sender.result->value("seconds").toDouble();
        out.peakInFlightKiB = sender.result->value("peakInFlight").toDouble() / 1024;
    } else {
        std::fprintf(stderr, "%s failed: sender %s, receiver %s\n", what,
                     sender.result ? QJsonDocument(*sender.result).toJson(QJsonDocument::Compact).constData() : "-",
                     receiver.result ? QJsonDocument(*receiver.result).toJson(QJsonDocument::Compact).constData()
                                     : "-");
    }
    std::printf("%-16s %8.1f MB/s, at most %.0f KiB in flight%s\n", what, out.mbPerSecond, out.peakInFlightKiB,
                out.ok ? "" : " (FAILED)");
    std::fflush(stdout);
    QDir(home).removeRecursively();
    return out;
}

void writeFileOf(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    QByteArray block(4 * MiB, Qt::Uninitialized);
    quint64 state = 61;
    for (qint64 written = 0; written < size; written += block.size()) {
        for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
            quint64 z = (state += 0x9e3779b97f4a7c15ULL);
            z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
            z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
            z ^= z >> 31;
            std::memcpy(block.data() + i, &z, 8);
        }
        f.write(block.constData(), std::min<qint64>(block.size(), size - written));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("turnserver")).isEmpty()) {
        std::printf("webrtc_channel_bench: needs root, iproute2 and turnserver; nothing measured\n");
        return 0;
    }
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {"-c", "import aiortc, websockets"});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        std::printf("webrtc_channel_bench: needs python3-aiortc and python3-websockets; nothing measured\n");
        return 0;
    }
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    QTemporaryDir root(base + QStringLiteral("/orvane-webrtc-bench-XXXXXX"));
    HubNetwork net(2);
    if (!net.error.isEmpty()) {
        std::fprintf(stderr, "webrtc_channel_bench: %s\n", qPrintable(net.error));
        return 1;
    }
    Setup setup{&net,
                root.path(),
                root.path() + QStringLiteral("/source.bin"),
                {},
                QCoreApplication::applicationDirPath() + QStringLiteral("/webrtc_engine_peer"),
                QStringLiteral(ORVANE_AIORTC_TRANSFER_PEER)};
    writeFileOf(setup.source, fileSize);
    setup.digest = orvane::test::sha256OfFile(setup.source);

    // The relay, in the hub on the address both ends reach.
    const QString conf = root.path() + QStringLiteral("/turnserver.conf");
    {
        QFile f(conf);
        f.open(QIODevice::WriteOnly);
        f.write(
            QStringLiteral("listening-ip=%1\nrelay-ip=%1\nlistening-port=3478\nmin-port=49160\nmax-port=49400\n"
                           "lt-cred-mech\nrealm=orvane.test\nuser=%2:%3\nuserdb=%4/turndb\nno-tls\nno-dtls\n"
                           "no-cli\nfingerprint\npidfile=%4/turnserver.pid\nlog-file=%4/turnserver.log\nsimple-log\n")
                .arg(net.serviceAddress, turnUser, turnPassword, root.path())
                .toUtf8());
    }
    QProcess turn;
    // Its log is in the folder; what it prints (a line per socket kind it cannot open) is not kept.
    turn.setStandardOutputFile(QProcess::nullDevice());
    turn.setStandardErrorFile(QProcess::nullDevice());
    turn.start(QStringLiteral("ip"), {"netns", "exec", net.hub, "turnserver", "-c", conf});
    const QByteArray relayIce = QJsonDocument::fromJson(QStringLiteral(R"([{"urls":["turn:%1:3478"],"username":"%2",)"
                                                                       R"("credential":"%3"}])")
                                                            .arg(net.serviceAddress, turnUser, turnPassword)
                                                            .toUtf8())
                                    .toJson(QJsonDocument::Compact);

    orvane::bench::Figures figures("webrtc_channel_bench");
    net.setForwarding(true);
    const Outcome oursDirect = transfer(setup, true, "[]", "ours direct");
    const Outcome peerDirect = transfer(setup, false, "[]", "aiortc direct");
    net.setForwarding(false);
    const Outcome oursRelay = transfer(setup, true, relayIce, "ours relay");
    const Outcome peerRelay = transfer(setup, false, relayIce, "aiortc relay");
    turn.terminate();
    turn.waitForFinished(5000);

    constexpr double inFlightMostKiB = (4 * MiB + 32768) / 1024.0;
    figures.higher("direct_MB_per_s", oursDirect.mbPerSecond, "MB/s", 25);
    figures.higher("direct_aiortc_MB_per_s", peerDirect.mbPerSecond, "MB/s");
    figures.higher("direct_ratio_to_aiortc", peerDirect.ok ? oursDirect.mbPerSecond / peerDirect.mbPerSecond : 0, "x");
    figures.lower("direct_in_flight_KiB", oursDirect.ok ? oursDirect.peakInFlightKiB : 1e9, "KiB", inFlightMostKiB);
    figures.lower("direct_aiortc_in_flight_KiB", peerDirect.peakInFlightKiB, "KiB");
    figures.higher("relay_MB_per_s", oursRelay.mbPerSecond, "MB/s", 10);
    figures.higher("relay_aiortc_MB_per_s", peerRelay.mbPerSecond, "MB/s");
    figures.higher("relay_ratio_to_aiortc", peerRelay.ok ? oursRelay.mbPerSecond / peerRelay.mbPerSecond : 0, "x");
    figures.lower("relay_in_flight_KiB", oursRelay.ok ? oursRelay.peakInFlightKiB : 1e9, "KiB", inFlightMostKiB);
    figures.lower("relay_aiortc_in_flight_KiB", peerRelay.peakInFlightKiB, "KiB");
    figures.print();
    return 0;
}
