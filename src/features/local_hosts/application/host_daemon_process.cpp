#include "features/local_hosts/application/host_daemon_process.h"

#include "core/networking/next_emission.h"
#include "core/time/clock.h"
#include "features/local_hosts/domain/daemon_line_splitter.h"

#include <QPointer>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace orvane::localhosts {

struct HostDaemonProcess::Reader {
    DaemonLineSplitter splitter;
};

HostDaemonProcess::HostDaemonProcess(QObject *parent)
    : QObject(parent), m_out(std::make_unique<Reader>()), m_err(std::make_unique<Reader>())
{}

HostDaemonProcess::~HostDaemonProcess()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        // Nothing may outlive its supervisor: the group goes at once.
        m_process->disconnect(this);
        signalGroup(SIGKILL);
        m_process->waitForFinished(1000);
    }
}

bool HostDaemonProcess::start(const HostDaemonLaunch &launch)
{
    if (m_process)
        return false;
    m_process = new QProcess(this);
    m_process->setProgram(launch.program);
    m_process->setArguments(launch.arguments);
    m_process->setProcessEnvironment(launch.environment);
    if (!launch.workingDirectory.isEmpty())
        m_process->setWorkingDirectory(launch.workingDirectory);
    m_process->setInputChannelMode(QProcess::ManagedInputChannel);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    // A group of its own, so that a stop reaches the engines it started too;
    // and it is told to go when the client dies without stopping it.
    m_process->setChildProcessModifier([] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    connect(m_process, &QProcess::readyReadStandardOutput, this, [this] { readFrom(false); });
    connect(m_process, &QProcess::readyReadStandardError, this, [this] { readFrom(true); });
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        readFrom(false);
        readFrom(true);
        QPointer<HostDaemonProcess> self(this);
        for (const bool fromStderr : {false, true}) {
            Reader &reader = fromStderr ? *m_err : *m_out;
            for (const DaemonLineSplitter::Line &line : reader.splitter.finish()) {
                if (!self)
                    return;
                if (line.truncated)
                    emit lineTruncated(fromStderr);
                if (fromStderr)
                    emit stderrLine(line.text);
                else
                    emit stdoutLine(line.text);
            }
        }
        if (!self)
            return;
        m_exited = true;
        // A child ended by a signal is reported the way a shell would.
        const int reported = status == QProcess::CrashExit ? 128 + code : code;
        emit waitEnded();
        if (self)
            emit exited(reported);
    });
    m_process->start();
    if (!m_process->waitForStarted(10000)) {
        m_errorText = m_process->errorString();
        m_process->disconnect(this);
        m_process->deleteLater();
        m_process = nullptr;
        return false;
    }
    m_pid = m_process->processId();
    return true;
}

bool HostDaemonProcess::running() const
{
    return m_process && !m_exited && m_process->state() != QProcess::NotRunning;
}

qint64 HostDaemonProcess::pid() const
{
    return m_pid;
}

void HostDaemonProcess::writeLine(const QByteArray &line)
{
    if (!running())
        return;
    QByteArray bytes = line;
    if (!bytes.endsWith('\n'))
        bytes.append('\n');
    m_process->write(bytes); // a closed pipe only makes this return -1
}

void HostDaemonProcess::readFrom(bool fromStderr)
{
    if (!m_process)
        return;
    const QByteArray bytes = fromStderr ? m_process->readAllStandardError() : m_process->readAllStandardOutput();
    if (bytes.isEmpty())
        return;
    Reader &reader = fromStderr ? *m_err : *m_out;
    const QList<DaemonLineSplitter::Line> lines = reader.splitter.feed(bytes);
    QPointer<HostDaemonProcess> self(this);
    for (const DaemonLineSplitter::Line &line : lines) {
        if (line.truncated)
            emit lineTruncated(fromStderr);
        if (!self)
            return;
        if (fromStderr)
            emit stderrLine(line.text);
        else
            emit stdoutLine(line.text);
        if (!self)
            return;
    }
}

void HostDaemonProcess::signalGroup(int signal) const
{
    if (m_pid > 0)
        ::kill(-pid_t(m_pid), signal);
}

QCoro::Task<bool> HostDaemonProcess::waitForExit(qint64 ms)
{
    QPointer<HostDaemonProcess> self(this);
    if (!running())
        co_return true;
    auto timer = singleShot(ms, [self] {
        if (self)
            emit self->waitEnded();
    });
    // The exit and the timeout may both end the wait: a latch ends it once.
    co_await nextEmission(self, &HostDaemonProcess::waitEnded);
    co_return !self || !self->running();
}

QCoro::Task<> HostDaemonProcess::stop(HostDaemonStopTimes times)
{
    QPointer<HostDaemonProcess> self(this);
    if (!running())
        co_return;
    writeLine(QByteArrayLiteral(R"({"cmd":"shutdown"})"));
    bool gone = co_await waitForExit(times.shutdownGrace.count());
    if (!self)
        co_return;
    if (!gone) {
        signalGroup(SIGTERM);
        gone = co_await waitForExit(times.terminateGrace.count());
        if (!self)
            co_return;
    }
    if (!gone) {
        signalGroup(SIGKILL);
        co_await waitForExit(times.terminateGrace.count());
        if (!self)
            co_return;
    }
    // The daemon is gone; engines it left behind would keep running with
    // its credential.
    signalGroup(SIGKILL);
}

} // namespace orvane::localhosts
