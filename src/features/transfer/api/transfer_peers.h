#pragma once

// The people and devices a file can be sent to, for the sheet of one space
// (or of none): clients found on the local network, the space's members who
// are online now and the user's own other devices.

#include "core/auth/auth_providers.h"
#include "core/providers/provider.h"
#include "features/transfer/api/transfer_records.h"
#include "features/transfer/application/lan_peers_controller.h"
#include "features/transfer/domain/eligible_peers.h"

#include <QList>
#include <QString>

namespace orvane::transfer {

// The signed-in user as the local network is told of them; it changes on
// sign-in, sign-out, switching accounts and a new display name, not on a
// token refresh.
inline std::optional<LanAdvertisedUser> lanAdvertisedUserOf(const AsyncValue<std::optional<AuthSession>> &state)
{
    const auto *value = state.valueOrNull();
    if (!value || !*value)
        return std::nullopt;
    return LanAdvertisedUser{(*value)->user.id, (*value)->user.displayName};
}
inline const Provider<std::optional<LanAdvertisedUser>> lanAdvertisedUserProvider{
    "transferLanUser", [](Ref &ref) { return ref.select(authControllerProvider, lanAdvertisedUserOf); }};

// The clients the local network's discovery has found, in the order found;
// empty until discovery has found one. Each new user rebuilds it: the old
// advertisement goes and a new one starts.
inline const NotifierProvider<LanPeersController> lanPeersProvider{"transferLanPeers", AutoDispose::Yes};

namespace detail {
QList<EligibleTransferPeer> buildEligibleTransferPeers(Ref &ref, const QString &orvaneId);
}

// Keyed by the space's id, empty for none; recomputed whenever the LAN peers,
// the signed-in user, the realtime status, presence or the space's members
// change, and dropped when nobody watches it.
inline const ProviderFamily<QList<EligibleTransferPeer>, QString> eligibleTransferPeersProvider{
    "eligibleTransferPeers", &detail::buildEligibleTransferPeers, AutoDispose::Yes};

} // namespace orvane::transfer
