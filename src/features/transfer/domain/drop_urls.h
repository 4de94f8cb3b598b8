#pragma once

// Which download URLs a receiver fetches: only a drop URL of this transfer
// on a private or loopback IPv4 address, so that a crafted invite or QR code
// cannot pull anything else into the save folder.

#include <QString>
#include <QStringList>

namespace orvane::transfer {

inline constexpr int maxDropUrls = 8;

// "http://<private or loopback IPv4>:<port>/drop/<transferId>?token=<32 hex>".
bool isAcceptableDropUrl(const QString &url, const QString &transferId);
// The acceptable ones, each once, in order, at most maxDropUrls.
QStringList acceptableDropUrls(const QStringList &urls, const QString &transferId);

} // namespace orvane::transfer
