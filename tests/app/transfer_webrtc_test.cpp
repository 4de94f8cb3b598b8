// The client's WebRTC connections where GStreamer lacks the elements they
// need: a child run of this program over an empty plugin path, since GStreamer
// reads its plugins once per process.

#include "app/transfer_webrtc.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"
#include "support/log_capture.h"
#include "support/run_until.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane::test {
namespace {

const char *kChildVariable = "ORVANE_TRANSFER_WEBRTC_CHILD";

// This test binary run again as a child with `filter`, leak checks off
// (GStreamer keeps what it allocates once per process): whether it finished
// within a minute, its exit code and its output.
struct ChildRun {
    bool finished = false;
    int exitCode = -1;
    QString output;
};

ChildRun runChild(const char *filter, QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(filter)});
    ChildRun run;
    run.finished = child.waitForFinished(60000);
    run.output = QString::fromUtf8(child.readAll());
    run.exitCode = child.exitCode();
    return run;
}

TEST(TransferWebRtcChild, EveryConnectionFailsAndTheLogNamesTheMissingElementsOnce)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "runs only as a child of TransferWebRtc";
    LogCapture log;
    installTransferPeerConnections();
    const transfer::PeerConnectionFactory &factory = transfer::transferPeerConnectionFactory();
    ASSERT_TRUE(factory);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            factory({});
            ADD_FAILURE() << "a connection without webrtcbin";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), transfer::webRtcUnavailableMessage);
        }
    }
    AppLogger::instance().flush();
    int lines = 0;
    for (const QString &text : log.texts())
        lines += text.startsWith(QStringLiteral("WebRTC 直连不可用：缺少 GStreamer 组件 webrtcbin, nicesrc"));
    EXPECT_EQ(lines, 1) << log.joined().toStdString();
}

TEST(TransferWebRtc, WithoutGStreamersElementsEveryConnectionFailsAndTheLogSaysWhichOnce)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("plugins")));
    const QString plugins = dir.filePath(QStringLiteral("plugins"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GST_PLUGIN_SYSTEM_PATH_1_0"), plugins);
    env.insert(QStringLiteral("GST_PLUGIN_PATH_1_0"), plugins);
    env.insert(QStringLiteral("GST_REGISTRY_1_0"), dir.filePath(QStringLiteral("registry.bin")));
    const ChildRun run = runChild("TransferWebRtcChild.*", env);
    ASSERT_TRUE(run.finished);
    const QString &output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test")) && !output.contains(QStringLiteral("SKIPPED")))
        << output.toStdString();
}

// The connections come from the library opened with the first of them: an
// offer made there reaches the client through the connection's signals.
TEST(TransferWebRtcLibraryChild, MakesItsConnectionsInTheLibraryItOpensWithTheFirst)
{
    if (qEnvironmentVariableIsEmpty(kChildVariable))
        GTEST_SKIP() << "runs only as a child of TransferWebRtc";
    installTransferPeerConnections();
    const transfer::PeerConnectionFactory &factory = transfer::transferPeerConnectionFactory();
    ASSERT_TRUE(factory);
    std::unique_ptr<transfer::webrtc::PeerConnection> connection;
    try {
        connection = factory({});
    } catch (const std::runtime_error &e) {
        GTEST_SKIP() << "this machine's GStreamer makes no connections: " << e.what();
    }
    ASSERT_TRUE(connection);
    std::optional<transfer::webrtc::SessionDescription> offer;
    QStringList failures;
    QObject::connect(connection.get(), &transfer::webrtc::PeerConnection::localDescriptionSet, connection.get(),
                     [&](const transfer::webrtc::SessionDescription &d) { offer = d; });
    QObject::connect(connection.get(), &transfer::webrtc::PeerConnection::operationFailed, connection.get(),
                     [&](const QString &m) { failures << m; });
    transfer::webrtc::DataChannel *channel = connection->createDataChannel(QStringLiteral("orvane-file"));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->label(), QStringLiteral("orvane-file"));
    connection->createOffer();
    ASSERT_TRUE(waitUntil([&] { return offer || !failures.isEmpty(); }, 20000));
    ASSERT_TRUE(offer) << failures.join(u"; ").toStdString();
    EXPECT_EQ(offer->type, transfer::webrtc::SdpType::Offer);
    EXPECT_TRUE(offer->sdp.contains(QStringLiteral("m=application"))) << offer->sdp.toStdString();
    connection->close();
}

// In a child of its own: GStreamer keeps what it allocates once per process.
TEST(TransferWebRtc, MakesItsConnectionsInTheLibraryItOpensWithTheFirst)
{
    const ChildRun run = runChild("TransferWebRtcLibraryChild.*");
    ASSERT_TRUE(run.finished);
    const QString &output = run.output;
    EXPECT_EQ(run.exitCode, 0) << output.toStdString();
    if (output.contains(QStringLiteral("[  SKIPPED ] 1 test")))
        GTEST_SKIP() << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace
} // namespace orvane::test
