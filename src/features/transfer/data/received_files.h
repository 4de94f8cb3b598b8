#pragma once

// Where a received file goes and under which name, and the SHA-256 of a file
// computed off the event loop.

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

class QFile;

namespace orvane::transfer {

// Downloads/OrvaneDirectDrop, or the documents folder's when the platform
// reports no Downloads folder; created with its parents; resolved afresh on
// every call. Throws when HOME is empty.
QString resolveTransferSaveDirectory();

// A part file created exclusively (never shared with another reception) and
// the name the file gets after verification.
struct ReceiveFiles {
    QString part;
    QString target;
    std::unique_ptr<QFile> partFile; // open for writing, empty
};
// Throws with the file error when the part file cannot be made.
ReceiveFiles allocateReceiveFiles(const QString &fileName);

// Gives the verified part file its final name without replacing a file that
// appeared there meanwhile (then a free name beside it); the path it got.
// Throws when the rename fails.
QString finishReceivedFile(const ReceiveFiles &files);

// 64 lower-case hexadecimal characters, streamed on a fresh worker; throws
// with the file's error when it cannot be read.
QCoro::Task<QString> computeFileSha256(QString path);

} // namespace orvane::transfer
