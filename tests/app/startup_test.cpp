// Starts the real client binary with a temporary HOME and checks what the
// start-up sequence leaves behind.
#include "support/run_until.h"
#include "support/temp_home.h"

#include <algorithm>

#include <QDir>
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
    waitUntil(
        [&] {
            err += p.readAllStandardError();
            return err.contains(QStringLiteral("日志文件初始化失败（仅控制台输出）").toUtf8());
        },
        15000);
    p.terminate();
    if (!p.waitForFinished(10000))
        p.kill();
    err += p.readAllStandardError();
    EXPECT_TRUE(err.contains(QStringLiteral("日志文件初始化失败（仅控制台输出）").toUtf8())) << err.toStdString();
}

TEST(StartupTest, ASecondLaunchRaisesTheFirstWindowAndExits)
{
    TempHome home;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    const QString log = home.appDir() + "/logs/client.log";
    // A write killed halfway left its temporary file behind.
    QDir().mkpath(home.appDir());
    writeFile(home.appDir() + "/ui_prefs.json.tmp", "{\"themeMo");

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(ORVANE_CLIENT_BINARY), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    ASSERT_TRUE(
        waitUntil([&] { return QString::fromUtf8(readFile(log)).contains("已清理残留的临时文件 1 个"); }, 15000));
    EXPECT_FALSE(QFileInfo::exists(home.appDir() + "/ui_prefs.json.tmp"));
    runFor(300);
    const qint64 logSize = QFileInfo(log).size();

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(ORVANE_CLIENT_BINARY), {});
    ASSERT_TRUE(second.waitForFinished(10000)) << "the second launch keeps running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(
        waitUntil([&] { return QString::fromUtf8(readFile(log)).contains("再次启动：显示已打开的窗口"); }, 5000))
        << "the first client was asked to come forward";
    EXPECT_EQ(first.state(), QProcess::Running);
    const QString text = QString::fromUtf8(readFile(log));
    EXPECT_EQ(text.count(QStringLiteral("客户端日志初始化完成")), 1) << "the second launch never opened the log";
    EXPECT_GT(QFileInfo(log).size(), logSize);

    first.terminate();
    if (!first.waitForFinished(10000))
        first.kill();

    // Once the first is gone, a new launch is the client again (the lock of a dead process is taken over).
    first.start(QStringLiteral(ORVANE_CLIENT_BINARY), {});
    ASSERT_TRUE(first.waitForStarted(10000));
    EXPECT_TRUE(waitUntil(
        [&] { return QString::fromUtf8(readFile(log)).count(QStringLiteral("客户端日志初始化完成")) == 2; }, 15000));
    first.kill(); // no clean exit: the next one must take the stale lock
    first.waitForFinished(10000);
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(QStringLiteral(ORVANE_CLIENT_BINARY), {});
    ASSERT_TRUE(third.waitForStarted(10000));
    EXPECT_TRUE(waitUntil(
        [&] { return QString::fromUtf8(readFile(log)).count(QStringLiteral("客户端日志初始化完成")) == 3; }, 15000))
        << "a killed client's lock is taken over";
    third.terminate();
    if (!third.waitForFinished(10000))
        third.kill();
}

namespace {

struct FirstPage {
    QString maps;            // what the process maps once its first frame is up
    QStringList openedFiles; // the targets of its open descriptors then
};

FirstPage firstPageOfAFreshClient()
{
    TempHome home;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("ORVANE_FIRST_FRAME_LOG", "1");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ORVANE_CLIENT_BINARY), {});
    EXPECT_TRUE(p.waitForStarted(10000));
    QByteArray err;
    EXPECT_TRUE(waitUntil(
        [&] {
            err += p.readAllStandardError();
            return err.contains("orvane-startup first-frame");
        },
        30000))
        << err.toStdString();
    runFor(500);
    const QString proc = QStringLiteral("/proc/%1/").arg(p.processId());
    FirstPage page;
    page.maps = QString::fromUtf8(readFile(proc + "maps"));
    for (const QString &fd : QDir(proc + "fd").entryList(QDir::Files | QDir::System))
        page.openedFiles << QFileInfo(proc + "fd/" + fd).symLinkTarget();
    p.kill();
    p.waitForFinished(10000);
    return page;
}

} // namespace

// The sign-in page's Chinese text is drawn from font files the client reads
// glyph by glyph: none of them is mapped (a mapped CJK file stays resident
// 64 KiB around every glyph drawn from it).
TEST(StartupTest, DrawsItsFirstPageFromFontFilesItReadsRatherThanMaps)
{
    const FirstPage page = firstPageOfAFreshClient();
    const auto isFontFile = [](const QString &path) {
        return path.endsWith(".ttc") || path.endsWith(".otf") || path.endsWith(".ttf");
    };
    EXPECT_TRUE(std::any_of(page.openedFiles.begin(), page.openedFiles.end(), isFontFile))
        << "the page's faces read their files";
    for (const QString &line : page.maps.split('\n'))
        EXPECT_FALSE(isFontFile(line)) << line.toStdString();
}

// The QR reader and the WebRTC connections open their libraries on first use:
// the first page has neither zxing-cpp nor GStreamer.
TEST(StartupTest, OpensTheQrReaderAndGStreamerOnlyWhenFirstUsed)
{
    const FirstPage page = firstPageOfAFreshClient();
    for (const char *library :
         {"libZXing", "libgstreamer-1.0", "libgstwebrtc", "orvane_qr_reader", "orvane_transfer_webrtc_module"})
        EXPECT_FALSE(page.maps.contains(QLatin1String(library))) << library;
    EXPECT_TRUE(page.maps.contains("libQt6Quick")) << "the maps were read";
}
