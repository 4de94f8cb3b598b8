/*
 * Tells finished sessions from running ones, derives a changed copy of a session while leaving the
 * original untouched, and turns byte counts into a fraction for display.
 */
#include "features/transfer/api/transfer_records.h"

#include <algorithm>

namespace orvane::transfer {

bool isTerminal(TransferStatus status)
{
    switch (status) {
    case TransferStatus::Completed:
    case TransferStatus::Rejected:
    case TransferStatus::Cancelled:
    case TransferStatus::Failed:
        return true;
    // A status added later counts as still at work until it is listed above.
    default:
        return false;
    }
}

TransferSession TransferSession::copyWith(const TransferSessionChange &change) const
{
    TransferSession next = *this;
    if (change.status)
        next.status = *change.status;
    if (change.localFilePath)
        next.localFilePath = change.localFilePath;
    if (change.channelLabel)
        next.channelLabel = change.channelLabel;
    if (change.transferredBytes)
        next.transferredBytes = *change.transferredBytes;
    if (change.bytesPerSecond)
        next.bytesPerSecond = *change.bytesPerSecond;
    if (change.errorMessage)
        next.errorMessage = change.errorMessage;
    return next;
}

double TransferSession::progress() const
{
    // Keeps the division away from zero. Otherwise the result is clamped: 150 of 100 bytes gives
    // 1.0, and a negative count gives 0.0.
    if (fileSize < 1)
        return status == TransferStatus::Completed ? 1.0 : 0.0;
    return std::clamp(double(transferredBytes) / double(fileSize), 0.0, 1.0);
}

} // namespace orvane::transfer
