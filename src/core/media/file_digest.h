#pragma once

#include "core/media/media_types.h"

#include <QByteArrayView>
#include <QString>

#include <qcoro/qcorotask.h>

namespace orvane {

// SHA-256 and byte count of a file, read as a stream in chunks (memory stays
// bounded whatever the size). Runs on the calling thread; throws
// FileSystemException when the file cannot be opened or read.
FileDigest digestFile(const QString &path);

// The same on a background worker: the event loop keeps running while a large
// file is hashed, and the task resumes on the calling thread's loop.
QCoro::Task<FileDigest> digestFileOnWorker(QString path);

} // namespace orvane
