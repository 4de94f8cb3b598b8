// Two client processes, each with a HOME of its own, signed in to the service
// as two demo users: one sends a large file, the other accepts it and fetches
// it over 127.0.0.1. Each process is this test program again, driven line by
// line over its standard input and output.

#include "core/actions/action_state.h"
#include "core/auth/auth_api.h"
#include "core/auth/auth_test_util.h"
#include "core/auth/session_manager.h"
#include "core/auth/session_store.h"
#include "core/config/app_config.h"
#include "core/keychain/memory_secret_store.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/networking/native_url_session_client.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/session_manager_realtime_session.h"
#include "core/storage/app_paths.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/data/realtime_transfer_signals.h"
#include "features/transfer/domain/transfer_engine.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/fake_store.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace orvane::transfer {
namespace {

using orvane::test::runUntil;
using orvane::test::waitUntil;

// ClientProcess sets this variable for the program it starts. In an ordinary run of the whole test
// program it is unset and the child's test skips itself.
constexpr const char *kTransferChildFlag = "ORVANE_TRANSFER_CLIENT_CHILD";

// The child's half of the line protocol. The "@" sets these lines apart from what the test
// framework prints on the same standard output, and ClientProcess::waitFor looks for it.
void childSays(const QString &line)
{
    std::fprintf(stdout, "@%s\n", line.toUtf8().constData());
    // Standard output is a pipe here and so is buffered in blocks; without the flush the parent
    // could wait for a line that still sits in the child's buffer.
    std::fflush(stdout);
}

// The enumerator's own name goes over the pipe, so "Incoming", "Completed" and "Failed" in the
// parent's checks must match the spelling in TransferStatus.
QString childStatusName(TransferStatus status)
{
    return QString::fromLatin1(QMetaEnum::fromType<TransferStatus>().valueToKey(int(status)));
}

// The child: signs in with the e-mail and password it is given, connects the
// realtime service, and runs a transfer controller whose files are offered on
// 127.0.0.1. It answers "@ready <user id>", reports "@session <id> <status>
// <file>" at every change of a session's status, and takes the lines
// "send <user id> <path>", "accept <id>" and "quit".
TEST(TransferClientProcess, RunsAControllerDrivenOverStandardInput)
{
    if (qEnvironmentVariableIsEmpty(kTransferChildFlag))
        GTEST_SKIP() << "runs only as a child of TransferTwoProcessesTest";
    OfflineCache::resetForTesting();
    OfflineState::markOnline();
    DesktopNetworkPrefs::bypassProxy().set(true);
    orvane::test::ScopedChannelRegistry channels;
    registerNativeHttpChannel(channels.registry);
    NativeWebSocketHost sockets(channels.registry);
    ScopedMemorySecretStore secrets;

    const AppConfig config = AppConfig::parse(qEnvironmentVariable("ORVANE_TRANSFER_API"));
    auto transport = std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>());
    auto manager = std::make_shared<SessionManager>(
        std::make_shared<SessionStore>(AppPaths::sessionFilePath(),
                                       orvane::test::fixedFingerprint(orvane::test::enforced("fp-transfer"))),
        std::make_shared<AuthApi>(transport));
    const AuthSession session = runUntil(manager->login(qEnvironmentVariable("ORVANE_TRANSFER_EMAIL"),
                                                        qEnvironmentVariable("ORVANE_TRANSFER_PASSWORD")));
    auto realtime = std::make_shared<RealtimeService>(config, std::make_shared<SessionManagerRealtimeSession>(manager),
                                                      AppLogger::instance());
    realtime->start();
    // "ready" is printed only after this wait, so the parent sends no command to a client whose
    // realtime connection is not up yet.
    ASSERT_TRUE(waitUntil([&] { return realtime->status().isConnected(); }, 30000));

    TransferControllerDeps deps;
    deps.signalPort = realtimeTransferSignalPort(realtime);
    deps.webRtc = unavailableWebRtcBackend();
    // Replaces the machine's real addresses, so the test does not depend on the network interfaces
    // it happens to run with.
    deps.localAddresses = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
    TransferController controller(std::move(deps));
    // The last status reported for each session. An update that leaves the status as it was prints
    // nothing.
    QHash<QString, TransferStatus> seen;
    const auto report = [&](const QString &id) {
        const std::optional<TransferSession> s = controller.find(id);
        if (!s || (seen.contains(id) && seen.value(id) == s->status))
            return;
        seen.insert(id, s->status);
        // The three values are filled in with one call, so a "%1" inside a path is not taken for a
        // placeholder. A session without a local file still ends in a space: "@session a1 Incoming
        // " splits into four words, the last one empty.
        childSays(QStringLiteral("session %1 %2 %3")
                      .arg(id, childStatusName(s->status), s->localFilePath.value_or(QString())));
    };
    QObject::connect(&controller, &TransferController::sessionInserted, &controller, report);
    QObject::connect(&controller, &TransferController::sessionUpdated, &controller, report);

    bool quit = false;
    // Bytes read but not yet ended by a newline. If a read brings "accept a1\nqu", the accept runs
    // at once and "qu" stays here until the rest comes. Decoding whole lines only also keeps a
    // multi-byte character from being cut in two.
    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &input, [&] {
        char buffer[4096];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // End of input means the parent closed the pipe or died, and the child then ends as if
        // told to quit. The notifier has to be switched off, because a pipe at its end stays
        // readable and would fire again and again.
        if (n <= 0) {
            input.setEnabled(false);
            quit = true;
            return;
        }
        pending.append(buffer, n);
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("send") && words.size() >= 3) {
                // The path is taken from the line, not from the words, because it may hold spaces:
                // "send u1 /tmp/a b.bin" has four words, but everything from field 2 on is "/tmp/a
                // b.bin".
                const QString path = line.section(QLatin1Char(' '), 2);
                // The transfer is not awaited here, so the reader stays free for further commands;
                // how it goes shows in the lines that report prints.
                spawnDetached(&controller, controller.sendFile(path, QStringLiteral("对方"), words[1]), "child send");
            } else if (words.value(0) == QLatin1String("accept") && words.size() == 2) {
                spawnDetached(&controller, controller.acceptIncoming(words[1]), "child accept");
            } else if (words.value(0) == QLatin1String("quit")) {
                quit = true;
            }
        }
    });
    childSays(QStringLiteral("ready ") + session.user.id);
    // The child does its work during this wait, with the notifier and the controller called from
    // the event loop. The limit of ten minutes keeps a forgotten child from staying for good.
    EXPECT_TRUE(waitUntil([&] { return quit; }, 600000));
    // The sessions are reset while the realtime service that carries their signals still exists;
    // only then is that service disposed of.
    controller.resetAll();
    realtime->dispose();
}

// One child process and what it has said so far.
class ClientProcess {
public:
    // Starts the child and returns without waiting for it. Callers wait for "ready" before they
    // send a command.
    ClientProcess(const QString &apiBase, const QString &email, const QString &password)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(kTransferChildFlag, QStringLiteral("1"));
        env.insert(QStringLiteral("HOME"), home.path());
        // On Linux these variables take precedence over HOME when Qt looks up its standard
        // folders. Left in place, they could lead both clients to the same settings and data.
        env.remove(QStringLiteral("XDG_CONFIG_HOME"));
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("ORVANE_TRANSFER_API"), apiBase);
        env.insert(QStringLiteral("ORVANE_TRANSFER_EMAIL"), email);
        env.insert(QStringLiteral("ORVANE_TRANSFER_PASSWORD"), password);
        process.setProcessEnvironment(env);
        // Only standard output carries the protocol; the child's error output goes straight to the
        // test's own.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The filter picks the one test that acts as the client, so the child does not run the
        // whole suite and start children of its own.
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--gtest_filter=TransferClientProcess.RunsAControllerDrivenOverStandardInput")});
    }
    // Asks the child to quit and gives it 20 seconds to shut its sessions down before killing it.
    // The wait after the kill collects the process before its home folder is removed.
    ~ClientProcess()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        command(QStringLiteral("quit"));
        if (!process.waitForFinished(20000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    void command(const QString &line)
    {
        process.write(line.toUtf8() + '\n');
        // QProcess::write only queues the bytes; this pushes them into the pipe without a return
        // to the event loop.
        process.waitForBytesWritten(1000);
    }
    // The words after "@<prefix>" of the first such line, waiting up to the time given.
    QStringList waitFor(const QString &prefix, int timeoutMs)
    {
        // Stays empty if the time runs out or the process ends without such a line, so callers
        // check the size before they index. "@ready 42" gives the two words "ready" and "42".
        QStringList found;
        waitUntil(
            [&] {
                output += process.readAllStandardOutput();
                // The search covers all output since the start, so a line said before the call is
                // found too, and the same prefix gives the same line each time. To wait for a
                // later event the prefix must name it, such as "session a1 Completed".
                for (const QByteArray &line : output.split('\n')) {
                    if (line.startsWith('@' + prefix.toUtf8())) {
                        found = QString::fromUtf8(line.mid(1)).split(QLatin1Char(' '));
                        return true;
                    }
                }
                return process.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return found;
    }
    QString saveDirectory() const { return home.path() + QStringLiteral("/Downloads/OrvaneDirectDrop"); }

    // Declared before the process, so it is destroyed after it and the folder outlives the child
    // that uses it.
    QTemporaryDir home;
    QProcess process;
    QByteArray output;
};

// The tool prints the digest, spaces and the path, and the first field is the digest. The result
// is empty if the tool does not finish in time.
QString sha256sum(const QString &path)
{
    QProcess tool;
    tool.start(QStringLiteral("sha256sum"), {path});
    if (!tool.waitForFinished(120000))
        return QString();
    return QString::fromLatin1(tool.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

// A file of random bytes.
void writeRandomFile(const QString &path, int mebibytes)
{
    QFile random(QStringLiteral("/dev/urandom"));
    QFile out(path);
    // A failed assertion returns from this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
    ASSERT_TRUE(random.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    // Each round copies 1 << 20 = 1,048,576 bytes, so 256 rounds make 268,435,456. The file is
    // flushed and closed when "out" goes out of scope, before a caller passes the path on.
    for (int i = 0; i < mebibytes; ++i)
        ASSERT_EQ(out.write(random.read(1 << 20)), 1 << 20);
}

// Adds to the list without clearing it and answers for the list as a whole: entries left from an
// earlier call make the result false.
bool noPartFilesUnder(const QString &folder, QStringList *found)
{
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString f = it.next(); f.endsWith(QLatin1String(".part")))
            *found << f;
    return found->isEmpty();
}

class TransferTwoProcessesTest : public orvane::test::TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service.isRunning());
        const auto &demo =
            service.accounts().createAccount(QStringLiteral("demo@orvane.test"), kPassword, QStringLiteral("演示账号"));
        service.store().seedDemo(demo); // 林小满 and the others, with the demo password
    }
    const QString kPassword = QStringLiteral("orvane-demo-2024");
    orvane::test::FakeService service;
};

TEST_F(TransferTwoProcessesTest, AQuarterGigabyteGoesFromOneSignedInClientToTheOtherOverLoopback)
{
    ClientProcess demo(service.baseUrl(), QStringLiteral("demo@orvane.test"), kPassword);
    ClientProcess lin(service.baseUrl(), QStringLiteral("lin@orvane.test"), kPassword);
    // Both children are already running at this point, so they start up side by side.
    const QStringList demoReady = demo.waitFor(QStringLiteral("ready"), 60000);
    const QStringList linReady = lin.waitFor(QStringLiteral("ready"), 60000);
    ASSERT_EQ(demoReady.size(), 2) << demo.output.toStdString();
    ASSERT_EQ(linReady.size(), 2) << lin.output.toStdString();

    // 256 MiB that repeat nowhere.
    const QString source = demo.home.path() + QStringLiteral("/季度素材.bin");
    ASSERT_NO_FATAL_FAILURE(writeRandomFile(source, 256));

    demo.command(QStringLiteral("send %1 %2").arg(linReady[1], source));
    // Lin has sent nothing herself, so her first session line is the offer. Its second word is the
    // session id, which is the same in both processes and so also finds the demo user's line
    // below.
    const QStringList offered = lin.waitFor(QStringLiteral("session"), 120000);
    ASSERT_GE(offered.size(), 3) << lin.output.toStdString();
    const QString id = offered[1];
    EXPECT_EQ(offered[2], QStringLiteral("Incoming"));

    lin.command(QStringLiteral("accept ") + id);
    const QStringList received = lin.waitFor(QStringLiteral("session %1 Completed").arg(id), 300000);
    const QStringList sent = demo.waitFor(QStringLiteral("session %1 Completed").arg(id), 60000);
    // The words are "session", the id, "Completed" and the path. The count holds because the saved
    // path has no spaces.
    ASSERT_EQ(received.size(), 4) << lin.output.toStdString();
    ASSERT_FALSE(sent.isEmpty()) << demo.output.toStdString();
    EXPECT_FALSE(lin.output.contains("Failed") || demo.output.contains("Failed"));

    const QString target = received[3];
    EXPECT_TRUE(target.startsWith(lin.saveDirectory() + QLatin1Char('/'))) << target.toStdString();
    EXPECT_EQ(QFileInfo(target).size(), qint64(256) << 20);
    const QString expected = sha256sum(source);
    // A run of the tool that fails gives an empty string, and two of those would compare equal. A
    // SHA-256 digest in hexadecimal has 64 digits.
    EXPECT_EQ(expected.size(), 64);
    EXPECT_EQ(sha256sum(target), expected);
    QStringList parts;
    EXPECT_TRUE(noPartFilesUnder(lin.home.path(), &parts)) << parts.join(u' ').toStdString();
}

// The development service as a developer starts it, with its demo peer
// offering on loopback: the demo user's client trades files with her both ways.
class DemoPeerTest : public orvane::test::TempHomeTest {
protected:
    ~DemoPeerTest() override
    {
        if (service.state() != QProcess::NotRunning) {
            service.terminate();
            service.waitForFinished(10000);
        }
    }
    // The first match of the pattern in what the service printed, waiting for it.
    QRegularExpressionMatch printed(const QString &pattern, int timeoutMs)
    {
        // The output is searched as one string. The multiline option lets ^ and $ match at every
        // line, and since the text is kept between calls, lines may be asked for in another order
        // than they were printed.
        const QRegularExpression re(pattern, QRegularExpression::MultilineOption);
        QRegularExpressionMatch match;
        waitUntil(
            [&] {
                output += service.readAllStandardOutput();
                match = re.match(QString::fromUtf8(output));
                return match.hasMatch() || service.state() == QProcess::NotRunning;
            },
            timeoutMs);
        return match;
    }
    QTemporaryDir peerHome;
    QProcess service;
    QByteArray output;
};

TEST_F(DemoPeerTest, SheTakesWhatTheDemoUserSendsAndOffersFilesFromTheConsole)
{
    service.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Port 0 leaves the choice of a free port to the system; the real address is read from the
    // line the service prints.
    service.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY),
                  {"--port", "0", "--demo-password", "orvane-demo-2024", "--hall-messages", "0", "--transfer-home",
                   peerHome.path(), "--transfer-loopback"});
    // The captured group is her user id, which the send command below takes as the recipient.
    const QRegularExpressionMatch peer =
        printed(QStringLiteral("^demo peer: 林小满 \\((\\S+)\\) .* over 127\\.0\\.0\\.1$"), 90000);
    const QRegularExpressionMatch base = printed(QStringLiteral("^Orvane fake service: (http://\\S+/api/v1)$"), 90000);
    ASSERT_TRUE(peer.hasMatch() && base.hasMatch()) << output.toStdString();
    ASSERT_TRUE(printed(QStringLiteral("^console: "), 30000).hasMatch()) << output.toStdString();

    ClientProcess demo(base.captured(1), QStringLiteral("demo@orvane.test"), QStringLiteral("orvane-demo-2024"));
    ASSERT_EQ(demo.waitFor(QStringLiteral("ready"), 60000).size(), 2) << demo.output.toStdString();

    // To her: she accepts by herself and keeps it in her own home.
    const QString toHer = demo.home.path() + QStringLiteral("/给林小满.bin");
    ASSERT_NO_FATAL_FAILURE(writeRandomFile(toHer, 3));
    demo.command(QStringLiteral("send %1 %2").arg(peer.captured(1), toHer));
    const QRegularExpressionMatch kept =
        printed(QStringLiteral("^林小满: receives 给林小满\\.bin .*: completed, saved as (.+)$"), 120000);
    ASSERT_TRUE(kept.hasMatch()) << output.toStdString();
    const QString saved = kept.captured(1);
    EXPECT_TRUE(saved.startsWith(QDir(peerHome.path()).absolutePath() + QStringLiteral("/Downloads/OrvaneDirectDrop/")))
        << saved.toStdString();
    EXPECT_EQ(sha256sum(saved), sha256sum(toHer));
    // The first session the demo client reported is the file it sent to her, so this line gives
    // the id for the next wait.
    const QStringList sent = demo.waitFor(QStringLiteral("session"), 5000);
    ASSERT_GE(sent.size(), 2);
    EXPECT_FALSE(demo.waitFor(QStringLiteral("session %1 Completed").arg(sent[1]), 30000).isEmpty())
        << demo.output.toStdString();

    // From her, on the console's word; a missing file is only reported.
    const QString fromHer = peerHome.path() + QStringLiteral("/周报.bin");
    ASSERT_NO_FATAL_FAILURE(writeRandomFile(fromHer, 2));
    // Both commands go in one write, the missing file first, so the second also shows that the
    // console carries on after a failed one.
    service.write(QStringLiteral("send %1/没有.bin\nsend %2\n").arg(peerHome.path(), fromHer).toUtf8());
    EXPECT_TRUE(printed(QStringLiteral("^林小满: no file at .*没有\\.bin$"), 30000).hasMatch()) << output.toStdString();
    QStringList incoming;
    ASSERT_TRUE(waitUntil(
        [&] {
            // waitFor does not fit here: the id is unknown, and the prefix "session" would find
            // the earlier outgoing transfer. What is read still goes into demo.output, where later
            // waitFor calls look.
            demo.output += demo.process.readAllStandardOutput();
            const auto m =
                QRegularExpression(QStringLiteral("^@session (\\S+) Incoming"), QRegularExpression::MultilineOption)
                    .match(QString::fromUtf8(demo.output));
            if (m.hasMatch())
                incoming = {m.captured(1)};
            return !incoming.isEmpty();
        },
        60000))
        << demo.output.toStdString();
    demo.command(QStringLiteral("accept ") + incoming[0]);
    const QStringList got = demo.waitFor(QStringLiteral("session %1 Completed").arg(incoming[0]), 120000);
    ASSERT_EQ(got.size(), 4) << demo.output.toStdString();
    EXPECT_EQ(sha256sum(got[3]), sha256sum(fromHer));
    EXPECT_TRUE(printed(QStringLiteral("^林小满: sends 周报\\.bin .* to 演示账号: completed$"), 30000).hasMatch())
        << output.toStdString();
    QStringList parts;
    // The second folder is searched only if the first held no partial file, so the shared list
    // starts empty for both.
    EXPECT_TRUE(noPartFilesUnder(peerHome.path(), &parts) && noPartFilesUnder(demo.home.path(), &parts))
        << parts.join(u' ').toStdString();
}

} // namespace
} // namespace orvane::transfer
