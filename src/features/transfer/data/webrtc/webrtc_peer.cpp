#include "features/transfer/data/webrtc/webrtc_peer.h"

#include <QStringView>

namespace orvane::transfer::webrtc {

QString iceGatheringStateName(IceGatheringState state)
{
    switch (state) {
    case IceGatheringState::New:
        return QStringLiteral("new");
    case IceGatheringState::Gathering:
        return QStringLiteral("gathering");
    case IceGatheringState::Complete:
        return QStringLiteral("complete");
    }
    return QStringLiteral("?");
}

QString iceConnectionStateName(IceConnectionState state)
{
    switch (state) {
    case IceConnectionState::New:
        return QStringLiteral("new");
    case IceConnectionState::Checking:
        return QStringLiteral("checking");
    case IceConnectionState::Connected:
        return QStringLiteral("connected");
    case IceConnectionState::Completed:
        return QStringLiteral("completed");
    case IceConnectionState::Failed:
        return QStringLiteral("failed");
    case IceConnectionState::Disconnected:
        return QStringLiteral("disconnected");
    case IceConnectionState::Closed:
        return QStringLiteral("closed");
    }
    return QStringLiteral("?");
}

QString peerConnectionStateName(PeerConnectionState state)
{
    switch (state) {
    case PeerConnectionState::New:
        return QStringLiteral("new");
    case PeerConnectionState::Connecting:
        return QStringLiteral("connecting");
    case PeerConnectionState::Connected:
        return QStringLiteral("connected");
    case PeerConnectionState::Disconnected:
        return QStringLiteral("disconnected");
    case PeerConnectionState::Failed:
        return QStringLiteral("failed");
    case PeerConnectionState::Closed:
        return QStringLiteral("closed");
    }
    return QStringLiteral("?");
}

QString dataChannelStateName(DataChannelState state)
{
    switch (state) {
    case DataChannelState::Connecting:
        return QStringLiteral("connecting");
    case DataChannelState::Open:
        return QStringLiteral("open");
    case DataChannelState::Closing:
        return QStringLiteral("closing");
    case DataChannelState::Closed:
        return QStringLiteral("closed");
    }
    return QStringLiteral("?");
}

namespace {

// Calls visit(index, mid) for every m-line, mid empty when it has none.
template <typename Visit> void forEachMLine(const QString &sdp, Visit visit)
{
    int index = -1;
    std::optional<QString> mid;
    const auto flush = [&] {
        if (index >= 0)
            return visit(index, mid);
        return false;
    };
    for (QStringView line : QStringView(sdp).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u"m=")) {
            if (flush())
                return;
            ++index;
            mid.reset();
        } else if (index >= 0 && !mid && line.startsWith(u"a=mid:")) {
            mid = line.mid(6).toString();
        }
    }
    flush();
}

} // namespace

std::optional<QString> sdpMidOfMLine(const QString &sdp, int mLineIndex)
{
    std::optional<QString> found;
    forEachMLine(sdp, [&](int index, const std::optional<QString> &mid) {
        if (index != mLineIndex)
            return false;
        found = mid;
        return true;
    });
    return found;
}

std::optional<int> sdpMLineOfMid(const QString &sdp, const QString &mid)
{
    std::optional<int> found;
    forEachMLine(sdp, [&](int index, const std::optional<QString> &lineMid) {
        if (lineMid != mid)
            return false;
        found = index;
        return true;
    });
    return found;
}

} // namespace orvane::transfer::webrtc
