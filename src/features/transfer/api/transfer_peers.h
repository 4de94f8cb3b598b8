#pragma once

// The people and devices a file can be sent to, for the sheet of one space
// (or of none): clients found on the local network, the space's members who
// are online now and the user's own other devices.

#include "core/providers/provider.h"
#include "features/transfer/api/transfer_records.h"
#include "features/transfer/domain/eligible_peers.h"

#include <QList>
#include <QString>

namespace orvane::transfer {

// The clients the local network's discovery has found, in the order found;
// empty until discovery runs.
inline const StateProvider<QList<LanPeer>> lanPeersProvider{"transferLanPeers", QList<LanPeer>{}};

namespace detail {
QList<EligibleTransferPeer> buildEligibleTransferPeers(Ref &ref, const QString &orvaneId);
}

// Keyed by the space's id, empty for none; recomputed whenever the LAN peers,
// the signed-in user, the realtime status, presence or the space's members
// change, and dropped when nobody watches it.
inline const ProviderFamily<QList<EligibleTransferPeer>, QString> eligibleTransferPeersProvider{
    "eligibleTransferPeers", &detail::buildEligibleTransferPeers, AutoDispose::Yes};

} // namespace orvane::transfer
