/*
 * Takes log entries into one queue and lets a single background thread redact, format and write
 * them. Callers stamp and filter an entry, then push it under the mutex; run() swaps the whole
 * queue out and works through the batch without the lock, sending text to the developer log and
 * gathering file bytes for a joint write. A new sink and a flush travel through the same queue as
 * items, so they take effect in order with the entries around them. The writer thread owns the
 * file descriptor until the destructor has joined it.
 */
#include "core/logging/app_logger.h"

#include "core/logging/redact.h"
#include "core/platform/private_files.h"
#include "core/time/clock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

Q_LOGGING_CATEGORY(lcOrvane, "orvane")

namespace {

// Compared when the log is opened and not on each write, so a file can grow past this during a
// run; one of exactly this size is still appended to.
constexpr qint64 kRotateAboveBytes = 2'097'152;

thread_local bool t_isWriter = false;

// Reads errno, so it has to run before a clean-up call such as close() can overwrite the reason.
QString errnoText(const QString &what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Steps 1-3 of start-up: the folder, rotation, the file opened for appending.
// Returns the descriptor, or -1 with *failure set.
int openLogFile(const QString &path, QString *failure)
{
    const QFileInfo info(path);
    if (!ensurePrivateDir(info.absolutePath(), failure))
        return -1;

    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    struct stat st {};
    // A failed stat, as on the first run with no file yet, skips rotation; open() below then
    // creates the file or reports the error.
    if (::stat(native.constData(), &st) == 0 && st.st_size > kRotateAboveBytes) {
        // rename() replaces an older ".1" in one step.
        const QByteArray previous = native + ".1";
        if (::rename(native.constData(), previous.constData()) != 0) {
            *failure = errnoText(QStringLiteral("rename"), path);
            return -1;
        }
    }

    // The mode counts only when the file is created, which is why an existing one is checked again
    // below.
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        *failure = errnoText(QStringLiteral("open"), path);
        return -1;
    }
    // An existing log may predate the owner-only rule. Only a regular file is
    // touched: the path may lead to a device or a pipe.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 07777) != 0600 && ::fchmod(fd, 0600) != 0) {
        *failure = errnoText(QStringLiteral("fchmod"), path);
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes all of bytes; returns an empty string or the failure.
QString writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write() may take less than asked: with 10 bytes left and 4 accepted, data moves on by 4
        // and the loop tries the other 6. EINTR means nothing was written, so the same bytes are
        // tried again.
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return QString::fromLocal8Bit(std::strerror(errno));
        }
        if (n == 0)
            return QStringLiteral("no bytes written");
        data += n;
        left -= n;
    }
    return {};
}

void toDeveloperLog(LogLevel level, const QString &text)
{
    switch (level) {
    case LogLevel::debug:
        qCDebug(lcOrvane).noquote() << text;
        break;
    case LogLevel::info:
        qCInfo(lcOrvane).noquote() << text;
        break;
    case LogLevel::warn:
        qCWarning(lcOrvane).noquote() << text;
        break;
    case LogLevel::error:
        qCCritical(lcOrvane).noquote() << text;
        break;
    }
}

} // namespace

AppLogger::AppLogger()
{
    // The category must outlive the logger, whose destructor still writes.
    (void)lcOrvane();
    m_writer = std::thread([this] { run(); });
}

AppLogger::~AppLogger()
{
    {
        // Set under the mutex, so the writer can't check m_stop, miss the change and then sleep
        // through the notify. It still drains the queue before it leaves, and m_fd may be read
        // here only after the join.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_writer.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

AppLogger &AppLogger::instance()
{
    static AppLogger logger;
    return logger;
}

AppLogger &AppLogger::bootstrap(const QString &path)
{
    AppLogger &logger = instance();
    QString failure;
    const int fd = openLogFile(path, &failure);
    if (fd >= 0) {
        // The sink goes into the queue before the first entry, so that entry already lands in the
        // new file.
        logger.replaceSink(fd, LogLevel::info);
        logger.info(QStringLiteral("客户端日志初始化完成：") + path);
    } else {
        logger.replaceSink(-1, LogLevel::debug);
        logger.error(QStringLiteral("日志文件初始化失败，仅使用控制台日志"), failure);
    }
    return logger;
}

bool AppLogger::isWriterThread()
{
    return t_isWriter;
}

void AppLogger::debug(const QString &message, const std::optional<QString> &requestId)
{
    log(LogLevel::debug, message, std::nullopt, std::nullopt, requestId);
}

void AppLogger::info(const QString &message, const std::optional<QString> &requestId)
{
    log(LogLevel::info, message, std::nullopt, std::nullopt, requestId);
}

void AppLogger::warn(const QString &message, const std::optional<QString> &error,
                     const std::optional<QString> &stackTrace, const std::optional<QString> &requestId)
{
    log(LogLevel::warn, message, error, stackTrace, requestId);
}

void AppLogger::error(const QString &message, const std::optional<QString> &error,
                      const std::optional<QString> &stackTrace)
{
    log(LogLevel::error, message, error, stackTrace, std::nullopt);
}

void AppLogger::log(LogLevel level, const QString &message, const std::optional<QString> &error,
                    const std::optional<QString> &stackTrace, const std::optional<QString> &requestId)
{
    // Filtered in the caller's thread, so a dropped entry costs no lock. The time is also taken
    // here, so waiting in the queue doesn't shift it.
    if (level < minLevel())
        return;
    Item item;
    item.record = LogRecord{Clock::instance().now(), level, message, error, stackTrace, requestId};
    push(std::move(item));
}

void AppLogger::push(Item item)
{
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(item));
        ++m_queued;
        // The writer raises this flag under the mutex just before it waits. The first push clears
        // it and notifies; later ones skip the notify, as the writer will find their items when it
        // wakes.
        if (m_writerIdle) {
            m_writerIdle = false;
            wake = true;
        }
    }
    if (wake)
        m_wake.notify_one();
}

void AppLogger::replaceSink(int fd, LogLevel minLevel)
{
    Item item;
    item.kind = Item::Kind::replaceSink;
    item.fd = fd;
    // Entries already queued still go to the old sink; later ones use the new level.
    push(std::move(item));
    m_minLevel.store(minLevel, std::memory_order_relaxed);
}

void AppLogger::flush()
{
    // The writer would wait here for its own progress and never return.
    if (t_isWriter)
        return;
    Item item;
    item.kind = Item::Kind::barrier;
    std::unique_lock lock(m_mutex);
    m_queue.push_back(std::move(item));
    // The barrier's place in the count of all items: if 7 were queued before, the target is 8. The
    // wait tests >= because m_processed grows by whole batches and may jump from 5 to 10.
    const quint64 target = ++m_queued;
    if (m_writerIdle) {
        m_writerIdle = false;
        m_wake.notify_one();
    }
    m_progress.wait(lock, [&] { return m_processed >= target; });
}

void AppLogger::run()
{
    t_isWriter = true;
    std::vector<Item> batch;
    QByteArray pending;

    // Both callers check that m_fd is open first. From here on entries reach only the developer
    // log, until another sink is set.
    auto dropSinkOnFailure = [&](const QString &failure) {
        ::close(m_fd);
        m_fd = -1;
        toDeveloperLog(LogLevel::error, QStringLiteral("日志写入失败：") + failure);
    };
    auto writePending = [&] {
        if (pending.isEmpty())
            return;
        if (m_fd >= 0) {
            const QString failure = writeAll(m_fd, pending);
            if (!failure.isEmpty())
                dropSinkOnFailure(failure);
        }
        // Cleared even without a sink or after a failure, so old bytes never spill into a later
        // file.
        pending.clear();
    };

    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            while (m_queue.empty() && !m_stop) {
                m_writerIdle = true;
                m_wake.wait(lock);
            }
            if (m_queue.empty())
                break; // stopping, and everything is written
            // The queue gets the emptied batch vector back with its capacity, and the lock is held
            // only for the swap.
            batch.swap(m_queue);
        }

        for (Item &item : batch) {
            switch (item.kind) {
            case Item::Kind::record: {
                LogRecord &r = item.record;
                // Redaction comes before both outputs, as the developer text and the file record
                // are built from these same strings.
                r.message = redactSecrets(r.message);
                if (r.error)
                    r.error = redactSecrets(*r.error);
                if (r.stackTrace)
                    r.stackTrace = redactSecrets(*r.stackTrace);

                QString developerText = r.message;
                if (r.error)
                    developerText += QStringLiteral("\n  error: ") + *r.error;
                if (r.stackTrace)
                    developerText += QStringLiteral("\n  stack: ") + *r.stackTrace;
                toDeveloperLog(r.level, developerText);

                if (m_fd >= 0)
                    pending += formatLogRecord(r).toUtf8();
                break;
            }
            case Item::Kind::replaceSink:
                // Bytes gathered so far belong to the old file and must be written before it is
                // closed.
                writePending();
                if (m_fd >= 0)
                    ::close(m_fd);
                m_fd = item.fd;
                break;
            case Item::Kind::barrier:
                writePending();
                // EINVAL and EROFS mean the descriptor doesn't support syncing, as with a pipe;
                // the sink is kept then.
                if (m_fd >= 0 && ::fdatasync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
                    dropSinkOnFailure(QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
        }
        writePending();

        // Counted only after the batch is written, so a flush() that wakes on this number finds
        // its entries already out.
        const quint64 done = batch.size();
        batch.clear();
        {
            std::lock_guard lock(m_mutex);
            m_processed += done;
        }
        m_progress.notify_all();
    }
}

} // namespace orvane
