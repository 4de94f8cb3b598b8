#pragma once

// The records of direct file transfer: one session as the controller keeps
// it and the sheet shows it, its status and direction, the ICE servers of a
// WebRTC attempt and a peer a file can be sent to. Immutable values.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::transfer {

Q_NAMESPACE
QML_NAMED_ELEMENT(TransferEnums)

// In this order: the card picks its colour by it.
enum class TransferStatus {
    Inviting,
    Incoming,
    Connecting,
    Transferring,
    Verifying,
    Completed,
    Rejected,
    Cancelled,
    Failed
};
Q_ENUM_NS(TransferStatus)

enum class TransferDirection { Send, Receive };
Q_ENUM_NS(TransferDirection)

// completed, rejected, cancelled and failed: a session there does no further work.
bool isTerminal(TransferStatus status);

// The fields a later change may replace; an absent one keeps its value, so a
// field once set is never cleared again.
struct TransferSessionChange {
    std::optional<TransferStatus> status;
    std::optional<QString> localFilePath;
    std::optional<QString> channelLabel;
    std::optional<qint64> transferredBytes;
    std::optional<qint64> bytesPerSecond;
    std::optional<QString> errorMessage;
};

// One direct transfer.
struct TransferSession {
    QString id;         // 24 lower-case hexadecimal characters
    QString peerUserId; // the other party; "qr-offline" for a QR offer
    std::optional<QString> peerName;
    TransferDirection direction = TransferDirection::Send;
    TransferStatus status = TransferStatus::Inviting;
    QString fileName; // always sanitised
    qint64 fileSize = 0;
    QString sha256; // expected digest, empty when unknown
    std::optional<QString> localFilePath;
    QStringList localUrls;
    std::optional<QString> channelLabel; // "局域网直连", "面对面直连" or "WebRTC P2P"
    qint64 transferredBytes = 0;
    qint64 bytesPerSecond = 0;
    std::optional<QString> errorMessage;

    TransferSession copyWith(const TransferSessionChange &change) const;
    // 0..1; a session without a size is 1 only when completed.
    double progress() const;
    bool terminal() const { return isTerminal(status); }
    bool operator==(const TransferSession &) const = default;
};

inline const QString qrOfflinePeerId = QStringLiteral("qr-offline");
inline const QString lanChannelLabel = QStringLiteral("局域网直连");
inline const QString qrChannelLabel = QStringLiteral("面对面直连");
inline const QString webRtcChannelLabel = QStringLiteral("WebRTC P2P");

// One ICE server of a WebRTC attempt.
struct IceServerEntry {
    QStringList urls;
    std::optional<QString> username;
    std::optional<QString> credential;
    bool operator==(const IceServerEntry &) const = default;
};

struct IceServersBundle {
    QList<IceServerEntry> iceServers;
    bool operator==(const IceServersBundle &) const = default;
};

// One person or device a file can be sent to.
struct EligibleTransferPeer {
    QString userId;
    QString displayName;
    QString badge; // "同账号", "局域网" or "在线"
    bool isLan = false;
    // The name is the service's for that user. A client on the local network
    // names itself: unless its user id is one the service has named (a member
    // of the space, or the user), its name is only its own word.
    bool verified = true;
    // The device a local-network client advertised, beside a verified name;
    // empty otherwise.
    QString device;
    bool operator==(const EligibleTransferPeer &) const = default;
};

} // namespace orvane::transfer
