#pragma once

// One end of a WebRTC connection run as a process in a network namespace that
// signals by lines on its standard streams: "signal <json>" lines are kept
// for the other end, "result <json>" is its last word.

#include "support/run_until.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace orvane::test {

struct LineSignallingRun {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArray pending;
    QList<QByteArray> signalLines;
    std::optional<QJsonObject> result;
    QByteArray diagnostics; // its standard error, unless forwarded

    void start(const QString &ns, const QString &program, const QStringList &args, const QProcessEnvironment &env)
    {
        process->setProcessEnvironment(env);
        process->start(QStringLiteral("ip"), QStringList{"netns", "exec", ns, program} + args);
    }
    // The complete lines read so far.
    void read()
    {
        diagnostics += process->readAllStandardError();
        pending += process->readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line.startsWith("signal "))
                signalLines.append(line.mid(7));
            else if (line.startsWith("result "))
                result = QJsonDocument::fromJson(line.mid(7)).object();
        }
    }
    void relayTo(LineSignallingRun &other)
    {
        for (const QByteArray &line : std::exchange(signalLines, {}))
            other.process->write(line + '\n');
    }
    ~LineSignallingRun()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
};

// Relays the two ends' signalling until both have their result or one has
// ended (false when neither happened within timeoutMs), then waits up to
// trailMs for the last words of the other (a receiver's result may trail the
// sender's end).
inline bool relayUntilEnded(LineSignallingRun &sender, LineSignallingRun &receiver, int timeoutMs, int trailMs)
{
    const bool ended = waitUntil(
        [&] {
            receiver.read();
            sender.read();
            sender.relayTo(receiver);
            receiver.relayTo(sender);
            return (sender.result && receiver.result) || sender.process->state() == QProcess::NotRunning ||
                   receiver.process->state() == QProcess::NotRunning;
        },
        timeoutMs);
    waitUntil(
        [&] {
            receiver.read();
            sender.read();
            return sender.result && receiver.result;
        },
        trailMs);
    return ended;
}

// The environment of a sanitized child whose GStreamer keeps what it keeps.
inline QProcessEnvironment childEnvironmentWithoutLeakChecks()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
}

// Why WebRTC peers cannot run in namespaces here (not root, no iproute2, or
// GStreamer's elements missing, as the probe reports them so that GStreamer
// stays out of the asking process); none when they can. A probe that fails
// otherwise is an error of its own, in failure.
inline std::optional<std::string> webRtcNamespacePeersUnavailable(const QString &probe, QString *failure = nullptr)
{
    if (geteuid() != 0)
        return "needs root: the peers run in network namespaces of their own";
    if (QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty())
        return "iproute2's ip is not installed";
    QProcess check;
    check.setProcessEnvironment(childEnvironmentWithoutLeakChecks());
    check.start(probe, {QStringLiteral("check")});
    const bool finished = check.waitForFinished(30000);
    if (finished && check.exitCode() == 3)
        return "GStreamer elements missing (gstreamer1.0-plugins-bad, gstreamer1.0-nice): " +
               check.readAllStandardOutput().trimmed().toStdString();
    if (failure && (!finished || check.exitCode() != 0))
        *failure = QStringLiteral("the probe's check failed: ") + QString::fromLocal8Bit(check.readAllStandardError());
    return std::nullopt;
}

} // namespace orvane::test
