#include "support/private_pulse.h"

#include "support/run_until.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

namespace orvane::test {

bool PrivatePulse::selected(const char *word)
{
    const std::string filter = ::testing::GTEST_FLAG(filter);
    return filter == "*" || filter.find(word) != std::string::npos;
}

QString PrivatePulse::start(const QStringList &extraModules)
{
    const QString pulse = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (pulse.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
        return QStringLiteral("pulseaudio (with pactl) is not installed");
    if (!m_dir.isValid())
        return QStringLiteral("no folder for the sound server");
    const QString socket = m_dir.filePath(QStringLiteral("native"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"HOME", "XDG_RUNTIME_DIR", "PULSE_RUNTIME_PATH", "XDG_CONFIG_HOME", "PULSE_STATE_PATH"})
        env.insert(QString::fromLatin1(name), m_dir.path());
    // Off the session bus: a server there claims org.pulseaudio.Server, and a
    // second one (a test running beside this one) would give up and exit.
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    env.remove(QStringLiteral("DISPLAY"));
    m_process.setProcessEnvironment(env);
    // The server goes with this process, however the process ends.
    m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{QStringLiteral("-n"),
                     QStringLiteral("--daemonize=no"),
                     QStringLiteral("--exit-idle-time=-1"),
                     QStringLiteral("--use-pid-file=no"),
                     QStringLiteral("--log-target=stderr"),
                     QStringLiteral("-L"),
                     QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket),
                     QStringLiteral("-L"),
                     QStringLiteral("module-null-sink sink_name=orvane_speaker")};
    for (const QString &module : extraModules)
        args << QStringLiteral("-L") << module;
    m_process.start(pulse, args);
    if (!m_process.waitForStarted(5000))
        return QStringLiteral("pulseaudio did not start");
    if (!waitUntil([&] { return QFileInfo::exists(socket) || m_process.state() != QProcess::Running; }, 10000) ||
        m_process.state() != QProcess::Running)
        return QStringLiteral("pulseaudio did not come up: ") + QString::fromLocal8Bit(m_process.readAll());
    qputenv("PULSE_SERVER", ("unix:" + socket).toUtf8());
    QString said;
    if (!pactl({QStringLiteral("set-default-sink"), QStringLiteral("orvane_speaker")}, &said))
        return QStringLiteral("pactl could not set the default sink: ") + said;
    return {};
}

void PrivatePulse::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

bool PrivatePulse::pactl(const QStringList &args, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("pactl"), args);
    const bool ok = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()).trimmed();
    return ok;
}

} // namespace orvane::test
