#include "features/transfer/domain/eligible_peers.h"

#include <QHash>

namespace orvane::transfer {

QList<EligibleTransferPeer> computeEligibleTransferPeers(const EligiblePeerInputs &inputs)
{
    QList<EligibleTransferPeer> out;
    QSet<QString> keys;
    QSet<QString> lanUsers;
    const QString own = inputs.sessionUserId.value_or(QString());
    const bool ownKnown = inputs.sessionUserId.has_value() && !own.isEmpty();

    // The names the service gave: the members' (online or not) and the user's own.
    QHash<QString, QString> knownNames;
    for (const SpaceMemberPeer &member : inputs.members)
        if (!member.userId.isEmpty() && !knownNames.contains(member.userId))
            knownNames.insert(member.userId, member.displayName);
    if (ownKnown)
        knownNames.insert(own, inputs.sessionDisplayName);

    for (const LanPeer &peer : inputs.lanPeers) {
        lanUsers.insert(peer.uid);
        if (keys.contains(peer.inst))
            continue;
        keys.insert(peer.inst);
        EligibleTransferPeer entry{peer.uid,
                                   peer.dev.isEmpty() ? peer.name : peer.dev,
                                   ownKnown && peer.uid == own ? QStringLiteral("同账号") : QStringLiteral("局域网"),
                                   true,
                                   false,
                                   QString()};
        const auto known = knownNames.constFind(peer.uid);
        if (known != knownNames.cend() && !known->trimmed().isEmpty()) {
            entry.displayName = *known;
            entry.verified = true;
            entry.device = peer.dev;
        }
        out.append(entry);
    }
    for (const SpaceMemberPeer &member : inputs.members) {
        if ((ownKnown && member.userId == own) || !member.online || keys.contains(member.userId))
            continue;
        keys.insert(member.userId);
        out.append({member.userId, member.displayName, QStringLiteral("在线"), false});
    }
    if (ownKnown && inputs.realtimeConnected && !lanUsers.contains(own) && !keys.contains(own)) {
        keys.insert(own);
        out.append({own, QStringLiteral("我的其他设备"), QStringLiteral("同账号"), false});
    }
    return out;
}

} // namespace orvane::transfer
