#pragma once

// One run of the host daemon as a child process: started with an explicit
// environment and piped streams in a process group of its own, its standard
// output and standard error handed on a line at a time (decoded as UTF-8,
// each line kept to its first MiB), its exit reported once, and a stop that
// asks it to shut down, then signals its group, and kills the group when it
// still holds on.

#include <QByteArray>
#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include <qcoro/qcorotask.h>

class QProcess;

namespace orvane::localhosts {

struct HostDaemonLaunch {
    QString program;       // the Node runtime
    QStringList arguments; // the entry script first
    QProcessEnvironment environment;
    QString workingDirectory; // empty: the client's own
};

struct HostDaemonStopTimes {
    std::chrono::milliseconds shutdownGrace{1500};  // after "shutdown", before SIGTERM
    std::chrono::milliseconds terminateGrace{3000}; // after SIGTERM, before SIGKILL
};

class HostDaemonProcess : public QObject {
    Q_OBJECT
public:
    explicit HostDaemonProcess(QObject *parent = nullptr);
    ~HostDaemonProcess() override; // kills the group of a daemon still running

    // Starts the child; false (with errorText()) when it could not be run.
    bool start(const HostDaemonLaunch &launch);
    QString errorText() const { return m_errorText; }
    bool running() const;
    qint64 pid() const;

    // One line on the daemon's standard input; never fails towards the caller.
    void writeLine(const QByteArray &line);

    // "shutdown", then SIGTERM to the group after shutdownGrace, then SIGKILL
    // after terminateGrace; completes once the child has exited, and what is
    // left of its group (engines it started) is killed then. exited() is
    // still emitted: a caller that stops a daemon itself forgets it first.
    // Delete the object only after this completes (or with deleteLater from
    // a slot): deleting it kills the group at once.
    QCoro::Task<> stop(HostDaemonStopTimes times = {});

signals:
    void stdoutLine(const QString &line);
    void stderrLine(const QString &line);
    // A line longer than the cap was cut there (once per such line).
    void lineTruncated(bool fromStderr);
    void exited(int code);
    // The child exited, or a wait for it ran out (stop's own use).
    void waitEnded();

private:
    struct Reader;
    void readFrom(bool fromStderr);
    void signalGroup(int signal) const;
    // True once the child has exited, false when ms passed first.
    QCoro::Task<bool> waitForExit(qint64 ms);

    QProcess *m_process = nullptr;
    std::unique_ptr<Reader> m_out;
    std::unique_ptr<Reader> m_err;
    QString m_errorText;
    qint64 m_pid = 0;
    bool m_exited = false;
};

} // namespace orvane::localhosts
