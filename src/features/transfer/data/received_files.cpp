#include "features/transfer/data/received_files.h"

#include "core/crypto/sha256.h"
#include "core/errors/client_errors.h"
#include "core/platform/worker.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"
#include "features/transfer/domain/transfer_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvane::transfer {

namespace {

// How many names beside a taken one are tried before giving up.
constexpr int maxNameAttempts = 1000;
constexpr qsizetype hashChunkBytes = qsizetype(256) << 10;

qint64 nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(Clock::instance().now().time_since_epoch()).count();
}

// name itself for attempt 0; then base_<ms>.ext, base_<ms>_2.ext, … where the
// extension starts at the last dot unless that dot is the first character.
QString nameForAttempt(const QString &name, qint64 ms, int attempt)
{
    if (attempt == 0)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot >= 1 ? name.left(dot) : name;
    const QString extension = dot >= 1 ? name.mid(dot) : QString();
    QString suffix = QLatin1Char('_') + QString::number(ms);
    if (attempt > 1)
        suffix += QLatin1Char('_') + QString::number(attempt);
    return base + suffix + extension;
}

// A file, a folder or a link (a dangling one too) has that path.
bool pathTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool linkThenUnlink(const QByteArray &from, const QByteArray &to)
{
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

// Renames from to to unless to exists; false with errno set otherwise
// (EEXIST when the name is taken).
bool renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray f = QFile::encodeName(from);
    const QByteArray t = QFile::encodeName(to);
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
#elif defined(__APPLE__)
    if (::renamex_np(f.constData(), t.constData(), RENAME_EXCL) == 0)
        return true;
    if (errno != ENOTSUP && errno != EINVAL)
        return false;
#endif
    // A file system without an exclusive rename: a hard link fails on a
    // taken name just the same.
    if (linkThenUnlink(f, t))
        return true;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return false;
    // Nor hard links (FAT and the like): the best left is to look first.
    if (pathTaken(to)) {
        errno = EEXIST;
        return false;
    }
    return ::rename(f.constData(), t.constData()) == 0;
}

} // namespace

QString resolveTransferSaveDirectory()
{
    const QString home = AppPaths::homeDirectory(); // throws on an empty HOME
    // A desktop whose folder list leaves Downloads out makes Qt report no
    // folder or a relative one (the two quote characters of an empty entry),
    // which would land files beside the process.
    QString root = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!QDir::isAbsolutePath(root))
        root = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QDir::isAbsolutePath(root))
        root = home + QStringLiteral("/Downloads");
    const QString folder = root + QStringLiteral("/OrvaneDirectDrop");
    if (!QDir().mkpath(folder))
        throw FileSystemException(QStringLiteral("无法创建接收文件夹"), folder);
    return folder;
}

ReceiveFiles allocateReceiveFiles(const QString &fileName)
{
    const QString folder = resolveTransferSaveDirectory();
    const QString name = sanitizeTransferFileName(fileName);
    const qint64 ms = nowMs();
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        const QString target = folder + QLatin1Char('/') + nameForAttempt(name, ms, attempt);
        if (pathTaken(target))
            continue;
        const QString part = target + QStringLiteral(".part");
        auto file = std::make_unique<QFile>(part);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return ReceiveFiles{part, target, std::move(file)};
        if (pathTaken(part))
            continue; // another reception holds this name
        throw FileSystemException(QStringLiteral("无法创建接收文件：") + file->errorString(), part);
    }
    throw FileSystemException(QStringLiteral("无法创建接收文件：同名文件过多"), folder + QLatin1Char('/') + name,
                              FileSystemException::Kind::AlreadyExists);
}

QString finishReceivedFile(const ReceiveFiles &files)
{
    if (files.partFile && files.partFile->isOpen()) {
        if (!files.partFile->flush())
            throw FileSystemException(QStringLiteral("无法写入接收文件：") + files.partFile->errorString(), files.part);
        files.partFile->close();
    }
    const QFileInfo target(files.target);
    const QString folder = target.path();
    const QString name = target.fileName();
    const qint64 ms = nowMs();
    for (int attempt = 0; attempt < maxNameAttempts; ++attempt) {
        const QString candidate =
            attempt == 0 ? files.target : folder + QLatin1Char('/') + nameForAttempt(name, ms, attempt);
        if (renameNoReplace(files.part, candidate))
            return candidate;
        const int error = errno;
        if (error != EEXIST)
            throw FileSystemException::fromErrno(QStringLiteral("无法保存接收的文件"), candidate, error);
    }
    throw FileSystemException(QStringLiteral("无法保存接收的文件：同名文件过多"), files.target,
                              FileSystemException::Kind::AlreadyExists);
}

namespace {

// Chunks handed from the reading thread to the hashing one: the next chunk
// is read while the last is hashed, so the hash runs at the speed of the SHA
// instructions rather than of both one after the other.
class ChunkPipe {
public:
    struct Chunk {
        QByteArray bytes;
        qint64 size = 0;
    };

    explicit ChunkPipe(int buffers)
    {
        for (int i = 0; i < buffers; ++i)
            m_free.push_back(QByteArray(hashChunkBytes, Qt::Uninitialized));
    }

    // Reader side: a free buffer, or nothing once the hasher has stopped.
    std::optional<QByteArray> takeFree()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_free.empty() || m_stopped; });
        if (m_stopped)
            return std::nullopt;
        QByteArray out = std::move(m_free.back());
        m_free.pop_back();
        return out;
    }
    void putFull(Chunk chunk)
    {
        std::lock_guard lock(m_mutex);
        m_full.push_back(std::move(chunk));
        m_changed.notify_all();
    }
    // The end of the file, or a read error (its text).
    void finish(std::optional<QString> error)
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        m_error = std::move(error);
        m_changed.notify_all();
    }

    // Hasher side: the next chunk, or nothing at the end.
    std::optional<Chunk> takeFull()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return !m_full.empty() || m_ended; });
        if (m_full.empty())
            return std::nullopt;
        Chunk out = std::move(m_full.front());
        m_full.pop_front();
        return out;
    }
    void putFree(QByteArray bytes)
    {
        std::lock_guard lock(m_mutex);
        m_free.push_back(std::move(bytes));
        m_changed.notify_all();
    }
    void stop()
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }
    std::optional<QString> error()
    {
        std::lock_guard lock(m_mutex);
        return m_error;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<QByteArray> m_free;
    std::deque<Chunk> m_full;
    bool m_ended = false;
    bool m_stopped = false;
    std::optional<QString> m_error;
};

QString fileSha256(const QString &path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        const auto kind = QFile::exists(path) ? FileSystemException::Kind::Other : FileSystemException::Kind::NotFound;
        throw FileSystemException(QStringLiteral("无法读取文件：") + file->errorString(), path, kind);
    }
    ChunkPipe pipe(4);
    std::thread reader([&pipe, file = std::move(file)] {
        for (;;) {
            std::optional<QByteArray> buffer = pipe.takeFree();
            if (!buffer)
                return;
            const qint64 n = file->read(buffer->data(), buffer->size());
            if (n <= 0) {
                pipe.finish(n < 0 ? std::optional<QString>(file->errorString()) : std::nullopt);
                return;
            }
            pipe.putFull({std::move(*buffer), n});
        }
    });
    Sha256 hasher;
    while (std::optional<ChunkPipe::Chunk> chunk = pipe.takeFull()) {
        hasher.add(chunk->bytes.constData(), chunk->size);
        pipe.putFree(std::move(chunk->bytes));
    }
    pipe.stop();
    reader.join();
    if (const std::optional<QString> error = pipe.error())
        throw FileSystemException(QStringLiteral("无法读取文件：") + *error, path);
    return hasher.closeHex();
}

} // namespace

QCoro::Task<QString> computeFileSha256(QString path)
{
    return runOnWorker([path = std::move(path)] { return fileSha256(path); });
}

} // namespace orvane::transfer
