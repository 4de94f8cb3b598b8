#pragma once

// The transfer messages two clients exchange over the realtime channel: the
// bodies this client sends and the typed records of those it receives, read
// once where they enter. A member of the wrong type makes the message unread
// (nothing), as does a size or an offset out of range or negative.

#include "features/transfer/api/transfer_records.h"

#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <optional>
#include <variant>

namespace orvane {
struct TransferSignalEnvelope;
}

namespace orvane::transfer {

boost::json::object inviteMessage(const TransferSession &session);
boost::json::object acceptMessage(const QString &transferId, const QString &targetUserId, qint64 offset,
                                  const QString &selectedChannel);
boost::json::object rejectMessage(const QString &transferId, const QString &targetUserId);
boost::json::object cancelMessage(const QString &transferId, const QString &targetUserId, const QString &reason);
boost::json::object signalMessage(const QString &transferId, const QString &targetUserId, const QString &signalKind,
                                  const boost::json::object &payload);

inline const QString userCancelledReason = QStringLiteral("USER_CANCELLED");
// Sent by a sender whose invite was never answered.
inline const QString timeoutCancelledReason = QStringLiteral("TIMEOUT");

struct ReceivedInvite {
    std::optional<QString> fileName; // as sent (absent when not sent); the controller sanitises it
    qint64 fileSize = 0;
    QString sha256;
    QStringList localUrls; // the text entries only
};
struct ReceivedAccept {
    qint64 offset = 0;
    QString selectedChannel; // "lan", or anything else for WebRTC
};
struct ReceivedReject {};
struct ReceivedCancel {};
struct ReceivedSignal {
    std::optional<QString> signalKind;          // absent when not sent
    std::optional<boost::json::object> payload; // absent when not an object
};
struct ReceivedError {
    QString code; // "TRANSFER_ERROR" when absent
};
using ReceivedTransferBody =
    std::variant<ReceivedInvite, ReceivedAccept, ReceivedReject, ReceivedCancel, ReceivedSignal, ReceivedError>;

struct ReceivedTransferMessage {
    QString transferId;
    std::optional<QString> fromUserId;
    ReceivedTransferBody body;
};

// A size or an offset as a message or an offer carries it: a number from 0 to
// 2^53, a fractional one truncated; nothing for a negative number, one out of
// that range or a value that is no number.
std::optional<qint64> readTransferByteCount(const boost::json::value &value);

// Nothing for an unknown kind or a member of the wrong type.
std::optional<ReceivedTransferMessage> readTransferMessage(const TransferSignalEnvelope &envelope);

} // namespace orvane::transfer
