// Starts the real client binary with a temporary HOME and checks what the
// start-up sequence leaves behind.
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace orvane::test;

namespace {

struct ClientRun {
    QByteArray stderrText;
    QString logText;
};

// Starts the client, waits until its window is up (the log says so or the
// deadline passes), then stops it.
ClientRun startAndStop(const QProcessEnvironment &env, const QString &logPath)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVANE_CLIENT_BINARY), {});
    EXPECT_TRUE(p.waitForStarted(10000));
    waitUntil([&] { return !logPath.isEmpty() && QFileInfo(logPath).size() > 0; }, 15000);
    runFor(300);
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    ClientRun r;
    r.stderrText = p.readAllStandardError();
    r.logText = QString::fromUtf8(readFile(logPath));
    return r;
}

} // namespace

TEST(StartupTest, OpensPrivateLogAndShowsWindow)
{
    TempHome home;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString log = home.appDir() + "/logs/client.log";
    const ClientRun r = startAndStop(env, log);
    EXPECT_TRUE(r.logText.contains(QStringLiteral(" [INFO ] 客户端日志初始化完成：") + log)) << r.logText.toStdString();
    EXPECT_FALSE(r.logText.contains("主窗口加载失败"));
    EXPECT_EQ(fileMode(home.appDir()), 0700);
    EXPECT_EQ(fileMode(home.appDir() + "/logs"), 0700);
    EXPECT_EQ(fileMode(log), 0600);
}

TEST(StartupTest, WithoutHomeLogsToConsoleOnly)
{
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", "");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVANE_CLIENT_BINARY), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray err;
    waitUntil([&] {
        err += p.readAllStandardError();
        return err.contains(QStringLiteral("日志文件初始化失败（仅控制台输出）").toUtf8());
    }, 15000);
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    err += p.readAllStandardError();
    EXPECT_TRUE(err.contains(QStringLiteral("日志文件初始化失败（仅控制台输出）").toUtf8())) << err.toStdString();
}
