/*
 * Derives what a transfer card shows from one session row: colour, text, glyph, trailing action
 * and which controls appear. The free functions keep no state and mostly switch on the status, so
 * the same row gives the same card. TransferCardFace holds one row, passes it to them when a
 * property is read, and announces a new row with a single signal for the whole face.
 */
#include "features/transfer/application/transfer_card_rules.h"

#include "features/transfer/domain/transfer_names.h"

#include <cmath>

namespace orvane::transfer {

namespace {

QString channelSuffix(const TransferSessionRow &row)
{
    return row.channelLabel.isEmpty() ? QString() : QStringLiteral(" · ") + row.channelLabel;
}

} // namespace

TransferTone transferStatusTone(TransferStatus status)
{
    // There is no default, so a compiler that checks enum switches can point out a new status
    // here. The unfinished ones share the accent colour.
    switch (status) {
    case TransferStatus::Completed:
        return TransferTone::Success;
    case TransferStatus::Rejected:
    case TransferStatus::Cancelled:
        return TransferTone::Tertiary;
    case TransferStatus::Failed:
        return TransferTone::Danger;
    case TransferStatus::Inviting:
    case TransferStatus::Incoming:
    case TransferStatus::Connecting:
    case TransferStatus::Transferring:
    case TransferStatus::Verifying:
        break;
    }
    return TransferTone::Accent;
}

QString transferStatusLine(const TransferSessionRow &row)
{
    // The separators belong to the optional parts, so a missing channel or a speed below 1 byte
    // per second leaves no stray dot. Failed leaves the switch and shows the session's own
    // message, or a general text when that is absent or empty.
    const QString size = formatTransferBytes(row.fileSize);
    switch (row.status) {
    case TransferStatus::Inviting:
        return QStringLiteral("等待对方确认 · ") + size + channelSuffix(row);
    case TransferStatus::Incoming:
        return QStringLiteral("请求发送给你 · ") + size;
    case TransferStatus::Connecting:
        return QStringLiteral("正在建立直连") + channelSuffix(row) + QStringLiteral("…");
    case TransferStatus::Transferring: {
        QString line = formatTransferBytes(row.transferredBytes) + QStringLiteral(" / ") + size;
        if (row.bytesPerSecond >= 1)
            line += QStringLiteral(" · ") + formatTransferSpeed(row.bytesPerSecond) + QStringLiteral("/s");
        return line + channelSuffix(row);
    }
    case TransferStatus::Verifying:
        return QStringLiteral("校验文件完整性…");
    case TransferStatus::Completed:
        return QStringLiteral("已完成 · ") + size + channelSuffix(row);
    case TransferStatus::Rejected:
        return QStringLiteral("对方已拒绝");
    case TransferStatus::Cancelled:
        return QStringLiteral("已取消");
    case TransferStatus::Failed:
        break;
    }
    return row.hasErrorMessage && !row.errorMessage.isEmpty() ? row.errorMessage : QStringLiteral("传输失败");
}

int transferPercent(double progress)
{
    // Written as a negation so that NaN also gives 0. In between, 0.456 gives 46 and 0.004 gives
    // 0; 0.996 already rounds to 100.
    if (!(progress > 0))
        return 0;
    if (progress >= 1)
        return 100;
    return int(std::lround(progress * 100));
}

TransferGlyph transferLeadingGlyph(const TransferSessionRow &row)
{
    if (row.status == TransferStatus::Transferring)
        return TransferGlyph::Ring;
    if (row.status == TransferStatus::Completed)
        return TransferGlyph::Check;
    return row.direction == TransferDirection::Send ? TransferGlyph::SendArrow : TransferGlyph::ReceiveArrow;
}

TransferTrailing transferTrailingAction(TransferStatus status)
{
    // An incoming card has its own buttons for the answer, so this place shows the size.
    if (status == TransferStatus::Incoming)
        return TransferTrailing::SizeTag;
    return isTerminal(status) ? TransferTrailing::Dismiss : TransferTrailing::Cancel;
}

bool transferShowsIncomingButtons(TransferStatus status)
{
    return status == TransferStatus::Incoming;
}

bool transferShowsBar(TransferStatus status)
{
    return status == TransferStatus::Inviting || status == TransferStatus::Connecting ||
           status == TransferStatus::Transferring || status == TransferStatus::Verifying;
}

bool transferBarIndeterminate(TransferStatus status)
{
    return transferShowsBar(status) && status != TransferStatus::Transferring;
}

bool transferShowsFileActions(const TransferSessionRow &row)
{
    return row.direction == TransferDirection::Receive && row.status == TransferStatus::Completed &&
           !row.localFilePath.isEmpty();
}

QString transferLocationHint(const QString &savedPath)
{
    static const QString downloads = QStringLiteral("/Downloads/");
    // The first match counts: "/home/u/Downloads/a/b.txt" ends as "下载/a/b.txt", and a second
    // Downloads folder further down stays in the text.
    const qsizetype at = savedPath.indexOf(downloads);
    if (at >= 0)
        return QStringLiteral("已保存至 下载/") + savedPath.mid(at + downloads.size());
    return QStringLiteral("已保存至 ") + savedPath;
}

void TransferCardFace::setSession(const TransferSessionRow &row)
{
    // An equal row emits nothing, so bindings are not evaluated again for it.
    if (row == m_row)
        return;
    m_row = row;
    emit faceChanged();
}

QString TransferCardFace::sizeText() const
{
    return formatTransferBytes(m_row.fileSize);
}

} // namespace orvane::transfer
