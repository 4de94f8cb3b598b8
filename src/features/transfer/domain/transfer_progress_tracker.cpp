/*
 * Thins out progress reports per transfer and derives a speed from the last sample let through. A
 * suppressed call stores nothing, so the next speed covers the whole gap.
 */
#include "features/transfer/domain/transfer_progress_tracker.h"

namespace orvane::transfer {

std::optional<TransferProgressSample> TransferProgressTracker::sample(qint64 bytes, qint64 fileSize,
                                                                      const QString &transferId)
{
    const qint64 nowUs = Clock::instance().monotonicMs() * 1000;
    const auto it = m_last.constFind(transferId);
    const bool hasPrevious = it != m_last.constEnd();
    const bool reachedSize = fileSize >= 1 && bytes >= fileSize;
    if (!reachedSize && hasPrevious && nowUs - it->atUs < minIntervalUs)
        return std::nullopt;
    // Copied before the insert, which may invalidate the iterator.
    const Last previous = hasPrevious ? *it : Last{};
    m_last.insert(transferId, Last{nowUs, bytes});
    qint64 speed = 0;
    if (hasPrevious) {
        const qint64 elapsedMs = (nowUs - previous.atUs) / 1000;
        const qint64 delta = bytes - previous.bytes;
        // A first sample, no elapsed millisecond or no growth leaves the speed at 0. 300000 bytes
        // in 200 ms give 1500000 per second.
        if (elapsedMs >= 1 && delta >= 1)
            speed = delta * 1000 / elapsedMs;
    }
    return TransferProgressSample{bytes, speed};
}

void TransferProgressTracker::clear(const QString &transferId)
{
    m_last.remove(transferId);
}

void TransferProgressTracker::clearAll()
{
    m_last.clear();
}

} // namespace orvane::transfer
