// The host daemon's output: how fast its lines are split and decoded, and
// what a daemon writing 20,000 lines a second for five seconds costs the
// client.
//
// 1. In process: 40 MB of daemon lines (log and state lines, Chinese text
//    among them) arriving in reads of uneven size, through our splitter and
//    decoder, beside the naive path of splitting each read with
//    QByteArray::split and decoding each piece with QString::fromUtf8 (which
//    also breaks lines and characters cut between reads).
// 2. A real child: the stand-in daemon floods its standard output for five
//    seconds; lines received against lines written, the client's CPU time
//    for them, and the client's resident memory before and after.
//
// One run; prints a table and writes the figures for the summary.
#include "features/local_hosts/application/host_daemon_process.h"
#include "features/local_hosts/domain/daemon_line_splitter.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace orvane;
using namespace orvane::localhosts;

namespace {

QByteArray daemonText(qsizetype bytes)
{
    QByteArray out;
    out.reserve(bytes + 512);
    const QByteArray state =
        R"({"type":"host_state","connected":true,"engines":[{"engine":"qxr","installed":true,"ready":true,"version":"1.4.2"}],"workspaces":[{"path":"/home/u/code/app","alias":"app","source":"scanned"}],"runningBots":[{"botId":"b-1","botName":"代码助手","status":"running","busy":true}]})";
    int i = 0;
    while (out.size() < bytes) {
        if (i % 50 == 49)
            out += state + "\r\n";
        else
            out += R"({"type":"log","message":"[engine qxr] 第 )" + QByteArray::number(i) +
                   R"( 轮：读取 src/features/app.cpp 完成，耗时 12 ms"})" + "\n";
        ++i;
    }
    return out;
}

// Reads the way a pipe delivers them: 1 to 64 KiB, cut anywhere.
QList<QByteArrayView> reads(const QByteArray &text)
{
    QList<QByteArrayView> out;
    QRandomGenerator rng(7);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype n = std::min<qsizetype>(text.size() - at, 1 + rng.bounded(64 * 1024));
        out.append(QByteArrayView(text.constData() + at, n));
        at += n;
    }
    return out;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double residentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Figures figures("daemon_output_bench");
    std::printf("One run; the machine may be loaded (times move with load, ratios much less).\n\n");

    // 1. Splitting and decoding.
    const QByteArray text = daemonText(40 * 1024 * 1024);
    const QList<QByteArrayView> chunks = reads(text);
    const double mb = double(text.size()) / (1024.0 * 1024.0);
    qsizetype ours = 0, naive = 0, check = 0;
    QElapsedTimer t;
    t.start();
    {
        DaemonLineSplitter splitter;
        for (QByteArrayView c : chunks)
            for (const DaemonLineSplitter::Line &l : splitter.feed(c)) {
                ++ours;
                check += l.text.size();
            }
        ours += splitter.finish().size();
    }
    const double oursMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    for (QByteArrayView c : chunks)
        for (const QByteArray &piece : c.toByteArray().split('\n')) {
            const QString line = QString::fromUtf8(piece);
            ++naive;
            check += line.size();
        }
    const double naiveMs = double(t.nsecsElapsed()) / 1e6;
    const double oursRate = mb / (oursMs / 1000.0), naiveRate = mb / (naiveMs / 1000.0);
    std::printf("%-44s %10s %10s %8s\n", "split and decode, 40 MB in uneven reads", "ours", "naive", "ratio");
    std::printf("%-44s %7.0f MB/s %7.0f MB/s %7.2fx  (lines: %lld ours, %lld naive pieces)\n", "", oursRate, naiveRate,
                oursRate / naiveRate, (long long)ours, (long long)naive);
    figures.higher("daemon output split+decode", oursRate, "MB/s");
    figures.higher("daemon output split+decode ratio to naive", oursRate / naiveRate, "x", 1.0);

    // 2. A real daemon writing 20,000 lines a second for 5 s.
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("script.json"));
    {
        QFile f(scriptPath);
        f.open(QIODevice::WriteOnly);
        const QJsonObject flood{{"lines", 100000}, {"perSecond", 20000}};
        f.write(
            QJsonDocument(QJsonObject{{"checkIn", false},
                                      {"steps", QJsonArray{QJsonObject{{"flood", flood}}, QJsonObject{{"exit", 0}}}}})
                .toJson(QJsonDocument::Compact));
    }
    HostDaemonLaunch launch;
    launch.program = QStandardPaths::findExecutable(QStringLiteral("node"));
    launch.arguments = {QStringLiteral(ORVANE_FAKE_HOST_DAEMON), QStringLiteral("host-daemon"),
                        QStringLiteral("--state-dir"), dir.path()};
    launch.environment = QProcessEnvironment::systemEnvironment();
    launch.environment.insert(QStringLiteral("ORVANE_FAKE_DAEMON_SCRIPT"), scriptPath);
    HostDaemonProcess daemon;
    qint64 lines = 0;
    bool done = false;
    QObject::connect(&daemon, &HostDaemonProcess::stdoutLine, [&lines](const QString &) { ++lines; });
    QObject::connect(&daemon, &HostDaemonProcess::exited, [&done](int) { done = true; });
    const double rssBefore = residentMiB();
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    if (!daemon.start(launch)) {
        std::printf("the stand-in daemon did not start: %s\n", qPrintable(daemon.errorText()));
        return 1;
    }
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &app, &QCoreApplication::quit);
    QObject::connect(&daemon, &HostDaemonProcess::exited, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    deadline.start(30000);
    app.exec();
    const double seconds = double(wall.elapsed()) / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    const double rssAfter = residentMiB();
    std::printf("\n%-44s %10lld of 100000 in %.1f s%s\n", "flooding daemon: lines received", (long long)lines, seconds,
                done ? "" : " (did not finish)");
    std::printf("%-44s %9.1f%%  of one core while it floods\n", "client CPU", 100.0 * cpu / seconds);
    std::printf("%-44s %7.1f MiB before, %.1f MiB after\n", "client resident memory", rssBefore, rssAfter);
    figures.lower("daemon flood client CPU share", 100.0 * cpu / seconds, "%");
    figures.lower("daemon flood client memory growth", rssAfter - rssBefore, "MiB", 16.0);
    figures.higher("daemon flood lines received", double(lines), "lines", 100000.0);
    return check == 0 ? 1 : 0;
}
