#pragma once

// Progress samples with their speed, at most one per 150 ms per transfer; the
// sample that reaches the file's size always passes.

#include "core/time/clock.h"

#include <QHash>
#include <QString>
#include <optional>

namespace orvane::transfer {

struct TransferProgressSample {
    qint64 bytes = 0;
    qint64 bytesPerSecond = 0;
    bool operator==(const TransferProgressSample &) const = default;
};

class TransferProgressTracker {
public:
    static constexpr qint64 minIntervalUs = 150'000;

    // Times come from the process-wide Clock (monotonic).
    TransferProgressTracker() = default;
    std::optional<TransferProgressSample> sample(qint64 bytes, qint64 fileSize, const QString &transferId);
    void clear(const QString &transferId);
    void clearAll();

private:
    struct Last {
        qint64 atUs = 0;
        qint64 bytes = 0;
    };
    QHash<QString, Last> m_last;
};

} // namespace orvane::transfer
