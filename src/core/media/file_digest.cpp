/*
 * Hashes a file with SHA-256 and counts its bytes in a single pass, on the calling thread or,
 * through the task, on a worker that runs the same function.
 */
#include "core/media/file_digest.h"

#include "core/platform/worker.h"

#include "core/crypto/sha256.h"
#include "core/errors/client_errors.h"

#include <QFile>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>
#include <optional>

#include <qcoro/qcorofuture.h>

namespace orvane {

namespace {

// 1 MiB, the size of the one buffer that is reused for each read.
constexpr qsizetype kChunk = qsizetype(1) << 20;

// Qt's OpenError does not say that the file is missing, so the path is checked as well.
FileSystemException::Kind kindOf(QFileDevice::FileError error, const QString &path)
{
    if (error == QFileDevice::OpenError && !QFile::exists(path))
        return FileSystemException::Kind::NotFound;
    if (error == QFileDevice::PermissionsError)
        return FileSystemException::Kind::AccessDenied;
    return FileSystemException::Kind::Other;
}

} // namespace

FileDigest digestFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw FileSystemException(QStringLiteral("Cannot open file: ") + file.errorString(), path,
                                  kindOf(file.error(), path));
    }
    Sha256 hasher;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    // Counts the bytes actually hashed, not the size the file system reports, so the two results
    // agree even if the file grows meanwhile.
    qint64 total = 0;
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            throw FileSystemException(QStringLiteral("Cannot read file: ") + file.errorString(), path);
        if (n == 0)
            break;
        hasher.add(buffer.constData(), n);
        total += n;
    }
    return FileDigest{hasher.closeHex(), total};
}

QCoro::Task<FileDigest> digestFileOnWorker(QString path)
{
    // Captured by value, because the parameter ends when this function returns the task.
    return runOnWorker([path] { return digestFile(path); });
}

} // namespace orvane
