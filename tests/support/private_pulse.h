#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvane::test {

// A sound server of the test's own: pulseaudio on a socket in a folder of
// its own, off the session bus, with the null sink "orvane_speaker" as the
// default output and the given extra modules ("-L" arguments) loaded.
// Qt connects to the sound server once per process, at its first use of
// audio, so a test environment starts it before any test runs.
class PrivatePulse {
public:
    PrivatePulse() = default;
    ~PrivatePulse() { stop(); }
    PrivatePulse(const PrivatePulse &) = delete;
    PrivatePulse &operator=(const PrivatePulse &) = delete;

    // Empty when it runs (and PULSE_SERVER points at it), else why not.
    QString start(const QStringList &extraModules = {});
    void stop();

    // pactl against the running server.
    static bool pactl(const QStringList &args, QString *output = nullptr);
    // Whether a test run with this gtest filter selects tests named with `word`.
    static bool selected(const char *word);

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace orvane::test
