#pragma once

// The people and devices the sheet offers: clients found on the local
// network, the online members of the space and the user's own other devices.

#include "features/transfer/api/transfer_records.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace orvane::transfer {

// A client found on the local network.
struct LanPeer {
    QString uid;
    QString inst;
    QString name;
    QString dev;
    bool operator==(const LanPeer &) const = default;
};

struct SpaceMemberPeer {
    QString userId;
    QString displayName;
    bool online = false; // presence known and online
};

struct EligiblePeerInputs {
    QList<LanPeer> lanPeers;
    std::optional<QString> sessionUserId;
    bool realtimeConnected = false;
    QList<SpaceMemberPeer> members; // empty without a space or while it loads
    // The signed-in user's name as the service knows it.
    QString sessionDisplayName;
};

// Local-network clients first (one entry per instance), then the online
// members, then the user's other devices while the realtime channel is up and
// none of them is on the local network. A local-network client whose user id
// is the user's or a member's shows that name, its device beside it; any
// other shows the name it advertised, unverified.
QList<EligibleTransferPeer> computeEligibleTransferPeers(const EligiblePeerInputs &inputs);

} // namespace orvane::transfer
