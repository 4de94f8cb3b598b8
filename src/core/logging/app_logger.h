#pragma once

#include "core/logging/log_record.h"

#include <QLoggingCategory>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace orvane {

// The developer log: every entry is also sent to Qt's message handler under
// this category, as qDebug/qInfo/qWarning/qCritical for debug/info/warn/error
// (numeric severities 500/800/900/1000, see developerLogSeverity).
Q_DECLARE_LOGGING_CATEGORY(lcOrvane)

// The client's one log. Each entry goes to the developer log and, once
// bootstrap has opened it, to the log file. Calls return at once: entries are
// queued and a background writer redacts secrets, formats and writes them in
// call order, so a slow disk never blocks the event loop.
class AppLogger {
public:
    // The process-wide logger: console-only at debug until bootstrap.
    static AppLogger &instance();

    // Opens the log file at path (creating its folder mode 700, rotating a file
    // larger than 2 MiB to path + ".1", file mode 600) and makes instance() a
    // file logger at info. On any failure instance() becomes a console-only
    // logger at debug and the failure is logged. Never throws. Returns
    // instance(); references obtained earlier stay valid and follow the change.
    static AppLogger &bootstrap(const QString &path);

    void debug(const QString &message, const std::optional<QString> &requestId = std::nullopt);
    void info(const QString &message, const std::optional<QString> &requestId = std::nullopt);
    void warn(const QString &message, const std::optional<QString> &error = std::nullopt,
              const std::optional<QString> &stackTrace = std::nullopt,
              const std::optional<QString> &requestId = std::nullopt);
    void error(const QString &message, const std::optional<QString> &error = std::nullopt,
               const std::optional<QString> &stackTrace = std::nullopt);

    LogLevel minLevel() const { return m_minLevel.load(std::memory_order_relaxed); }

    // Blocks until everything queued so far is written and synced to disk
    // (tests, shutdown). Does nothing when called from the writer itself.
    void flush();

    // True on the background writer thread (used to keep the developer log's
    // own messages from being routed back into the log).
    static bool isWriterThread();

    AppLogger(const AppLogger &) = delete;
    AppLogger &operator=(const AppLogger &) = delete;

private:
    AppLogger();
    ~AppLogger();

    struct Item {
        enum class Kind { record, replaceSink, barrier };
        Kind kind = Kind::record;
        LogRecord record;
        int fd = -1; // replaceSink: the new sink, or -1 for none
    };

    void log(LogLevel level, const QString &message, const std::optional<QString> &error,
             const std::optional<QString> &stackTrace, const std::optional<QString> &requestId);
    void push(Item item);
    void replaceSink(int fd, LogLevel minLevel);
    void run();

    std::atomic<LogLevel> m_minLevel{LogLevel::debug};

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::vector<Item> m_queue;
    quint64 m_queued = 0;    // items ever queued
    quint64 m_processed = 0; // items the writer has finished
    bool m_writerIdle = false;
    bool m_stop = false;

    int m_fd = -1; // owned by the writer thread
    std::thread m_writer;
};

} // namespace orvane
