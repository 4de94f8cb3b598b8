#pragma once

// Which download URLs a receiver fetches: only a drop URL of this transfer
// on a private or loopback IPv4 address, so that a crafted invite or QR code
// cannot pull anything else into the save folder.

#include <QString>
#include <QStringList>

namespace orvane::transfer {

inline constexpr int maxDropUrls = 8;

// Whether text is a dotted IPv4 address (no leading zeros) in 10/8,
// 172.16/12 or 192.168/16, or with loopback also in 127/8.
bool isPrivateIpv4Address(QStringView text, bool orLoopback = false);

// "http://<private or loopback IPv4>:<port>/drop/<transferId>?token=<32 hex>".
bool isAcceptableDropUrl(const QString &url, const QString &transferId);
// The acceptable ones, each once, in order, at most maxDropUrls.
QStringList acceptableDropUrls(const QStringList &urls, const QString &transferId);

} // namespace orvane::transfer
