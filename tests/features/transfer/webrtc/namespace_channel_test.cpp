// Two webrtcbin peers in two processes, each in a network namespace of its
// own joined by a veth pair with private addresses (nothing gathers on this
// machine's real interfaces), open the "orvane-file" channel with signalling
// relayed by this test and move 64 MiB, checked by SHA-256 on both ends.

#include "features/transfer/webrtc/line_signalling_run.h"
#include "features/transfer/webrtc/network_namespaces.h"
#include "support/run_until.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <unistd.h>

namespace {

using orvane::test::NamespacePair;

// One probe in a namespace, its signalling lines and its result.
struct ProbeRun : orvane::test::LineSignallingRun {
    void start(const QString &ns, const QStringList &args)
    {
        LineSignallingRun::start(ns, QStringLiteral(ORVANE_WEBRTC_CHANNEL_PROBE), args,
                                 orvane::test::childEnvironmentWithoutLeakChecks());
    }
};

TEST(WebRtcNamespaceChannel, MovesSixtyFourMebibytesBetweenTwoNamespaces)
{
    QString failure;
    if (const auto reason = orvane::test::webRtcNamespacePeersUnavailable(ORVANE_WEBRTC_CHANNEL_PROBE, &failure))
        GTEST_SKIP() << *reason;
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const NamespacePair namespaces;
    ASSERT_TRUE(namespaces.error.isEmpty()) << namespaces.error.toStdString();

    constexpr qint64 total = 64 * 1024 * 1024;
    ProbeRun receiver;
    ProbeRun sender;
    receiver.start(namespaces.names[0], {"receive"});
    sender.start(namespaces.names[1], {"send", QString::number(total)});
    const bool ended = orvane::test::relayUntilEnded(sender, receiver, 100000, 3000);
    const auto diagnostics = [&] {
        return ("sender:\n" + sender.diagnostics + "\nreceiver:\n" + receiver.diagnostics).toStdString();
    };
    ASSERT_TRUE(ended && sender.result && receiver.result) << diagnostics();
    ASSERT_FALSE(sender.result->contains("error")) << diagnostics();
    ASSERT_FALSE(receiver.result->contains("error")) << diagnostics();

    EXPECT_EQ(qint64(sender.result->value("bytes").toDouble()), total);
    EXPECT_EQ(qint64(receiver.result->value("bytes").toDouble()), total);
    const QString digest = sender.result->value("sha256").toString();
    EXPECT_EQ(digest.size(), 64);
    EXPECT_EQ(receiver.result->value("sha256").toString(), digest);
    EXPECT_EQ(sender.result->value("remoteSha256").toString(), digest);
    // The channel reports what it holds, and sends were held back by it.
    const qint64 peakBuffered = qint64(sender.result->value("peakBuffered").toDouble());
    EXPECT_GT(peakBuffered, 0);
    EXPECT_LE(peakBuffered, 2 * 1024 * 1024 + 32768);

    const double seconds = sender.result->value("seconds").toDouble();
    std::cout << "64 MiB in " << seconds << " s: " << (total / 1e6) / seconds << " MB/s\n";
}

} // namespace
