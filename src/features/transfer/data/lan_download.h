#pragma once

// The receiving side of the local-network path: probe every candidate URL at
// once, download from the quickest into an exclusive part file, stop past the
// announced size or after 15 s without a byte (then the next URL), verify size
// and SHA-256, and only then give the file its final name.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace orvane::transfer {

// "文件校验失败（期望 <N> 字节，实际 <M> 字节）".
class TransferVerificationError : public std::runtime_error {
public:
    TransferVerificationError(qint64 expected, qint64 received);
};

struct LanDownloadRequest {
    QString expectedSha256;
    QString fileName;
    qint64 expectedSize = 0;
    QStringList urls; // already filtered by acceptableDropUrls
    std::function<bool()> cancelled;
    std::function<void(qint64 bytes)> progress; // bytes of the current attempt
    int connectTimeoutMs = 600;
    int idleTimeoutMs = 15'000;
};

// The saved path; nothing when no URL answered, every attempt broke off or the
// download was cancelled (no part file left). Throws TransferVerificationError.
QCoro::Task<std::optional<QString>> downloadViaLocalHttp(LanDownloadRequest request);

} // namespace orvane::transfer
