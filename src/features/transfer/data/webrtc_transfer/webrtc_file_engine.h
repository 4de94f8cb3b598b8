#pragma once

// The file engine of the WebRTC fallback: one transfer over the "orvane-file"
// data channel of one peer connection. The sender streams the file as binary
// chunks of up to 32 KiB, at most 4 MiB beyond what the receiver has
// acknowledged, then {"eof":true}; the receiver writes them to its part file,
// acknowledges every 256 KiB it has flushed ({"ack":N}), checks size and
// SHA-256 at the end of file and answers {"ack":N,"done":true} once the file
// is in place.

#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"

#include <QString>
#include <QtGlobal>

namespace orvane::transfer {

inline constexpr char fileChannelLabel[] = "orvane-file";
inline constexpr qint64 fileChunkBytes = 32768;
inline constexpr qint64 unacknowledgedWindowBytes = 4 * 1024 * 1024;
inline constexpr qint64 acknowledgementStepBytes = 256 * 1024;
inline constexpr qint64 acknowledgementWaitMs = 60'000;
inline constexpr qint64 remoteDoneWaitMs = 120'000;
inline constexpr qint64 senderReleasePauseMs = 300;
inline constexpr qint64 receiverReleasePauseMs = 250;
inline constexpr int maxOfferSends = 15;
inline constexpr qint64 offerResendIntervalMs = 5000;

inline const QString negotiationFailedMessage = QStringLiteral("建立直连协商失败");
inline const QString noLocalSdpMessage = QStringLiteral("无法生成本地 SDP");
inline const QString channelClosedMessage = QStringLiteral("连接意外关闭");
inline const QString noSourcePathMessage = QStringLiteral("缺少源文件路径");
inline const QString sourceMissingMessage = QStringLiteral("源文件不存在");
inline const QString noAcknowledgementMessage = QStringLiteral("接收端长时间没有确认，连接可能已中断");
inline const QString noDoneMessage = QStringLiteral("接收端没有确认完成，请重试");

// "文件校验失败（期望 <expected> 字节，实际 <received> 字节）"
QString verificationFailedMessage(qint64 expectedBytes, qint64 receivedBytes);

} // namespace orvane::transfer
