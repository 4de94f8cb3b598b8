#include "core/logging/app_logger.h"
#include "core/logging/qt_message_routing.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <unistd.h>

using namespace orvane;
using namespace orvane::test;

namespace {

const QString kStarted = QStringLiteral("客户端日志初始化完成：");
const QString kStartFailed = QStringLiteral("日志文件初始化失败，仅使用控制台日志");
const QString kWriteFailed = QStringLiteral("日志写入失败：");

QString fileText(const QString &path)
{
    return QString::fromUtf8(readFile(path));
}

struct RoutingGuard {
    RoutingGuard() { installQtMessageRouting(); }
    ~RoutingGuard() { removeQtMessageRouting(); }
};

class AppLoggerTest : public TempHomeTest {
protected:
    QString logPath() const { return home.appDir() + QStringLiteral("/logs/client.log"); }
    QString ts() const { return formatLogTimestamp(clock.now()); }
    QString startLine(const QString &path) const { return ts() + " [INFO ] " + kStarted + path + "\n"; }

    ManualClock clock;
};

} // namespace

// Runs in a fresh process: no other test may have started the log before.
TEST(AppLoggerStartDeathTest, ConsoleOnlyAtDebugBeforeStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LogCapture capture;
            AppLogger &log = AppLogger::instance();
            log.debug("早期调试");
            log.flush();
            const auto messages = capture.of();
            const bool ok = log.minLevel() == LogLevel::debug && messages.size() == 1 &&
                            messages[0].type == QtDebugMsg && messages[0].text == "早期调试";
            std::fputs(ok ? "fresh-ok" : "fresh-bad", stderr);
            _exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "fresh-ok");
}

TEST_F(AppLoggerTest, StartOpensOwnerOnlyFileAndLogsTheStart)
{
    LogCapture capture;
    AppLogger &log = AppLogger::bootstrap(logPath());
    log.flush();

    EXPECT_EQ(&log, &AppLogger::instance());
    EXPECT_EQ(log.minLevel(), LogLevel::info);
    EXPECT_EQ(fileText(logPath()), startLine(logPath()));
    EXPECT_EQ(fileMode(logPath()), 0600);
    EXPECT_EQ(fileMode(QFileInfo(logPath()).path()), 0700);
    EXPECT_EQ(fileMode(home.appDir()), 0700);

    const auto messages = capture.of();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, QtInfoMsg);
    EXPECT_EQ(messages[0].text, kStarted + logPath()); // the message alone, not the line
}

TEST_F(AppLoggerTest, ExistingLogIsAppendedAndTightened)
{
    QDir().mkpath(QFileInfo(logPath()).path());
    writeFile(logPath(), "earlier run\n");
    ASSERT_EQ(::chmod(QFile::encodeName(logPath()).constData(), 0644), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(QFileInfo(logPath()).path()).constData(), 0755), 0);

    AppLogger::bootstrap(logPath()).flush();

    EXPECT_EQ(fileText(logPath()), "earlier run\n" + startLine(logPath()));
    EXPECT_EQ(fileMode(logPath()), 0600);
    EXPECT_EQ(fileMode(QFileInfo(logPath()).path()), 0700);
}

TEST_F(AppLoggerTest, EntriesAfterStartAreFilteredFormattedAndOrdered)
{
    AppLogger &log = AppLogger::bootstrap(logPath());
    log.flush();
    LogCapture capture;
    log.debug("不应出现");
    log.info("任务列表已刷新", QString("req-7"));
    log.info("没有请求号");
    log.warn("令牌刷新失败", QString("ApiException(NETWORK_TIMEOUT)"), QString("#0 refresh\n#1 restore\n"),
             QString("req-8"));
    log.error("缓存写入失败", QString("disk full"));
    log.flush();

    const QString t = ts();
    EXPECT_EQ(fileText(logPath()), startLine(logPath()) + t + " [INFO ] requestId=req-7 任务列表已刷新\n" + t +
                                       " [INFO ] 没有请求号\n" + t +
                                       " [WARN ] requestId=req-8 令牌刷新失败\n"
                                       "  error: ApiException(NETWORK_TIMEOUT)\n"
                                       "  stack: #0 refresh\n#1 restore\n" +
                                       t + " [ERROR] 缓存写入失败\n  error: disk full\n");

    // The developer log sees the same entries with their severities, and no debug.
    const auto messages = capture.of();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0].type, QtInfoMsg);
    EXPECT_EQ(messages[0].text, "任务列表已刷新");
    EXPECT_EQ(messages[2].type, QtWarningMsg);
    EXPECT_TRUE(messages[2].text.startsWith("令牌刷新失败\n"));
    EXPECT_TRUE(messages[2].text.contains("ApiException(NETWORK_TIMEOUT)"));
    EXPECT_TRUE(messages[2].text.contains("#1 restore"));
    EXPECT_EQ(messages[3].type, QtCriticalMsg);
}

TEST_F(AppLoggerTest, MicrosecondsAppearOnlyWhenPresent)
{
    AppLogger &log = AppLogger::bootstrap(logPath());
    clock.setWallTime(clock.now() + std::chrono::microseconds(1'017));
    log.info("带微秒");
    log.flush();
    const QStringList lines = fileText(logPath()).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith(formatLogTimestamp(clock.now()) + " [INFO ] 带微秒")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].section(' ', 0, 0).endsWith(".001017")) << lines[1].toStdString();
}

TEST_F(AppLoggerTest, FailedStartFallsBackToConsoleAtDebug)
{
    // A file where the log folder should be.
    writeFile(QFileInfo(logPath()).path(), "not a folder");
    LogCapture capture;
    AppLogger &log = AppLogger::bootstrap(logPath());
    log.debug("控制台调试");
    log.flush();

    EXPECT_EQ(log.minLevel(), LogLevel::debug);
    EXPECT_FALSE(QFileInfo::exists(logPath()));
    const auto messages = capture.of();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].type, QtCriticalMsg);
    EXPECT_TRUE(messages[0].text.startsWith(kStartFailed + "\n  error: ")) << messages[0].text.toStdString();
    EXPECT_EQ(messages[1].type, QtDebugMsg);
    EXPECT_EQ(messages[1].text, "控制台调试");
}

TEST_F(AppLoggerTest, RotatesOnlyStrictlyAboveTwoMebibytes)
{
    const struct {
        const char *folder;
        qsizetype size;
        bool rotated;
    } cases[] = {{"exact", 2'097'152, false}, {"above", 2'097'153, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        const QString path = home.path() + "/" + c.folder + "/client.log";
        const QByteArray old(c.size, 'x');
        writeFile(path, old);
        writeFile(path + ".1", "older generation");

        AppLogger::bootstrap(path).flush();

        if (c.rotated) {
            EXPECT_EQ(readFile(path + ".1"), old);
            EXPECT_EQ(fileText(path), startLine(path));
        } else {
            EXPECT_EQ(readFile(path + ".1"), "older generation");
            EXPECT_EQ(readFile(path), old + startLine(path).toUtf8());
        }
        EXPECT_EQ(fileMode(path), 0600);
    }
}

TEST_F(AppLoggerTest, FailedWriteDropsTheFileOnceAndKeepsTheConsole)
{
    QDir().mkpath(QFileInfo(logPath()).path());
    if (!QFileInfo::exists("/dev/full") || ::symlink("/dev/full", QFile::encodeName(logPath()).constData()) != 0)
        GTEST_SKIP() << "needs /dev/full";

    LogCapture capture;
    AppLogger &log = AppLogger::bootstrap(logPath());
    log.flush();
    log.info("之后一");
    log.debug("仍被过滤");
    log.info("之后二");
    log.flush();

    EXPECT_EQ(log.minLevel(), LogLevel::info);
    const auto messages = capture.of();
    int failures = 0;
    for (const auto &m : messages) {
        if (m.text.startsWith(kWriteFailed)) {
            ++failures;
            EXPECT_EQ(m.type, QtCriticalMsg);
            EXPECT_GT(m.text.size(), kWriteFailed.size()) << "the failure is named";
        }
    }
    EXPECT_EQ(failures, 1);
    const auto texts = capture.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), QString("之后二")), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), QString("仍被过滤")), texts.end());
}

TEST_F(AppLoggerTest, SecretsReachNeitherFileNorConsole)
{
    AppLogger &log = AppLogger::bootstrap(logPath());
    log.flush();
    LogCapture capture;
    log.warn("实时连接失败 wss://api.orvane.cn/api/v1/realtime?token=tok-111&since=5",
             QString("authorization: Bearer tok-222"),
             QString("#0 refresh(refresh_token=tok-333)\n#1 {\"accessToken\":\"tok-444\"}"), QString("req-9"));
    log.error("登录失败", QString("{\"email\":\"a@b.cn\",\"password\":\"tok-555\"}"));
    log.flush();

    const QString text = fileText(logPath());
    EXPECT_FALSE(text.contains("tok-")) << text.toStdString();
    EXPECT_TRUE(text.contains("wss://api.orvane.cn/api/v1/realtime?…\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("requestId=req-9"));
    for (const QString &m : capture.texts())
        EXPECT_FALSE(m.contains("tok-")) << m.toStdString();
    EXPECT_EQ(capture.texts().size(), 2u);
}

TEST_F(AppLoggerTest, RestartSwitchesFilesWithoutLosingOrder)
{
    const QString first = home.path() + "/one/client.log";
    const QString second = home.path() + "/two/client.log";
    AppLogger &held = AppLogger::bootstrap(first);
    held.info("一");
    AppLogger::bootstrap(second);
    held.info("二");
    held.flush();

    EXPECT_EQ(&held, &AppLogger::instance());
    EXPECT_EQ(fileText(first), startLine(first) + ts() + " [INFO ] 一\n");
    EXPECT_EQ(fileText(second), startLine(second) + ts() + " [INFO ] 二\n");
}

TEST_F(AppLoggerTest, QtMessagesAreRoutedOnceWithoutLoops)
{
    LogCapture capture; // the handler routing passes the log's own output to
    AppLogger::bootstrap(logPath()).flush();
    {
        RoutingGuard routing;
        const QLoggingCategory network("qt.network.test");
        qWarning("工具包警告 %d", 7);
        qCCritical(network) << "boom https://h/x?token=1";
        qDebug("below the level");
        qCInfo(lcOrvane) << "own output";
        AppLogger::instance().flush();
    }

    const QString t = ts();
    EXPECT_EQ(fileText(logPath()), startLine(logPath()) + t + " [WARN ] 工具包警告 7\n" + t +
                                       " [ERROR] qt.network.test: boom https://h/x?…\n");
    // Each reached the console once, under the log's category with its severity
    // (the start line came before routing was installed). Direct output of the
    // category is not queued, so only the set is fixed, not the order.
    auto texts = capture.texts();
    std::sort(texts.begin(), texts.end());
    std::vector<QString> expected{kStarted + logPath(), "[900] 工具包警告 7",
                                  "[1000] qt.network.test: boom https://h/x?…", "[800] own output"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(capture.of("default").empty());
    EXPECT_TRUE(capture.of("qt.network.test").empty());
}

TEST_F(AppLoggerTest, ConcurrentWritersKeepTheirOwnOrder)
{
    AppLogger &log = AppLogger::bootstrap(logPath());
    log.flush();
    LogCapture capture;
    constexpr int kEach = 3000;
    {
        RoutingGuard routing;
        std::thread side([] {
            const QLoggingCategory worker("worker");
            for (int i = 0; i < kEach; ++i)
                qCWarning(worker, "side %d", i);
        });
        for (int i = 0; i < kEach; ++i)
            log.info(QStringLiteral("main %1").arg(i));
        side.join();
        log.flush();
    }

    int nextMain = 0, nextSide = 0;
    for (const QString &line : fileText(logPath()).split('\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(kStarted + logPath()))
            continue;
        const qsizetype at = line.indexOf("] ");
        ASSERT_GE(at, 0) << line.toStdString();
        const QString message = line.mid(at + 2);
        if (message.startsWith("main "))
            EXPECT_EQ(message, QString("main %1").arg(nextMain++));
        else
            EXPECT_EQ(message, QString("worker: side %1").arg(nextSide++));
    }
    EXPECT_EQ(nextMain, kEach);
    EXPECT_EQ(nextSide, kEach);
}
