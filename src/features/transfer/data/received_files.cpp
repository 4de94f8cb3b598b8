#include "features/transfer/data/received_files.h"

#include "core/errors/client_errors.h"
#include "core/media/file_digest.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"
#include "features/transfer/domain/transfer_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace orvane::transfer {

namespace {

// How many names beside a taken one are tried before giving up.
constexpr int maxNameAttempts = 1000;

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
    AppPaths::homeDirectory(); // throws on an empty HOME
    QString root = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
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

QCoro::Task<QString> computeFileSha256(QString path)
{
    const FileDigest digest = co_await digestFileOnWorker(std::move(path));
    co_return digest.sha256;
}

} // namespace orvane::transfer
