/*
 * Turns log levels, times and whole records into the text and numbers the log shows.
 * formatLogRecord builds on the other two formatters, for the time and the level name; the
 * severity functions stand apart and serve the developer log. Nothing here keeps state, so the
 * functions can be called from several threads at once.
 */
#include "core/logging/log_record.h"

#include <cstdio>
#include <ctime>

namespace orvane {

QString logLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return QStringLiteral("DEBUG");
    case LogLevel::info:
        return QStringLiteral("INFO");
    case LogLevel::warn:
        return QStringLiteral("WARN");
    case LogLevel::error:
        return QStringLiteral("ERROR");
    }
    // Reached only by a value outside the enum, which then counts as the most severe level.
    return QStringLiteral("ERROR");
}

int developerLogSeverity(LogLevel level)
{
    switch (level) {
    case LogLevel::debug:
        return 500;
    case LogLevel::info:
        return 800;
    case LogLevel::warn:
        return 900;
    case LogLevel::error:
        return 1000;
    }
    return 1000;
}

int developerLogSeverity(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return 500;
    case QtInfoMsg:
        return 800;
    case QtWarningMsg:
        return 900;
    case QtCriticalMsg:
    case QtFatalMsg:
        return 1000;
    }
    return 1000;
}

QString formatLogTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    // Floor division so that instants before 1970 still split correctly.
    auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch);
    // duration_cast cuts towards zero: one microsecond before 1970 gives 0 seconds, which is later
    // than the instant, so a second is taken off and micros becomes 999999 instead of -1.
    if (seconds > sinceEpoch)
        seconds -= std::chrono::seconds(1);
    const long long micros = (sinceEpoch - seconds).count();
    const std::time_t t = std::time_t(seconds.count());
    std::tm local{};
    // The _r form fills our own struct, where localtime() would share one buffer between threads.
    localtime_r(&t, &local);

    char buffer[48];
    // For 42017 microseconds millis is 42 and extra is 17, printed as ".042017"; for 42000 extra
    // is 0 and the text stops at ".042".
    const int millis = int(micros / 1000);
    const int extra = int(micros % 1000);
    if (extra != 0) {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%03d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis, extra);
    } else {
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    }
    return QString::fromLatin1(buffer);
}

QString formatLogRecord(const LogRecord &record)
{
    QString out;
    out.reserve(40 + record.message.size());
    out += formatLogTimestamp(record.time);
    out += QStringLiteral(" [");
    // Padded to the five letters of "DEBUG" and "ERROR", so that the text after the bracket lines
    // up.
    out += logLevelName(record.level).leftJustified(5, u' ');
    out += u']';
    if (record.requestId) {
        out += QStringLiteral(" requestId=");
        out += *record.requestId;
    }
    out += u' ';
    out += record.message;
    out += u'\n';
    if (record.error) {
        out += QStringLiteral("  error: ");
        out += *record.error;
        out += u'\n';
    }
    if (record.stackTrace) {
        // Only the view is shortened, so the record's own text stays as it was and isn't copied.
        QStringView stack(*record.stackTrace);
        // A trace usually ends with its own line feed; the line gets exactly one.
        while (stack.endsWith(u'\n'))
            stack.chop(1);
        out += QStringLiteral("  stack: ");
        out += stack;
        out += u'\n';
    }
    return out;
}

} // namespace orvane
