/*
 * Classifies one line of daemon output and supplies the small rules around the process: exit text,
 * retry pause and secret masking. readDaemonLine parses the line, checks the type member and
 * builds the matching variant alternative; an exception on the way turns the line into raw text.
 * The functions share no state, so they can be called in any order.
 */
#include "features/local_hosts/domain/daemon_output.h"

#include "core/json/json_document.h"

#include <algorithm>

namespace orvane::localhosts {

namespace {

// The objects of an array member, read one by one; none when the member is
// not an array. A reader's failure passes on.
template <typename T, typename Reader>
std::optional<QList<T>> objectsOf(JsonObject o, std::string_view key, Reader read)
{
    const JsonValue v = field(o, key);
    if (v.isNull() || !v.element().is_array())
        return std::nullopt;
    QList<T> items;
    const simdjson::dom::array array = v.element().get_array().value_unsafe();
    // Elements that are not objects are skipped, so [{…}, 3] gives one item; an empty array gives
    // an empty list, which differs from nullopt.
    for (simdjson::dom::element e : array) {
        if (e.is_object())
            items.append(read(e.get_object().value_unsafe()));
    }
    return items;
}

} // namespace

DaemonMessage readDaemonLine(const QString &line)
{
    if (line.trimmed().isEmpty())
        return DaemonIgnored{};
    try {
        const JsonDocument doc = JsonDocument::parse(line.toUtf8());
        const JsonValue root = doc.root();
        if (root.isNull() || !root.element().is_object())
            return DaemonIgnored{};
        const JsonObject o = root.element().get_object().value_unsafe();
        const JsonValue type = field(o, "type");
        if (type.isNull() || !type.element().is_string())
            return DaemonIgnored{};
        const std::string_view kind = type.element().get_string().value_unsafe();
        if (kind == "host_state") {
            DaemonHostState state;
            const JsonValue connected = field(o, "connected");
            // A missing or non-boolean member counts as not connected.
            state.connected =
                !connected.isNull() && connected.element().is_bool() && connected.element().get_bool().value_unsafe();
            state.engines = objectsOf<LocalHostEngineInfo>(o, "engines", &LocalHostEngineInfo::fromJson);
            state.workspaces = objectsOf<LocalHostWorkspace>(o, "workspaces", &LocalHostWorkspace::fromJson);
            state.runningBots = objectsOf<LocalHostRunningBot>(o, "runningBots", &LocalHostRunningBot::fromJson);
            return state;
        }
        if (kind == "log") {
            const JsonValue message = field(o, "message");
            if (message.isNull() || !message.element().is_string())
                return DaemonIgnored{};
            return DaemonLog{jsonString(message, "log.message")};
        }
        return DaemonIgnored{};
    } catch (...) {
        // Parsing errors and failures thrown by the element readers both land here, so one bad
        // element turns the whole host_state into a raw line instead of a partial state.
        return DaemonRawLine{line};
    }
}

QString abnormalExitMessage(int code, const QStringList &recentStderr)
{
    // The last words before the exit: the two latest lines, oldest first.
    QStringList tail;
    // Walks from the newest line backwards and prepends, which restores the original order: a, b,
    // "-----x", c gives b, c.
    for (auto it = recentStderr.crbegin(); it != recentStderr.crend() && tail.size() < 2; ++it) {
        if (!it->startsWith(QLatin1String("-----")))
            tail.prepend(*it);
    }
    if (tail.isEmpty())
        return QStringLiteral("本机引擎异常退出（code=%1），请展开下方运行日志查看详情或点击重启。").arg(code);
    // The code is filled in before the daemon's text, so a "%1" inside that text is not taken for
    // a placeholder.
    return QStringLiteral("本机引擎异常退出（code=%1）：%2").arg(code).arg(tail.join(QStringLiteral(" · ")));
}

qint64 startupRetryDelayMs(int retriesScheduled)
{
    // With k = 0, 1, 2, 3 the pauses are 5, 10, 20 and 30 seconds (40 is capped). The clamp keeps
    // the shift valid for negative or huge counts; 8 is already far above the cap.
    const int k = std::clamp(retriesScheduled, 0, 8);
    return std::min<qint64>(5 * (qint64(1) << k), 30) * 1000;
}

QString maskSecret(QString line, const QString &secret)
{
    // Replacing an empty string would insert the mask between the characters of the line.
    if (!secret.isEmpty())
        line.replace(secret, QStringLiteral("******"));
    return line;
}

} // namespace orvane::localhosts
