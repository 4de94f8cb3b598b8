// This computer as a local host against the fake service, with the stand-in
// daemon as a real child process: the launch and the secrecy of the host
// token, the daemon's output and exits, the stop, the quit, the start-up
// back-off, the switch's failures and the removal of the host record.
#include "desktop_host_fixture.h"

#include "core/logging/app_logger.h"
#include "core/storage/app_paths.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/application/desktop_local_host_internal.h"
#include "features/local_hosts/domain/host_prefs.h"
#include "support/fake_service/routes/route_families.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace orvane::test {
namespace {

using localhosts::DesktopLocalHostRuntimeState;

// Puts every text of the state that could hold a secret into one string, so that a single search
// covers the error, the names, the ids and the log. An absent optional becomes an empty line.
QString stateText(const DesktopLocalHostRuntimeState &s)
{
    QStringList parts{s.error.value_or(QString()), s.displayName, s.hostId.value_or(QString()),
                      s.machineFingerprint.value_or(QString())};
    for (const auto &e : s.logs)
        parts.append(e.message);
    return parts.join('\n');
}

// The daemon's own record gives the arguments and environment it really received. The test then
// looks for the token in the places where a line of output ends up: the state, the log file and
// the other files below the test's home.
TEST_F(DesktopHostTest, TheDaemonStartsWithItsTenArgumentsAndTheTokenOnlyInItsEnvironment)
{
    // The logger needs a real file here, because the end of the test reads that file back for the
    // masked line.
    AppLogger::bootstrap(AppPaths::logFilePath());
    // Set in the parent first: if it is then missing from the child's environment, the launch has
    // taken it out. Without this line the check below would pass for no reason.
    qputenv("NODE_USE_ENV_PROXY", "1");
    const QString mcp = QFileInfo(QStringLiteral(ORVANE_FAKE_HOST_DAEMON)).absolutePath() + "/mcp-server.js";
    qputenv("ORVANE_MCP_ENTRY_PATH", mcp.toUtf8());
    // A daemon that says the token aloud, on both streams.
    script(QByteArray(R"({"steps":[{"stderr":"auth with )") + kToken.toUtf8() + R"("},{"log":"token )" +
           kToken.toUtf8() + R"( ok"},{"behave":true}]})");
    machineId = QStringLiteral("machine-42");
    startHosting();

    const boost::json::object r = record();
    const QString dir = AppPaths::localHostUserDirectory(owner->id);
    boost::json::array expected{ORVANE_FAKE_HOST_DAEMON,
                                "host-daemon",
                                "--server",
                                service.baseUrl().toStdString(),
                                "--config",
                                (dir + "/bots-config.json").toStdString(),
                                "--state-dir",
                                dir.toStdString(),
                                "--app-version",
                                "unknown"};
    // Comparing the whole array fixes the order of the arguments and also proves that the token is
    // not one of them, since an extra element would break the equality.
    EXPECT_EQ(r.at("argv"), expected);
    const boost::json::object &env = r.at("env").as_object();
    EXPECT_EQ(env.at("ORVANE_HOST_TOKEN"), kToken.toStdString().c_str());
    EXPECT_EQ(env.at("ORVANE_MCP_ENTRY_PATH"), mcp.toStdString().c_str());
    EXPECT_FALSE(env.contains("NODE_USE_ENV_PROXY"));
    const QStringList path = QString::fromUtf8(env.at("PATH").as_string().c_str()).split(':');
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(path.first(), QStringLiteral("/usr/bin")) << "the runtime's own folder first";
    // A folder that is already on PATH must move to the front and not be listed a second time.
    EXPECT_EQ(path.count(QStringLiteral("/usr/bin")), 1);

    // Registered with this computer's identity.
    const boost::json::object body =
        boost::json::parse(service.lastRequest("/local-hosts/register", "POST")->body.toStdString()).as_object();
    // What the service receives is the value derived from the machine id, not the id "machine-42"
    // itself.
    EXPECT_EQ(body.at("machineFingerprint"),
              localhosts::deriveHardwareFingerprint(QStringLiteral("machine-42")).toStdString().c_str());
    EXPECT_EQ(body.at("platform"), "linux");
    EXPECT_EQ(state().hostId, QStringLiteral("host-1"));
    EXPECT_EQ(keychain.store.peek(localhosts::DesktopLocalHostController::tokenService(), dir), kToken);

    // The token is masked wherever a line is kept.
    ASSERT_TRUE(settle([&] { return logLines().join('\n').contains(QStringLiteral("token ****** ok")); }));
    EXPECT_TRUE(logLines().contains(QStringLiteral("[stderr] auth with ******")));
    EXPECT_FALSE(stateText(state()).contains(kToken));
    // Lines still held in memory would be missing from the file, and the search below would then
    // pass without having seen them.
    AppLogger::instance().flush();
    // QDir::Hidden is needed because the iterator otherwise passes over dot files, and a token
    // written to one of those would go unnoticed.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int seen = 0;
    while (files.hasNext()) {
        const QString file = files.next();
        ++seen;
        EXPECT_FALSE(readFile(file).contains(kToken.toUtf8())) << file.toStdString();
    }
    // An empty walk would satisfy the loop without checking a single file, so a minimum number of
    // files is asked for.
    EXPECT_GE(seen, 2);
    EXPECT_TRUE(readFile(AppPaths::logFilePath()).contains("auth with ******"));
    EXPECT_EQ(fileMode(prefsPath()), 0600);
    // The prefs must be complete under their final name, with no half-way file left beside them.
    EXPECT_FALSE(QFile::exists(prefsPath() + ".tmp"));
}

// Only a client of a service on this computer over plain http searches the
// daemon's scripts below the folder it was started from.
TEST(DesktopHostDevelopment, OnlyPlainHttpOnLoopbackIsADevelopmentService)
{
    const struct {
        const char *base;
        bool development;
    } cases[] = {
        {"http://127.0.0.2:8080/api/v1", true},   {"http://localhost:3000/api/v1", true},
        {"http://[::1]:80/api/v1", true},         {"https://127.0.0.1/api/v1", false},
        {"http://10.0.0.5/api/v1", false},        {"http://api.example.cn/api/v1", false},
        {"https://api.example.cn/api/v1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(localhosts::detail::isDevelopmentService(QString::fromLatin1(c.base)), c.development) << c.base;
}

// One scripted daemon a row: what it writes, then what the state shows.
TEST_F(DesktopHostTest, TheDaemonsOutputAndExitBecomeTheState)
{
    const QByteArray bot = R"({"botId":"b1","orvaneId":"o1","status":"running"})";
    // `until` is polled until the daemon's output has been taken in, then `check` runs once.
    // Keeping them apart lets a row that never gets there fail with the log lines. `check` returns
    // void because GoogleTest's ASSERT macros need a void function.
    const struct Row {
        const char *name;
        QByteArray script;
        std::function<bool(DesktopHostTest &)> until;
        std::function<void(DesktopHostTest &)> check;
    } rows[] = {
        {"host_state connects",
         R"({"steps":[{"state":{"connected":true,"engines":[{"engine":"codex","installed":true}]}},{"sleep":60000}]})",
         [](DesktopHostTest &t) { return t.state().connected; },
         [](DesktopHostTest &t) {
             // The size is asserted first because first() may not be called on an empty list.
             ASSERT_EQ(t.state().engines.size(), 1);
             EXPECT_EQ(t.state().engines.first().engine, QStringLiteral("codex"));
             EXPECT_EQ(t.state().error, std::nullopt);
         }},
        {"exit 1 quotes the last words",
         R"({"steps":[{"state":{"connected":true}},{"stderr":"x"},{"stderr":"-----"},{"stderr":"A"},{"stderr":"B"},{"exit":1}]})",
         [](DesktopHostTest &t) { return t.logged(QStringLiteral("[host-daemon] 进程已退出（code=1）")); },
         [](DesktopHostTest &t) {
             // Of the stderr lines x, -----, A and B the message quotes A and B, joined by a dot.
             // The row of dashes is left out of the quote but stays in the log.
             EXPECT_EQ(t.state().error, QStringLiteral("本机引擎异常退出（code=1）：A · B"));
             EXPECT_FALSE(t.state().connected);
             EXPECT_TRUE(t.logged(QStringLiteral("[stderr] -----")));
         }},
        {"non-JSON is logged verbatim",
         R"({"steps":[{"stdout":"plain words {\n"},{"state":{"connected":true}},{"sleep":60000}]})",
         [](DesktopHostTest &t) { return t.state().connected; },
         [](DesktopHostTest &t) { EXPECT_TRUE(t.logged(QStringLiteral("plain words {"))); }},
        {"a bot without botId rejects the line",
         R"({"steps":[{"state":{"connected":true,"runningBots":[)" + bot +
             R"(]}},{"stdout":"{\"type\":\"host_state\",\"connected\":false,\"runningBots\":[{\"status\":\"paused\"}]}\n"},{"log":"done 4"},{"sleep":60000}]})",
         [](DesktopHostTest &t) { return t.logged(QStringLiteral("done 4")); },
         [](DesktopHostTest &t) {
             // The rejected line also said connected:false. That the state is still connected,
             // with b1 as its bot, shows that a bad line is dropped whole and not applied up to
             // its first bad entry. "done 4" is written after it, so the line has been read by
             // now.
             EXPECT_TRUE(t.state().connected);
             ASSERT_EQ(t.state().runningBots.size(), 1);
             EXPECT_EQ(t.state().runningBots.first().botId, QStringLiteral("b1"));
             EXPECT_TRUE(t.logged(
                 QStringLiteral(R"({"type":"host_state","connected":false,"runningBots":[{"status":"paused"}]})")));
         }},
        {"missing workspaces keep the list",
         R"({"steps":[{"state":{"connected":true,"engines":[{"engine":"qxr","installed":true}],"workspaces":[{"path":"/w/one"}]}},)"
         R"({"state":{"connected":true,"engines":[{"engine":"claude","installed":true}],"runningBots":[)" +
             bot + R"(]}},{"log":"done 5"},{"sleep":60000}]})",
         [](DesktopHostTest &t) { return t.logged(QStringLiteral("done 5")); },
         [](DesktopHostTest &t) {
             // The second report has no workspaces key, which means "unchanged" and not "none".
             // Its engines and bots do replace the earlier ones: qxr gives way to claude.
             ASSERT_EQ(t.state().workspaces.size(), 1);
             // The report gives only a path, so the alias comes from it: /w/one becomes "one".
             EXPECT_EQ(t.state().workspaces.first().alias, QStringLiteral("one"));
             EXPECT_EQ(t.state().engines.first().engine, QStringLiteral("claude"));
             EXPECT_EQ(t.state().runningBots.size(), 1);
             EXPECT_EQ(t.state().activeBotCount(), 1);
         }},
        {"a 5 MiB line is cut and the next one read",
         R"({"steps":[{"bigLine":5242880},{"state":{"connected":true}},{"log":"after"},{"sleep":60000}]})",
         [](DesktopHostTest &t) { return t.logged(QStringLiteral("after")); },
         [](DesktopHostTest &t) {
             EXPECT_TRUE(t.state().connected);
             // 5242880 bytes are 5 MiB, five times the limit named in the notice. Even the part
             // below the limit must not be kept as a log message, so each entry has to stay under
             // 1000 characters.
             for (const auto &e : t.state().logs)
                 EXPECT_LT(e.message.size(), 1000);
             EXPECT_TRUE(t.logLines().join('\n').contains(QStringLiteral("输出行超过 1 MiB，已截断")));
         }},
    };
    // The rows share one controller, so each must end its own daemon before the next script is
    // started.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        script(row.script);
        run(controller()->setEnabled(true));
        ASSERT_TRUE(settle([&] { return row.until(*this); })) << logLines().join('\n').toStdString();
        row.check(*this);
        // The pid is read while the daemon is still the one on record. Waiting for that process to
        // go keeps a late exit or a late line out of the next row.
        const qint64 pid = recordedPid();
        run(controller()->setEnabled(false));
        EXPECT_TRUE(settle([&] { return !processAlive(pid); }));
    }
}

// The probe, an orderly exit after it, and a stop that the daemon ignores.
TEST_F(DesktopHostTest, SilenceIsReportedAtFifteenSecondsAndAnOrderlyExitKeepsTheError)
{
    script(R"({"steps":[{"sleep":800},{"exit":0}]})");
    run(controller()->setEnabled(true));
    // The 800 ms sleep passes in the child in real time, while the fifteen seconds belong to the
    // test's clock. 14990 ms leave the probe 10 ms short, and the next step brings it to exactly
    // 15000.
    clock.advance(14'990);
    EXPECT_EQ(state().error, std::nullopt);
    clock.advance(10);
    const QString probe = QStringLiteral("本机引擎探测超时，请检查日志或点击「重新探测引擎与工作区」。");
    EXPECT_TRUE(settle([&] { return state().error == probe; }));
    ASSERT_TRUE(settle([&] { return logged(QStringLiteral("[host-daemon] 进程已退出（code=0）")); }));
    // Exit code 0 is no failure, so it brings no message of its own. It must not wipe the probe's
    // message either, which is still the best explanation the user has.
    EXPECT_EQ(state().error, probe);
    EXPECT_FALSE(state().connected);

    // A daemon that reports in time is not probed.
    script(R"({"steps":[{"state":{"connected":false}},{"sleep":60000}]})");
    // The new daemon reports connected:false on purpose: it is the report itself that ends the
    // wait for the probe, not a connection.
    run(controller()->restartDaemon());
    ASSERT_TRUE(settle([&] { return state().error == std::nullopt && processAlive(recordedPid()); }));
    runFor(300);
    clock.advance(16'000);
    // A condition that is never true makes settle run for its full 200 ms, which gives a wrongly
    // raised error time to show up.
    settle([] { return false; }, 200);
    EXPECT_EQ(state().error, std::nullopt);
}

// A stop goes through three stages: the shutdown command, SIGTERM and the kill of the process
// group. The first half ends at the second stage by way of the tray's quit, the second half needs
// the third and comes from the switch.
TEST_F(DesktopHostTest, AStopEscalatesToTheGroupAndTheQuitWaitsForIt)
{
    // Shutdown ignored: SIGTERM at 1.5 s, which it obeys.
    script(R"({"onShutdown":"ignore","steps":[{"state":{"connected":true}},{"sleep":600000}]})");
    startHosting();
    const qint64 first = recordedPid();
    auto quitting = desktoptray::callClient(QStringLiteral("requestQuit"));
    // The recorded command proves that the stop is under way. If the clock moved before that, the
    // time would pass before the stop had begun to count it.
    ASSERT_TRUE(settle([&] { return record().contains("commands"); }));
    // 1400 ms are still below the 1.5 s limit, so the daemon must be alive. The 200 ms added
    // further down make 1600, and SIGTERM is due.
    clock.advance(1400);
    runFor(200);
    EXPECT_TRUE(processAlive(first));
    EXPECT_FALSE(quitting.isReady()) << "the quit is answered only once the daemon is down";
    clock.advance(200);
    ASSERT_TRUE(settle([&] { return quitting.isReady(); }));
    EXPECT_FALSE(processAlive(first));
    // 143 is 128 + 15, the code for an end by SIGTERM. An exit the controller brought about itself
    // must not be logged as if the daemon had failed.
    EXPECT_FALSE(logged(QStringLiteral("[host-daemon] 进程已退出（code=143）"))) << "a stop of its own is silent";

    // SIGTERM ignored too, with a child of its own: the group is killed.
    script(
        R"({"onShutdown":"ignore","onSigterm":"ignore","steps":[{"child":true},{"state":{"connected":true}},{"sleep":600000}]})");
    run(controller()->restartDaemon());
    // Both conditions are needed: the connection shows that the start is complete, and the record
    // must hold the child's pid before it can be read.
    ASSERT_TRUE(settle([&] { return state().connected && record().contains("childPid"); }));
    const qint64 daemon = recordedPid();
    const qint64 child = recordedPid("childPid");
    // The child has to be seen alive first, otherwise its absence at the end would say nothing
    // about the kill.
    ASSERT_TRUE(processAlive(child));
    // The future is kept instead of being run to its end, because the stop finishes only after the
    // clock has been moved on below.
    auto stopping = controller()->setEnabled(false);
    clock.advance(1500);
    runFor(300);
    EXPECT_TRUE(processAlive(daemon)) << "SIGTERM ignored";
    // SIGTERM was due at 1500 ms, and these 3000 ms more carry the stop past the point where the
    // group is killed.
    clock.advance(3000);
    ASSERT_TRUE(settle([&] { return stopping.isReady(); }));
    EXPECT_TRUE(settle([&] { return !processAlive(daemon) && !processAlive(child); }));
    EXPECT_FALSE(state().enabled);
}

// The first start at load fails while the service answers 500.
TEST_F(DesktopHostTest, FailedStartsAreRetriedAtFiveTenTwentyThirtyThirtyThenOnlyWhenTheNetworkReturns)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(prefsPath()).absolutePath()));
    // The file has to be in place before controller() is called: it is the stored enabled:true
    // that makes the load start hosting without a switch being touched.
    writeFile(prefsPath(), R"({"enabled":true,"displayName":"工作站"})");
    // The fault has to outlast all six attempts below. It goes away only when clearFaults is
    // called.
    service.serverError(500, onRoute("POST", QStringLiteral("/local-hosts/register")), -1);
    const auto attempts = [&] { return service.requestCount(QStringLiteral("/local-hosts/register"), "POST"); };
    controller();
    ASSERT_TRUE(settle([&] { return attempts() == 1 && state().error.has_value(); }));
    const qint64 gaps[] = {5000, 10000, 20000, 30000, 30000};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // One millisecond before each gap ends the count must not have moved, and the last
        // millisecond brings the next attempt. For i = 0 there is still 1 attempt at 4999 ms and
        // there are 2 at 5000.
        clock.advance(gaps[i] - 1);
        runFor(30);
        EXPECT_EQ(attempts(), i + 1);
        clock.advance(1);
        // Waiting for busy to clear lets the failed attempt finish before the clock moves again.
        // Otherwise the next gap would not be measured from its proper start.
        EXPECT_TRUE(settle([&] { return attempts() == i + 2 && !state().busy; }));
    }
    EXPECT_TRUE(state().enabled);
    EXPECT_TRUE(state().error.has_value());
    // Ten minutes are far longer than the longest gap of 30 s. The count stays at 6, the first
    // start and five retries, so the retries have ended although hosting is still switched on.
    clock.advance(10 * 60 * 1000);
    runFor(50);
    EXPECT_EQ(attempts(), 6);

    // The network has to be lost first so that there is a return to react to. The fault is cleared
    // while still offline, which lets the seventh attempt succeed.
    OfflineState::markOffline();
    settle([] { return false; }, 100);
    service.clearFaults();
    OfflineState::markOnline();
    EXPECT_TRUE(settle([&] { return attempts() == 7 && state().connected; }));
    EXPECT_EQ(state().error, std::nullopt);
}

// A failure that waiting can cure, the lack of network, leaves the switch on. One that needs the
// user to act, such as a refusal or a missing daemon, turns it off again.
TEST_F(DesktopHostTest, ASwitchThatFailsSaysWhyAndStaysOnOnlyForLackOfNetwork)
{
    const QString offline = QStringLiteral("当前网络离线，恢复联网后将自动上线本机引擎。");
    // `arrange` breaks one thing before the switch is turned on. `enabled` is expected twice, in
    // the state and in the saved prefs, so that a restart would find what the user last saw.
    const struct Row {
        const char *name;
        std::function<void(DesktopHostTest &)> arrange;
        bool enabled;
        QString error;
    } rows[] = {
        {"refused by the service",
         [](DesktopHostTest &t) {
             t.registerRefusal = {{403, QStringLiteral("LOCAL_HOST_LIMIT_EXCEEDED")}};
         },
         false, QStringLiteral("账号绑定的电脑主机数量已达上限。")},
        {"no daemon to run", [](DesktopHostTest &) { qunsetenv("ORVANE_LOCAL_BRIDGE_ENTRY"); }, false,
         QStringLiteral("未找到内置 local-agent-bridge 运行文件，请先构建 packages/local-agent-bridge。")},
        {"the app offline", [](DesktopHostTest &) { OfflineState::markOffline(); }, true, offline},
        {"the service unreachable",
         [](DesktopHostTest &t) { t.service.dropConnection(onRoute("POST", QStringLiteral("/local-hosts/register"))); },
         true, offline},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange(*this);
        settle([] { return false; }, 50);
        // The call comes back without an exception even though the start fails; the reason is told
        // through the state alone.
        run(controller()->setEnabled(true));
        EXPECT_EQ(state().enabled, row.enabled);
        EXPECT_FALSE(state().busy);
        EXPECT_EQ(state().error, row.error);
        EXPECT_EQ(localhosts::readHostPrefs(prefsText(), {}).enabled, row.enabled) << "saved as shown";
        // Back to the start for the next row.
        registerRefusal.reset();
        service.clearFaults();
        qputenv("ORVANE_LOCAL_BRIDGE_ENTRY", ORVANE_FAKE_HOST_DAEMON);
        OfflineState::markOnline();
        settle([] { return false; }, 50);
        // The two offline rows leave hosting on, so it is switched off here. The next row then
        // begins with a real change of the switch and with no daemon running.
        run(controller()->setEnabled(false));
    }

    // Switching off while offline: the service is not reachable, this computer stops anyway.
    startHosting();
    const qint64 pid = recordedPid();
    OfflineState::markOffline();
    settle([] { return false; }, 50);
    // Unlike switching on, switching off without a network is no error: the daemon ends, the prefs
    // say off and no message is left behind.
    run(controller()->setEnabled(false));
    EXPECT_FALSE(state().enabled);
    EXPECT_FALSE(state().connected);
    EXPECT_EQ(state().error, std::nullopt);
    EXPECT_TRUE(settle([&] { return !processAlive(pid); }));
    EXPECT_FALSE(localhosts::readHostPrefs(prefsText(), {}).enabled);
}

// Removal has two outcomes: a refusal must leave this computer hosting as before, and a success
// must leave no trace of the host in the state, the keychain or the prefs.
TEST_F(DesktopHostTest, RemovingThisComputerForcesOnlyWhenAskedAndAFailureKeepsItHosting)
{
    startHosting();
    boundBots = 2;
    const qint64 first = recordedPid();
    bool refused = false;
    // The refusal reaches the caller as an exception. `refused` stays false if nothing is thrown
    // or if the code is a different one, so both cases fail the check below.
    try {
        run(controller()->deleteCurrentHost(false, QStringLiteral("host-1")));
    } catch (const ApiException &e) {
        refused = e.code() == QLatin1String("LOCAL_HOST_HAS_BOUND_BOTS");
    }
    EXPECT_TRUE(refused);
    // Without force the query must be empty, so that the service itself can object to the bound
    // bots.
    EXPECT_EQ(service.lastRequest("/local-hosts/{hostId}", "DELETE")->rawQuery, QByteArray());
    // The record stays and so does the daemon: a fresh one, reporting.
    EXPECT_TRUE(settle([&] { return recordedPid() != first && processAlive(recordedPid()) && state().connected; }));
    EXPECT_TRUE(state().enabled);
    EXPECT_EQ(state().hostId, QStringLiteral("host-1"));

    // The result is the number of bots that were bound, here the 2 set in boundBots.
    EXPECT_EQ(run(controller()->deleteCurrentHost(true, QStringLiteral("host-1"))), 2);
    EXPECT_EQ(service.lastRequest("/local-hosts/{hostId}", "DELETE")->rawQuery, QByteArray("force=true"));
    EXPECT_FALSE(state().enabled);
    EXPECT_FALSE(state().connected);
    EXPECT_EQ(state().hostId, std::nullopt);
    EXPECT_TRUE(state().engines.isEmpty());
    // The user's folder is also the name under which the token is stored, so the same path serves
    // to show that the keychain entry is gone.
    const QString dir = AppPaths::localHostUserDirectory(owner->id);
    EXPECT_EQ(keychain.store.peek(localhosts::DesktopLocalHostController::tokenService(), dir), std::nullopt);
    EXPECT_FALSE(prefsText().contains("host-1"));

    // A record without bound bots is answered 204.
    startHosting();
    boundBots = 0;
    // A 204 answer has no body to read a count from, so the result has to be 0.
    EXPECT_EQ(run(controller()->deleteCurrentHost(false, QStringLiteral("host-1"))), 0);
}

TEST_F(DesktopHostTest, CommandsReachTheDaemonAndTheNameIsKeptTrimmed)
{
    script(R"({"steps":[{"behave":true}]})");
    startHosting();
    controller()->rescan();
    controller()->restartBot(QStringLiteral("b1"));
    controller()->removeWorkspace(QStringLiteral("/w/x"));
    controller()->pauseBot(QStringLiteral("not-listed"));
    const auto commands = [&] {
        const boost::json::object r = record();
        return r.contains("commands") ? r.at("commands").as_array() : boost::json::array{};
    };
    ASSERT_TRUE(settle([&] { return commands().size() == 4; }));
    // Comparing the serialized text fixes the order of the commands as well as their names and
    // keys, which the daemon depends on.
    EXPECT_EQ(boost::json::serialize(commands()),
              R"([{"cmd":"rescan"},{"cmd":"restart_bot","botId":"b1"},{"cmd":"remove_workspace","path":"/w/x"},)"
              R"({"cmd":"pause_bot","botId":"not-listed"}])");
    // pauseBot was called for a bot that is not in the daemon's list, so there is no space to
    // report it for. The command still goes to the daemon, but nothing goes to the service.
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/{orvaneId}/bots/{botId}"), "PATCH"), 0);

    // A name of 41 characters is too long and is refused, leaving the old name in place.
    run(controller()->renameHost(QString(41, QLatin1Char('x'))));
    EXPECT_NE(state().displayName, QString(41, QLatin1Char('x')));
    run(controller()->renameHost(QStringLiteral("  书房主机 ")));
    // The blanks around the name are cut before it is used, so the state, the prefs and the host
    // record all hold the same trimmed text.
    EXPECT_EQ(state().displayName, QStringLiteral("书房主机"));
    EXPECT_EQ(localhosts::readHostPrefs(prefsText(), {}).displayName, QStringLiteral("书房主机"));
    EXPECT_EQ(QString::fromUtf8(host.at("displayName").as_string().c_str()), QStringLiteral("书房主机"));

    // Resuming while the daemon is down starts it instead.
    script(R"({"steps":[{"state":{"connected":true}},{"exit":3}]})");
    // This daemon connects and then exits with code 3, which leaves hosting switched on with no
    // process behind it.
    run(controller()->restartDaemon());
    ASSERT_TRUE(settle([&] { return logged(QStringLiteral("[host-daemon] 进程已退出（code=3）")); }));
    script(R"({"steps":[{"state":{"connected":true}},{"sleep":60000}]})");
    // The old record would still give the pid of the daemon that has exited. With the file gone,
    // whatever is read below comes from the new one.
    QFile::remove(recordPath);
    const int registrations = service.requestCount(QStringLiteral("/local-hosts/register"), "POST");
    controller()->resumeBot(QStringLiteral("b1"));
    EXPECT_TRUE(settle([&] { return processAlive(recordedPid()) && state().connected; }));
    // Starting the daemon again goes through a registration, and exactly one: a second would mean
    // that two starts had run.
    EXPECT_EQ(service.requestCount(QStringLiteral("/local-hosts/register"), "POST"), registrations + 1);
    // That a command does not arrive cannot be waited for, so the test allows 200 ms in which a
    // wrong one would show up in the record.
    runFor(200);
    EXPECT_FALSE(record().contains("commands")) << "the fresh daemon got no resume_bot";
}

// The fingerprint identifies the computer to the service, so it must stay the same across loads,
// even when the machine id it came from can no longer be read.
TEST_F(DesktopHostTest, TheFingerprintIsChosenOnceAndThePrefsAreRewrittenWhole)
{
    machineId = QStringLiteral("AbC-1");
    ASSERT_TRUE(settle([&] { return state().initialized; }));
    // The id was given as "AbC-1" and the expected value is derived from "abc-1": the case of the
    // letters must not change the fingerprint.
    EXPECT_EQ(state().machineFingerprint, localhosts::deriveHardwareFingerprint(QStringLiteral("abc-1")));
    EXPECT_EQ(fileMode(prefsPath()), 0600);
    EXPECT_EQ(localhosts::readHostPrefs(prefsText(), {}).fingerprint, state().machineFingerprint);

    // Another user of this computer, without a machine id: a random one, kept.
    machineId = QVariant();
    switchUser(QStringLiteral("user/2"));
    const QString random = *state().machineFingerprint;
    EXPECT_EQ(random.size(), 32);
    switchUser(owner->id);
    EXPECT_EQ(state().machineFingerprint, localhosts::deriveHardwareFingerprint(QStringLiteral("abc-1")))
        << "the stored one, without a machine id";
    // Coming back to this user must give the same 32 characters. A value drawn anew would show
    // that the first one had not been saved.
    switchUser(QStringLiteral("user/2"));
    EXPECT_EQ(state().machineFingerprint, random);

    // A file that is JSON but no object loads the defaults and is replaced.
    const QString other = AppPaths::localHostUserDirectory(QStringLiteral("user/2")) + "/prefs.json";
    writeFile(other, "[1,2]");
    // Going over to the owner and back makes the controller load the damaged file again; writing
    // it alone changes nothing in the state.
    switchUser(owner->id);
    switchUser(QStringLiteral("user/2"));
    EXPECT_FALSE(state().enabled);
    // The file is rewritten by the load itself, without any change by the user. The expected start
    // also fixes the layout: two spaces of indent, with the fingerprint first.
    EXPECT_TRUE(readFile(other).startsWith("{\n  \"fingerprint\": "));
}

// A page test may give the controller a state of its own; the operations
// then work from that state.
class GivenHost final : public localhosts::DesktopLocalHostController {
public:
    // Returns a finished state without calling the base class, so no prefs are loaded here.
    // initialized is already true, as it would be after a load.
    DesktopLocalHostRuntimeState build(Ref &) override
    {
        DesktopLocalHostRuntimeState s;
        s.initialized = true;
        s.hostId = QStringLiteral("host-1");
        s.displayName = QStringLiteral("给定");
        return s;
    }
};

TEST_F(DesktopHostTest, AControllerWithAGivenStateRemovesItsHostFromThatState)
{
    // The override has to be in place before controller() is called, so that the provider creates
    // the GivenHost.
    container.override(localhosts::desktopLocalHostProvider, [] { return std::make_unique<GivenHost>(); });
    boundBots = 3;
    EXPECT_EQ(run(controller()->deleteCurrentHost(true, QStringLiteral("host-1"))), 3);
    // Only what belongs to the removed host is cleared. The given name and initialized survive,
    // which shows that the result was built on the given state and not on a fresh one.
    EXPECT_EQ(state().hostId, std::nullopt);
    EXPECT_EQ(state().displayName, QStringLiteral("给定"));
    EXPECT_TRUE(state().initialized);
}

// Bots the daemon runs for a space report their new status to the service.
TEST_F(DesktopHostTest, PausingAndResumingABotOfASpaceTellsTheService)
{
    script(
        R"({"steps":[{"state":{"connected":true,"runningBots":[{"botId":"b1","orvaneId":"o1","status":"running"}]}},)"
        R"({"sleep":60000}]})");
    startHosting();
    // b1 is in the reported list together with its orvaneId, and that id supplies the space in the
    // path of the request.
    controller()->pauseBot(QStringLiteral("b1"));
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/orvanes/o1/bots/b1"), "PATCH"));
    EXPECT_EQ(service.lastRequest(QStringLiteral("/orvanes/o1/bots/b1"), "PATCH")->body,
              QByteArray(R"({"status":"DISABLED"})"));
    // Resuming only after the first PATCH has arrived keeps the two apart. The count below is a
    // running total, so 2 stands for this second request.
    controller()->resumeBot(QStringLiteral("b1"));
    ASSERT_TRUE(service.waitForRequests(2, 5000, QStringLiteral("/orvanes/o1/bots/b1"), "PATCH"));
    EXPECT_EQ(service.lastRequest(QStringLiteral("/orvanes/o1/bots/b1"), "PATCH")->body,
              QByteArray(R"({"status":"ACTIVE"})"));
    const auto commands = [&] {
        const boost::json::object r = record();
        return r.contains("commands") ? boost::json::serialize(r.at("commands")) : std::string();
    };
    // The daemon is told as well as the service, and in the order of the calls.
    EXPECT_TRUE(settle([&] {
        return commands() == R"([{"cmd":"pause_bot","botId":"b1"},{"cmd":"resume_bot","botId":"b1"}])";
    })) << commands();
}

// A burst of log lines is published a frame at a time, not a line at a time.
TEST_F(DesktopHostTest, ABurstOfOutputIsPublishedOncePerFrame)
{
    script(
        R"({"steps":[{"state":{"connected":true}},{"flood":{"lines":3000,"perSecond":100000}},{"log":"end"},{"sleep":60000}]})");
    startHosting();
    int publications = 0;
    // Connected only after hosting has started, so that the changes published by the start are not
    // counted.
    QObject::connect(controller(), &localhosts::DesktopLocalHostController::changed, [&] { ++publications; });
    const qint64 from = clock.monotonicMs();
    ASSERT_TRUE(settle([&] { return logged(QStringLiteral("end")); }));
    // One frame is 16 ms. If the burst took 160 ms, that is 160 / 16 + 1 = 11 frames, and at most
    // 12 publications are allowed.
    const qint64 frames = (clock.monotonicMs() - from) / 16 + 1;
    EXPECT_LE(publications, frames + 1) << "over " << (clock.monotonicMs() - from) << " ms";
    // A fixed limit beside the one above: on a slow run the number of frames grows, but 3000 lines
    // must still lead to fewer than 300 publications.
    EXPECT_LT(publications, 300) << "3000 lines";
    EXPECT_EQ(state().logs.size(), 120);
    EXPECT_EQ(state().logs.last().message, QStringLiteral("end"));
    // The log keeps the newest 120 entries, which are "end" and 119 flood lines. The 3000 lines
    // are numbered 0 to 2999, so the oldest one kept is 2999 - 118 = 2881.
    EXPECT_EQ(state().logs.first().message, QStringLiteral("flood line 2881"));
}

// Against the service's own local-hosts resource: the behaving daemon checks
// in with the token it was given, and the account's list shows this computer
// online with the daemon's engines.
TEST_F(DesktopHostTest, TheBehavingDaemonPutsThisComputerOnlineInTheAccountsList)
{
    // The routes must be installed before hosting starts, because the registration is already
    // answered by them.
    installLocalHostRoutes(service);
    machineId = QStringLiteral("machine-online");
    startHosting();
    EXPECT_FALSE(state().engines.isEmpty());
    localhosts::LocalHostRepository repository(api);
    const auto online = [&] {
        // The list is fetched anew on each poll and straight from the service, so the result does
        // not rest on what the controller believes.
        const QList<localhosts::LocalHostSummary> hosts = runUntil(repository.list());
        for (const auto &h : hosts) {
            if (h.id == state().hostId && h.online && !h.engines.isEmpty())
                return true;
        }
        return false;
    };
    EXPECT_TRUE(settle(online));
    run(controller()->setEnabled(false));
}

// A token that an older version kept in prefs.json moves into the system
// keychain and out of the file. scripts/run-tests.sh provides a Secret
// Service on a private bus; elsewhere the test is skipped without one.
TEST_F(DesktopHostTest, ATokenLeftInPrefsMovesIntoTheSystemKeychain)
{
    QProcess probe;
    probe.start(QStringLiteral("secret-tool"),
                {QStringLiteral("search"), QStringLiteral("server"), QStringLiteral("none")});
    // The exit code does not matter, since a search may find nothing. What counts is that the tool
    // could be run, ended normally, raised no complaint about the bus and had a bus address to
    // use.
    const bool service = probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
                         !probe.readAllStandardError().contains("Cannot autolaunch") &&
                         !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
    if (!service) {
        // A run that promises a Secret Service must fail without one; skipping would hide that the
        // test no longer runs anywhere.
        if (qEnvironmentVariableIsSet("ORVANE_REQUIRE_SECRET_SERVICE"))
            FAIL() << "no Secret Service on the session bus, though the test run started one";
        GTEST_SKIP() << "no Secret Service on the session bus; scripts/run-tests.sh provides one";
    }
    const QString dir = AppPaths::localHostUserDirectory(owner->id);
    ASSERT_TRUE(QDir().mkpath(dir));
    writeFile(
        prefsPath(),
        R"({"fingerprint":"hw2_old","enabled":false,"displayName":"旧主机","hostId":"host-9","hostToken":"lh_legacy_41"})");
    SecretStore::setInstance(nullptr); // the system keychain
    // Asks the keychain through a separate program, so the answer is what is really stored and not
    // something this process remembers.
    const auto lookup = [&] {
        QProcess p;
        p.start(QStringLiteral("secret-tool"),
                {QStringLiteral("lookup"), QStringLiteral("server"),
                 localhosts::DesktopLocalHostController::tokenService(), QStringLiteral("user"), dir});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Waits for both, because the token leaves the file only as part of the move. The longer limit
    // of 20 s allows for a real service on the bus.
    ASSERT_TRUE(settle([&] { return state().initialized && !prefsText().contains("hostToken"); }, 20000))
        << prefsText().toStdString();
    EXPECT_EQ(lookup(), QStringLiteral("lh_legacy_41"));
    EXPECT_EQ(state().hostId, QStringLiteral("host-9"));
    EXPECT_EQ(state().displayName, QStringLiteral("旧主机"));
    EXPECT_FALSE(prefsText().contains("lh_legacy_41"));

    // Hosting goes on with the keychain's token; a registration replaces it.
    startHosting();
    EXPECT_EQ(lookup(), kToken);
    // The system keychain outlives the test, so the entry is removed by hand.
    QProcess::execute(QStringLiteral("secret-tool"),
                      {QStringLiteral("clear"), QStringLiteral("server"),
                       localhosts::DesktopLocalHostController::tokenService(), QStringLiteral("user"), dir});
    SecretStore::setInstance(&keychain.store);
}

} // namespace
} // namespace orvane::test
