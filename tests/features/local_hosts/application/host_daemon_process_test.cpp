// The host daemon as a real child process: the project's stand-in daemon run
// by Node, scripted to misbehave.
#include "features/local_hosts/application/host_daemon_process.h"

#include "support/process_alive.h"
#include "support/run_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace orvane::test {
namespace {

using localhosts::HostDaemonLaunch;
using localhosts::HostDaemonProcess;
using localhosts::HostDaemonStopTimes;
using namespace std::chrono_literals;

// Each test gets a temporary folder that holds the script the daemon reads and the record it
// writes. launch() writes the script and points the daemon at both files through its environment;
// record() reads back what the daemon noted.
class HostDaemonProcessTest : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // A daemon with `script` (a JSON object) and a record file.
    HostDaemonLaunch launch(const QJsonObject &script)
    {
        const QString scriptPath = dir.filePath(QStringLiteral("script.json"));
        QFile f(scriptPath);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(script).toJson(QJsonDocument::Compact));
        // Closing writes out what is still buffered. The daemon reads the file from another
        // process and would otherwise find it incomplete.
        f.close();
        HostDaemonLaunch l;
        l.program = QStandardPaths::findExecutable(QStringLiteral("node"));
        l.arguments = {QStringLiteral(ORVANE_FAKE_HOST_DAEMON), QStringLiteral("host-daemon"),
                       QStringLiteral("--state-dir"), dir.path()};
        l.environment = QProcessEnvironment::systemEnvironment();
        l.environment.insert(QStringLiteral("ORVANE_FAKE_DAEMON_SCRIPT"), scriptPath);
        l.environment.insert(QStringLiteral("ORVANE_FAKE_DAEMON_RECORD"), dir.filePath(QStringLiteral("record.json")));
        return l;
    }

    QJsonObject record() const
    {
        QFile f(dir.filePath(QStringLiteral("record.json")));
        // The daemon may not have written its record yet. An empty object then makes a missing
        // childPid read as 0.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).object();
    }

    static QJsonObject steps(QJsonArray list, QJsonObject extra = {})
    {
        // Both keys are set after those of `extra`, so a value for them in `extra` is overwritten.
        extra.insert(QStringLiteral("steps"), list);
        extra.insert(QStringLiteral("checkIn"), false);
        return extra;
    }
};

// What one daemon has sent. exitCode stays empty until the exit is signalled, so it also serves as
// the condition to wait for.
struct Collected {
    QStringList out;
    QStringList err;
    int truncated = 0;
    std::optional<int> exitCode;
};

// Must be called before start(), so that no early line or exit is missed.
void collect(HostDaemonProcess &p, Collected &c)
{
    QObject::connect(&p, &HostDaemonProcess::stdoutLine, [&c](const QString &l) { c.out.append(l); });
    QObject::connect(&p, &HostDaemonProcess::stderrLine, [&c](const QString &l) { c.err.append(l); });
    QObject::connect(&p, &HostDaemonProcess::lineTruncated, [&c](bool) { ++c.truncated; });
    QObject::connect(&p, &HostDaemonProcess::exited, [&c](int code) { c.exitCode = code; });
}

TEST_F(HostDaemonProcessTest, HandsOnEveryLineOfBothStreamsAndTheExitCode)
{
    HostDaemonProcess p;
    Collected c;
    collect(p, c);
    // Line ends of every kind, and a last line without one.
    ASSERT_TRUE(p.start(launch(steps({
        QJsonObject{{"stdout", "a\r\nb\rc\n\n中文\n"}},
        QJsonObject{{"stderr", "x"}},
        QJsonObject{{"stderr", "-----"}},
        QJsonObject{{"stdout", "tail"}},
        QJsonObject{{"exit", 3}},
    }))))
        << p.errorText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return c.exitCode.has_value(); }));
    // "\r\n" counts as one line end, a lone "\r" as one too, and "\n\n" gives an empty line.
    // "tail" has no line end and is handed on when the stream closes.
    EXPECT_EQ(c.out, (QStringList{"a", "b", "c", "", "中文", "tail"}));
    EXPECT_EQ(c.err, (QStringList{"x", "-----"}));
    EXPECT_EQ(*c.exitCode, 3);
    EXPECT_FALSE(p.running());
}

TEST_F(HostDaemonProcessTest, AnOverlongLineIsCutAtOneMebibyte)
{
    HostDaemonProcess p;
    Collected c;
    collect(p, c);
    ASSERT_TRUE(p.start(launch(
        steps({QJsonObject{{"bigLine", 5 * 1024 * 1024}}, QJsonObject{{"log", "after"}}, QJsonObject{{"exit", 0}}}))));
    ASSERT_TRUE(waitUntil([&] { return c.exitCode.has_value(); }));
    // Two lines and no more: the 4 MiB beyond the limit are dropped, not delivered as further
    // lines.
    ASSERT_EQ(c.out.size(), 2);
    // The limit of 1048576 is counted in bytes, so the text is turned back into UTF-8 before it is
    // measured.
    EXPECT_EQ(c.out[0].toUtf8().size(), 1 << 20);
    EXPECT_EQ(c.truncated, 1);
    EXPECT_TRUE(c.out[1].contains("after"));
}

TEST_F(HostDaemonProcessTest, ItRunsInAProcessGroupOfItsOwn)
{
    HostDaemonProcess p;
    ASSERT_TRUE(p.start(launch(steps({QJsonObject{{"sleep", 5000}}}))));
    // A group id equal to the pid makes the daemon the leader of its group. A signal to that group
    // reaches its children too, but not the test, whose group is a different one.
    EXPECT_EQ(::getpgid(pid_t(p.pid())), pid_t(p.pid()));
    EXPECT_NE(::getpgid(pid_t(p.pid())), ::getpgrp());
    runUntil(p.stop({200ms, 200ms}));
}

// How far a stop has to go, for daemons that give in at each step.
TEST_F(HostDaemonProcessTest, StopAsksThenTerminatesThenKillsTheGroup)
{
    struct Case {
        const char *name;
        QJsonObject script;
        int exitCode; // as reported
        qint64 minMs; // the stop took at least this long
    };
    // The codes are 128 plus the signal: 143 for SIGTERM (15) and 137 for SIGKILL (9). With waits
    // of 300 ms each, a daemon that ignores shutdown lasts at least 300 ms, and one that also
    // ignores SIGTERM at least 600.
    const Case cases[] = {
        {"shutdown heeded", steps({QJsonObject{{"behave", true}}}), 0, 0},
        {"shutdown ignored", steps({QJsonObject{{"sleep", 60000}}}, {{"onShutdown", "ignore"}}), 143, 300},
        {"SIGTERM ignored too",
         steps({QJsonObject{{"child", true}}, QJsonObject{{"sleep", 60000}}},
               {{"onShutdown", "ignore"}, {"onSigterm", "ignore"}}),
         128 + SIGKILL, 600},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        HostDaemonProcess p;
        Collected c;
        collect(p, c);
        ASSERT_TRUE(p.start(launch(k.script)));
        // The script has run its first steps (the record holds the child's pid).
        QTest::qWait(400);
        const qint64 child = record().value("childPid").toInteger();
        // Only the row that starts a child must have a pid on record; for the others 0 is right.
        if (k.script.value("steps").toArray().first().toObject().contains("child")) {
            ASSERT_GT(child, 0);
        }
        QElapsedTimer t;
        t.start();
        runUntil(p.stop({300ms, 300ms}), 10000);
        EXPECT_GE(t.elapsed(), k.minMs);
        // The end of the stop and the exit signal are awaited separately, so their order does not
        // matter.
        ASSERT_TRUE(waitUntil([&] { return c.exitCode.has_value(); }));
        EXPECT_EQ(*c.exitCode, k.exitCode);
        EXPECT_FALSE(processAlive(p.pid()));
        // The child is not the test's own process, so its end can only be polled for.
        if (child > 0) {
            EXPECT_TRUE(waitUntil([&] { return !processAlive(child); }, 3000)) << "the daemon's child outlived it";
        }
    }
}

TEST_F(HostDaemonProcessTest, DestroyingTheSupervisorKillsTheGroup)
{
    qint64 pid = 0;
    {
        HostDaemonProcess p;
        ASSERT_TRUE(p.start(launch(steps({QJsonObject{{"sleep", 60000}}}, {{"onShutdown", "ignore"}}))));
        pid = p.pid();
    }
    // There is no waiting here: the destructor itself has to see the process gone before it
    // returns.
    EXPECT_FALSE(processAlive(pid));
}

TEST_F(HostDaemonProcessTest, AProgramThatCannotRunIsAFailureToStart)
{
    HostDaemonProcess p;
    HostDaemonLaunch l;
    l.program = dir.filePath(QStringLiteral("no-such-node"));
    // The failure is known as soon as start() returns, so a caller need not wait for a signal to
    // learn of it.
    EXPECT_FALSE(p.start(l));
    EXPECT_FALSE(p.errorText().isEmpty());
    EXPECT_FALSE(p.running());
    p.writeLine("{}"); // dropped
}

} // namespace
} // namespace orvane::test
