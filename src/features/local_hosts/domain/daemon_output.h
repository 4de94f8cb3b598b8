#pragma once

// What the host daemon's output means to its supervisor: one line of its
// standard output read into a typed message, the sentence an abnormal exit
// shows, the pause before each start-up retry and the hiding of the host
// token in every line that is kept or logged.

#include "features/local_hosts/api/local_host_records.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace orvane::localhosts {

// A host_state line: each list only when its member was an array.
struct DaemonHostState {
    bool connected = false;
    std::optional<QList<LocalHostEngineInfo>> engines;
    std::optional<QList<LocalHostWorkspace>> workspaces;
    std::optional<QList<LocalHostRunningBot>> runningBots;
};
// A log line's message.
struct DaemonLog {
    QString message;
};
// A line that is not JSON, or a host_state whose element fails its reader:
// kept in the log as it stands.
struct DaemonRawLine {
    QString text;
};
// Blank lines, JSON other than an object, other types, a log without a text.
struct DaemonIgnored {};

using DaemonMessage = std::variant<DaemonIgnored, DaemonHostState, DaemonLog, DaemonRawLine>;

DaemonMessage readDaemonLine(const QString &line);

// "本机引擎异常退出（code=<n>）：" and the last two recent standard-error lines
// not beginning with "-----", oldest first, joined by " · "; without such a
// line the sentence that points at the log.
QString abnormalExitMessage(int code, const QStringList &recentStderr);

// min(5 × 2^k, 30) seconds for the retry after k earlier ones.
qint64 startupRetryDelayMs(int retriesScheduled);
inline constexpr int kMaxStartupRetries = 5;

// The line with every occurrence of the secret replaced by "******".
QString maskSecret(QString line, const QString &secret);

} // namespace orvane::localhosts
