// Whole transfers by WebRTC between processes in network namespaces, signed in
// to the service, which runs in this process on the hub namespace's address
// (HubNetwork): the client (transfer_client_child, the real controller and
// backend on webrtcbin) with a second implementation on aiortc both ways, two
// clients whose drop URLs do not answer, and two clients that reach each other
// only through a TURN relay (coturn in the hub) handed out by the service.
// Root only; each case skips when a part is missing.

#include "features/transfer/webrtc/file_digest.h"
#include "features/transfer/webrtc/line_signalling_run.h"
#include "features/transfer/webrtc/network_namespaces.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/fake_small_features.h"
#include "support/fake_service/fake_store.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using orvane::test::EnteredNamespace;
using orvane::test::FakeService;
using orvane::test::HubNetwork;
using orvane::test::waitUntil;

constexpr qint64 MiB = 1024 * 1024;
// Upper bound for the peakInFlight values that the sending sides report, 4 * 1048576 + 32768 =
// 4227072 bytes.
constexpr qint64 inFlightMost = 4 * MiB + 32768;
// Shared by the demo accounts and every process started in a leaf: LeafProcess::start passes it in
// the environment, startAiortc on the command line as well.
const QString kPassword = QStringLiteral("orvane-demo-2024");
const QString kTurnUser = QStringLiteral("orvane-relay");
// The password the relay itself accepts. The tests also search the client logs for this text, so
// it must stay distinctive enough that a match can only be the credential.
const QString kTurnPassword = QStringLiteral("relay-secret-61");
// Compared word for word with the error in the sender's @result, so a change to the client's
// message has to be made here too.
const QString kIceFailure = QStringLiteral("P2P 连接建立失败（请检查 TURN 服务配置）");

// Copies in blocks of at most 1 MiB: a size of 2.5 MiB gives writes of 1, 1 and 0.5 MiB. A failed
// ASSERT only leaves this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE. The
// file is closed, and so fully written, on return.
void writeRandomFile(const QString &path, qint64 size)
{
    QFile random(QStringLiteral("/dev/urandom"));
    QFile out(path);
    ASSERT_TRUE(random.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    for (qint64 done = 0; done < size; done += MiB)
        ASSERT_EQ(out.write(random.read(std::min(MiB, size - done))), std::min(MiB, size - done));
}

// Searches hidden files and all subfolders, so a leftover partial download is found wherever it
// lies under the folder. An empty list means none remained.
QStringList partFilesUnder(const QString &folder)
{
    QStringList found;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString f = it.next(); f.endsWith(QLatin1String(".part")))
            found << f;
    return found;
}

// A process in a leaf namespace with a HOME of its own, read line by line.
class LeafProcess {
public:
    // Runs the program through "ip netns exec", which replaces itself with the program, so writing
    // to, killing and waiting for this QProcess act on the program itself.
    void start(const QString &ns, const QString &program, const QStringList &args, const QString &api,
               const QString &email)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // The XDG variables would take precedence over HOME. With them removed, settings, data and
        // downloads land in this process's own temporary home, and two clients on one machine do
        // not share state.
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.remove(QStringLiteral("XDG_DOWNLOAD_DIR"));
        // Turns off the leak check at exit for the child, so that leak reports do not change its
        // exit code or fill its error output. Other address checks stay on. Options inherited from
        // the test's own environment are replaced, not extended.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // The client child reads its service address and account from these three variables; the
        // aiortc peer gets the same values as arguments.
        env.insert(QStringLiteral("ORVANE_TRANSFER_API"), api);
        env.insert(QStringLiteral("ORVANE_TRANSFER_EMAIL"), email);
        env.insert(QStringLiteral("ORVANE_TRANSFER_PASSWORD"), kPassword);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("ip"), QStringList{"netns", "exec", ns, program} + args);
    }
    // Asks for an orderly exit first, so that a client can close its sessions and flush its log,
    // and kills the process only after 15 seconds. A process that already ended, or never started,
    // needs nothing.
    ~LeafProcess()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("quit\n");
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    // The rest of the first line that starts with prefix, waiting up to the time given.
    std::optional<QString> waitFor(const QString &prefix, int timeoutMs)
    {
        // Output is only ever appended and is searched from its beginning on each pass, so a line
        // that came in during an earlier wait for another prefix is still found. The wait also
        // ends when the process does, which makes a crashed child fail quickly rather than after
        // the whole timeout.
        std::optional<QString> found;
        waitUntil(
            [&] {
                output += process.readAllStandardOutput();
                diagnostics += process.readAllStandardError();
                for (const QByteArray &line : output.split('\n'))
                    if (line.startsWith(prefix.toUtf8()))
                        found = QString::fromUtf8(line.mid(prefix.toUtf8().size())).trimmed();
                return found || process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }
    // A missing line becomes an object with an "error" key. Tests that check contains("error")
    // therefore fail on a timeout too, and tests that compare "status" see an empty string.
    QJsonObject result(const QString &prefix, int timeoutMs)
    {
        const std::optional<QString> line = waitFor(prefix, timeoutMs);
        return line ? QJsonDocument::fromJson(line->toUtf8()).object() : QJsonObject{{"error", "no result"}};
    }
    // Text for failure messages: all of standard output, but only the last 6000 bytes of standard
    // error, where verbose logging could bury the rest.
    std::string said() const { return (output + "\n-- stderr:\n" + diagnostics.right(6000)).toStdString(); }
    // The path has to agree with the log path the client derives from HOME. An unreadable file
    // gives an empty string, in which any "does not contain" check passes, so such a check needs a
    // "contains" check beside it, as the relay tests have.
    QString clientLog() const
    {
        QFile log(home.path() + QStringLiteral("/Library/Application Support/orvane_client/logs/client.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    // Declared before process and so destroyed after it: the folder is removed only once the child
    // is gone.
    QTemporaryDir home;
    QProcess process;
    QByteArray output;
    QByteArray diagnostics;
};

// The state startBothAndSend fills in. It belongs to the test body because destroying a
// LeafProcess stops its client, so both must outlive the helper.
struct TwoClients {
    LeafProcess sender;
    LeafProcess receiver;
    QString receiverId;
    QString source;
};

// Each test gets a fresh network, service and set of accounts. Leaf 0 and leaf 1 hold the two
// sides, and both reach the service in the hub.
class TransferInteropTest : public orvane::test::TempHomeTest {
protected:
    void SetUp() override
    {
        if (const auto reason = orvane::test::webRtcNamespacePeersUnavailable(ORVANE_WEBRTC_CHANNEL_PROBE))
            GTEST_SKIP() << *reason;
        QProcess python;
        // Importing both modules and looking at the exit code shows whether the peer script could
        // run at all; otherwise the case is skipped rather than failed.
        python.start(QStringLiteral("/usr/bin/python3"), {"-c", "import aiortc, websockets"});
        if (!python.waitForFinished(30000) || python.exitCode() != 0)
            GTEST_SKIP() << "python3-aiortc or python3-websockets is not installed";

        net = std::make_unique<HubNetwork>(2);
        ASSERT_TRUE(net->error.isEmpty()) << net->error.toStdString();
        orvane::test::FakeServiceOptions options;
        options.host = net->serviceAddress;
        // The service must not listen yet: its address exists only inside the hub namespace, which
        // is entered just below.
        options.startNow = false;
        service = std::make_unique<FakeService>(options);
        {
            // A socket belongs to the network namespace it was created in. The test enters the hub
            // just long enough to start listening and returns at the end of this block, while the
            // service goes on answering on the hub's address.
            const EnteredNamespace hub(net->hub);
            ASSERT_TRUE(hub.entered);
            ASSERT_TRUE(service->start());
        }
        const auto &demo = service->accounts().createAccount(QStringLiteral("demo@orvane.test"), kPassword,
                                                             QStringLiteral("演示账号"));
        service->store().seedDemo(demo); // lin@orvane.test among the members, with the demo password
    }
    // Stops the relay while the hub namespace it runs in still exists, since net is destroyed only
    // with the fixture. Nothing happens in tests that started no relay.
    void TearDown() override
    {
        if (turn.state() != QProcess::NotRunning) {
            turn.terminate();
            turn.waitForFinished(10000);
        }
    }

    // Our client in leaf i; its user id once signed in.
    // Both clients signed in (as the demo user and 林小满), and the sender's
    // offer of a file of that many random bytes under that name.
    void startBothAndSend(TwoClients &c, const QString &fileName, qint64 size, const QStringList &lanAddresses = {})
    {
        ASSERT_FALSE(startClient(c.sender, 0, QStringLiteral("demo@orvane.test"), lanAddresses).isEmpty())
            << c.sender.said();
        // The receiver prints @ready only after its realtime connection is up, so an invite sent
        // after this line finds it connected. The id it prints is the address for the send
        // command.
        c.receiverId = startClient(c.receiver, 1, QStringLiteral("lin@orvane.test"), lanAddresses);
        ASSERT_FALSE(c.receiverId.isEmpty()) << c.receiver.said();
        c.source = c.sender.home.path() + u'/' + fileName;
        // The source lies in the sender's own home, apart from the receiver's, so the received
        // copy cannot be mistaken for it.
        ASSERT_NO_FATAL_FAILURE(writeRandomFile(c.source, size));
        c.sender.process.write(QStringLiteral("send %1 %2\n").arg(c.receiverId, c.source).toUtf8());
    }

    // Returns the user id, or an empty string when the client ended or did not report within 60
    // seconds. Callers have to check for empty before using the id.
    QString startClient(LeafProcess &client, int leaf, const QString &email, const QStringList &lanAddresses = {})
    {
        QStringList args;
        for (const QString &a : lanAddresses)
            args << QStringLiteral("--lan-address") << a;
        client.start(net->leaves[leaf], QStringLiteral(ORVANE_TRANSFER_CLIENT_CHILD), args, service->baseUrl(), email);
        return client.waitFor(QStringLiteral("@ready "), 60000).value_or(QString());
    }
    // Starts the Python peer and returns its user id, empty on failure like startClient. Its lines
    // have no leading @, hence the prefixes "ready " and "result " in the tests. The role comes
    // last on the command line, after the general options.
    QString startAiortc(LeafProcess &peer, int leaf, const QString &email, const QStringList &role)
    {
        peer.start(net->leaves[leaf], QStringLiteral("/usr/bin/python3"),
                   QStringList{QStringLiteral(ORVANE_AIORTC_TRANSFER_PEER), "--api", service->baseUrl(), "--email",
                               email, "--password", kPassword, "--timeout", "240"} +
                       role,
                   service->baseUrl(), email);
        return peer.waitFor(QStringLiteral("ready "), 60000).value_or(QString());
    }
    // coturn in the hub, on the address both leaves reach, with one long-term user.
    void startRelay()
    {
        // GTEST_SKIP only leaves this helper, and ASSERT_NO_FATAL_FAILURE does not notice a skip.
        // Each caller therefore checks IsSkipped() and returns by itself.
        if (QStandardPaths::findExecutable(QStringLiteral("turnserver")).isEmpty())
            GTEST_SKIP() << "coturn's turnserver is not installed";
        const QString dir = relayDir.path();
        QFile conf(dir + QStringLiteral("/turnserver.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write(QStringLiteral("listening-ip=%1\nrelay-ip=%1\nlistening-port=3478\nmin-port=49160\n"
                                  "max-port=49400\nlt-cred-mech\nrealm=orvane.test\nuser=%2:%3\nuserdb=%4/turndb\n"
                                  "no-tls\nno-dtls\nno-cli\nfingerprint\npidfile=%4/turnserver.pid\n"
                                  "log-file=%4/turnserver.log\nsimple-log\n")
                       .arg(net->serviceAddress, kTurnUser, kTurnPassword, dir)
                       .toUtf8());
        // Closing writes out the buffered text; the relay must find the complete file when it
        // starts.
        conf.close();
        // Merged so that the readAll() in the final check below also shows what the relay wrote to
        // standard error.
        turn.setProcessChannelMode(QProcess::MergedChannels);
        turn.start(QStringLiteral("ip"), {"netns", "exec", net->hub, "turnserver", "-c", conf.fileName()});
        ASSERT_TRUE(turn.waitForStarted(10000));
        // Listening once its log says the relay ports are ready.
        ASSERT_TRUE(waitUntil(
            [&] {
                QFile log(dir + QStringLiteral("/turnserver.log"));
                // An early exit ends the wait as well, so a relay that could not start does not
                // use up the 15 seconds; the state check that follows tells the two outcomes
                // apart.
                return turn.state() == QProcess::NotRunning ||
                       (log.open(QIODevice::ReadOnly) && log.readAll().contains("initialization done"));
            },
            15000));
        ASSERT_EQ(turn.state(), QProcess::Running) << turn.readAll().toStdString();
    }
    // What the service hands out as its ICE servers: the relay as --turn gives it.
    void handOutRelay(const QString &password)
    {
        // The entry has the form address:port:user:password. The password is a parameter so that a
        // test can hand out one that differs from the relay's own configuration. Tests call this
        // before starting the clients.
        const auto entry = orvane::test::FakeSmallFeatures::turnIceServer(
            QStringLiteral("%1:3478:%2:%3").arg(net->serviceAddress, kTurnUser, password));
        ASSERT_TRUE(entry.has_value());
        // Replaces the whole list, so the relay is the only ICE server the clients are given.
        orvane::test::fakeSmallFeatures(*service).iceServers = {*entry};
    }

    // Order matters on destruction: the relay process and its folder go first, then the service,
    // and the network they run on last.
    std::unique_ptr<HubNetwork> net;
    std::unique_ptr<FakeService> service;
    QTemporaryDir relayDir;
    QProcess turn;
};

TEST_F(TransferInteropTest, OurSenderAndAnAiortcReceiverMoveSixtyFourMebibytes)
{
    // With forwarding on, the hub routes between the leaves, and the two sides can connect
    // directly without a relay.
    net->setForwarding(true);
    LeafProcess ours;
    LeafProcess peer;
    const QString demoId = startClient(ours, 0, QStringLiteral("demo@orvane.test"));
    const QString linId = startAiortc(peer, 1, QStringLiteral("lin@orvane.test"),
                                      {QStringLiteral("receive"), peer.home.path() + QStringLiteral("/in")});
    ASSERT_FALSE(demoId.isEmpty()) << ours.said();
    ASSERT_FALSE(linId.isEmpty()) << peer.said();

    // The name is not ASCII on purpose of coverage: it passes through the send command as UTF-8
    // and has to reach the sender's file lookup intact.
    const QString source = ours.home.path() + QStringLiteral("/素材.bin");
    ASSERT_NO_FATAL_FAILURE(writeRandomFile(source, 64 * MiB));
    ours.process.write(QStringLiteral("send %1 %2\n").arg(linId, source).toUtf8());

    // The receiving side gets the long wait. Once it has its result the transfer is over, so 30
    // seconds are enough for the sender's.
    const QJsonObject received = peer.result(QStringLiteral("result "), 240000);
    const QJsonObject sent = ours.result(QStringLiteral("@result "), 30000);
    ASSERT_FALSE(received.contains("error")) << peer.said() << ours.said();
    EXPECT_EQ(sent.value("status").toString(), QStringLiteral("Completed")) << ours.said();
    EXPECT_EQ(qint64(received.value("bytes").toDouble()), 64 * MiB);
    const QString digest = orvane::test::sha256OfFile(source);
    EXPECT_EQ(received.value("sha256").toString(), digest);
    // Hashes the received file again from this process, so the check does not rest on the digest
    // the peer reports about itself.
    EXPECT_EQ(orvane::test::sha256OfFile(received.value("path").toString()), digest);
    // Our sender kept to its window.
    const qint64 inFlight = qint64(sent.value("peakInFlight").toDouble());
    // A missing peakInFlight reads as 0 and would pass the upper bound, so this line makes sure
    // that something was measured.
    EXPECT_GT(inFlight, 0);
    EXPECT_LE(inFlight, inFlightMost);
    // The channel label is part of the @session lines, which makes it visible which route the
    // transfer took.
    EXPECT_TRUE(ours.output.contains("WebRTC P2P")) << ours.said();
}

TEST_F(TransferInteropTest, AnAiortcSenderAndOurReceiverMoveSixtyFourMebibytes)
{
    net->setForwarding(true);
    LeafProcess ours;
    LeafProcess peer;
    // Here the receiver has to come first: the peer takes the target id and the file as arguments
    // and begins sending without a further command.
    const QString linId = startClient(ours, 1, QStringLiteral("lin@orvane.test"));
    ASSERT_FALSE(linId.isEmpty()) << ours.said();
    // The peer's home exists from construction, before its process starts, so the file can be in
    // place when the peer looks for it.
    const QString source = peer.home.path() + QStringLiteral("/周报.bin");
    ASSERT_NO_FATAL_FAILURE(writeRandomFile(source, 64 * MiB));
    // The peer lets the connection go as soon as it reads done: the file is in
    // place by then, and the close must not turn our transfer into a failure.
    ASSERT_FALSE(
        startAiortc(peer, 0, QStringLiteral("demo@orvane.test"),
                    {QStringLiteral("--release-pause"), QStringLiteral("0"), QStringLiteral("send"), linId, source})
            .isEmpty())
        << peer.said();

    const QJsonObject received = ours.result(QStringLiteral("@result "), 240000);
    const QJsonObject sent = peer.result(QStringLiteral("result "), 30000);
    ASSERT_EQ(received.value("status").toString(), QStringLiteral("Completed")) << ours.said() << peer.said();
    EXPECT_FALSE(sent.contains("error")) << peer.said();
    const QString digest = orvane::test::sha256OfFile(source);
    EXPECT_EQ(received.value("sha256").toString(), digest);
    const QString saved = received.value("path").toString();
    // The file must end up in the client's download folder under its temporary home, which also
    // shows that HOME was respected.
    EXPECT_TRUE(saved.startsWith(ours.home.path() + QStringLiteral("/Downloads/OrvaneDirectDrop/")))
        << saved.toStdString();
    EXPECT_EQ(QFileInfo(saved).size(), 64 * MiB);
    // Together with the size above, this shows that the partial file was renamed or removed, not
    // left next to the finished one.
    EXPECT_TRUE(partFilesUnder(ours.home.path()).isEmpty()) << partFilesUnder(ours.home.path()).join(' ').toStdString();
    // The peer's sender kept to the same window, which our acknowledgements opened.
    EXPECT_LE(qint64(sent.value("peakInFlight").toDouble()), inFlightMost);
}

// Two of our clients, their drop URLs on an address nobody answers on.
TEST_F(TransferInteropTest, TwoClientsWhoseDropUrlsDoNotAnswerCompleteByWebRtc)
{
    // Forwarding stays on, so only the drop URLs fail and the WebRTC connection still has a direct
    // path.
    net->setForwarding(true);
    TwoClients c;
    // A private address of no host: the hub has no route there.
    const QStringList nowhere{QStringLiteral("10.231.99.61")};
    ASSERT_NO_FATAL_FAILURE(startBothAndSend(c, QStringLiteral("设计稿.bin"), 16 * MiB, nowhere));

    const QJsonObject received = c.receiver.result(QStringLiteral("@result "), 180000);
    const QJsonObject sent = c.sender.result(QStringLiteral("@result "), 30000);
    ASSERT_EQ(received.value("status").toString(), QStringLiteral("Completed")) << c.receiver.said() << c.sender.said();
    EXPECT_EQ(sent.value("status").toString(), QStringLiteral("Completed")) << c.sender.said();
    EXPECT_EQ(received.value("sha256").toString(), orvane::test::sha256OfFile(c.source));
    // The drop URL was tried first, then the WebRTC route took over.
    EXPECT_TRUE(c.receiver.output.contains("局域网直连")) << c.receiver.said();
    // Labels are printed only when a status changes, so seeing both in the receiver's output means
    // that it reported a status on each route.
    EXPECT_TRUE(c.receiver.output.contains("WebRTC P2P")) << c.receiver.said();
    EXPECT_TRUE(c.sender.output.contains("WebRTC P2P")) << c.sender.said();
}

TEST_F(TransferInteropTest, ClientsThatReachEachOtherOnlyThroughTheRelayComplete)
{
    // Without forwarding, each leaf reaches the hub but not the other leaf, which leaves the relay
    // as the only path.
    net->setForwarding(false);
    ASSERT_NO_FATAL_FAILURE(startRelay());
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(handOutRelay(kTurnPassword));
    TwoClients c;
    ASSERT_NO_FATAL_FAILURE(startBothAndSend(c, QStringLiteral("合同.bin"), 16 * MiB));

    const QJsonObject received = c.receiver.result(QStringLiteral("@result "), 180000);
    const QJsonObject sent = c.sender.result(QStringLiteral("@result "), 30000);
    ASSERT_EQ(received.value("status").toString(), QStringLiteral("Completed")) << c.receiver.said() << c.sender.said();
    EXPECT_EQ(sent.value("status").toString(), QStringLiteral("Completed")) << c.sender.said();
    EXPECT_EQ(received.value("sha256").toString(), orvane::test::sha256OfFile(c.source));
    EXPECT_LE(qint64(sent.value("peakInFlight").toDouble()), inFlightMost);
    // The hub does not route between the leaves, so the relay carried it; the
    // credential stayed out of both logs.
    for (LeafProcess *p : {&c.sender, &c.receiver}) {
        // Both logs are checked, since each side receives the relay's credential from the service.
        // The two positive checks also prove that the log was read, without which the last one
        // would mean nothing.
        const QString log = p->clientLog();
        EXPECT_TRUE(log.contains(QStringLiteral("快传 ICE 汇总(connected)"))) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("typ=relay"))) << log.toStdString();
        EXPECT_FALSE(log.contains(kTurnPassword)) << log.toStdString();
    }
}

TEST_F(TransferInteropTest, AWrongRelayPasswordFailsTheSessionWithTheIceSummaryAndNoCredential)
{
    net->setForwarding(false);
    ASSERT_NO_FATAL_FAILURE(startRelay());
    if (IsSkipped())
        return;
    // The relay keeps its own password while the service hands out this one, so the relay refuses
    // both clients; with forwarding off no other path exists and the connection has to fail.
    const QString wrong = QStringLiteral("not-the-relay-password");
    ASSERT_NO_FATAL_FAILURE(handOutRelay(wrong));
    TwoClients c;
    // No file data is expected to move, so a small file is enough.
    ASSERT_NO_FATAL_FAILURE(startBothAndSend(c, QStringLiteral("小文件.bin"), 1 * MiB));

    // The sender's failure gets the long wait, as ICE has to give up first; the receiver then has
    // another 60 seconds to reach its own end.
    const QJsonObject sent = c.sender.result(QStringLiteral("@result "), 180000);
    EXPECT_EQ(sent.value("status").toString(), QStringLiteral("Failed")) << c.sender.said();
    EXPECT_EQ(sent.value("error").toString(), kIceFailure) << c.sender.said();
    const QJsonObject received = c.receiver.result(QStringLiteral("@result "), 60000);
    EXPECT_EQ(received.value("status").toString(), QStringLiteral("Failed")) << c.receiver.said();
    // A failed transfer must leave no partial file behind at the receiver.
    EXPECT_TRUE(partFilesUnder(c.receiver.home.path()).isEmpty());
    // The client flushes its log on the way out, so the test ends it and waits before reading. The
    // destructor then finds the process stopped and does nothing.
    c.sender.process.write("quit\n");
    c.sender.process.waitForFinished(15000);
    const QString log = c.sender.clientLog();
    EXPECT_TRUE(log.contains(QStringLiteral("快传 ICE 汇总(failed)"))) << log.toStdString();
    EXPECT_FALSE(log.contains(wrong)) << log.toStdString();
    // Looks for the user name followed by a colon, the start of a user:password pair; the name
    // alone is not forbidden in the log.
    EXPECT_FALSE(log.contains(kTurnUser + QLatin1Char(':'))) << log.toStdString();
}

} // namespace
