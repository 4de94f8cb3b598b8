#pragma once

// The text of a QR offer: {"v":1,"id":…,"urls":[…],"name":…,"size":…,"sha256":…}.

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::transfer {

struct QrTransferPayload {
    QString id;
    QStringList urls;
    QString name;
    qint64 size = 0;
    QString sha256;

    QString encode() const;
    // Nothing when the text is not an offer of version 1 with members of the
    // right types (a size out of range or negative included).
    static std::optional<QrTransferPayload> tryDecode(const QString &text);
    bool operator==(const QrTransferPayload &) const = default;
};

} // namespace orvane::transfer
