/*
 * Collects what the eligible-peer rule needs and leaves the choice to
 * computeEligibleTransferPeers. The inputs are read with ref.watch, so the list is rebuilt when
 * the nearby devices, the session user, the connection state, the space's members or their
 * presence change.
 */
#include "features/transfer/api/transfer_peers.h"

#include "core/auth/auth_providers.h"
#include "core/realtime/realtime_providers.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/presence/api/presence_face.h"

namespace orvane::transfer::detail {

QList<EligibleTransferPeer> buildEligibleTransferPeers(Ref &ref, const QString &orvaneId)
{
    EligiblePeerInputs inputs;
    inputs.lanPeers = ref.watch(lanPeersProvider);
    inputs.sessionUserId = *ref.watch(sessionUserIdProvider);
    if (const std::optional<LanAdvertisedUser> user = *ref.watch(lanAdvertisedUserProvider))
        inputs.sessionDisplayName = user->displayName;
    inputs.realtimeConnected = ref.watch(realtimeStatusProvider).isConnected();
    // Without a space, or while its detail has no value yet, the members stay empty and only the
    // other inputs count.
    if (!orvaneId.isEmpty()) {
        const AsyncValue<OrvaneDetailValue> detail = ref.watch(orvaneDetailProvider(orvaneId));
        if (const OrvaneDetailValue *value = detail.valueOrNull()) {
            QStringList ids;
            for (const OrvaneMember &member : value->detail.members)
                ids.append(member.userId);
            // Presence is watched for the whole id list at once, hence the two passes over the
            // members.
            const QSet<QString> online = presence::watchOnlineUsers(ref, ids);
            for (const OrvaneMember &member : value->detail.members)
                inputs.members.append({member.userId, member.displayName, online.contains(member.userId)});
        }
    }
    return computeEligibleTransferPeers(inputs);
}

} // namespace orvane::transfer::detail
