#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>

namespace orvane {

// Ordered from lowest to highest.
enum class LogLevel { debug, info, warn, error };

// "DEBUG", "INFO", "WARN", "ERROR".
QString logLevelName(LogLevel level);

// The developer log's numeric severity: 500, 800, 900, 1000.
int developerLogSeverity(LogLevel level);
// The same for a Qt message type (debug 500, info 800, warning 900, critical
// and fatal 1000), for a message handler that shows the number.
int developerLogSeverity(QtMsgType type);

// One log entry as a caller made it.
struct LogRecord {
    std::chrono::system_clock::time_point time;
    LogLevel level = LogLevel::info;
    QString message;
    std::optional<QString> error;
    std::optional<QString> stackTrace;
    std::optional<QString> requestId;
};

// Local date and time without a zone: "2026-09-21T08:05:03.042", with three
// more digits when the microseconds within the millisecond are not zero
// ("2026-09-21T08:05:03.042017").
QString formatLogTimestamp(std::chrono::system_clock::time_point time);

// The record's text in the log file, every line ending in a line feed:
//   <time> [INFO ] requestId=<id> <message>
//     error: <error>
//     stack: <stack trace>
// The request id part, the error line and the stack line appear only when
// given. The text is used as it is: redact it before.
QString formatLogRecord(const LogRecord &record);

} // namespace orvane
