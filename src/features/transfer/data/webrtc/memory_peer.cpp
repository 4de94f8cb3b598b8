#include "features/transfer/data/webrtc/memory_peer.h"

#include <QTimer>

namespace orvane::transfer::webrtc {

MemoryDataChannel::MemoryDataChannel(QString label, MemoryPeerConnection *owner)
    : DataChannel(owner), m_label(std::move(label))
{}

bool MemoryDataChannel::sendText(const QString &text)
{
    return send(false, text.toUtf8());
}

bool MemoryDataChannel::sendBinary(const QByteArray &bytes)
{
    return send(true, bytes);
}

bool MemoryDataChannel::send(bool binary, QByteArray bytes)
{
    if (m_state != DataChannelState::Open || !m_remote || m_buffered + bytes.size() > m_maxBuffered)
        return false;
    m_buffered += bytes.size();
    m_outbox.append({binary, std::move(bytes)});
    if (!m_held && m_outbox.size() == 1)
        QTimer::singleShot(0, this, &MemoryDataChannel::deliverNext);
    return true;
}

void MemoryDataChannel::holdDelivery(bool hold)
{
    m_held = hold;
    if (!hold && !m_outbox.isEmpty())
        QTimer::singleShot(0, this, &MemoryDataChannel::deliverNext);
}

void MemoryDataChannel::deliverNext()
{
    if (m_held || m_outbox.isEmpty() || m_state != DataChannelState::Open)
        return;
    auto [binary, bytes] = m_outbox.takeFirst();
    const qint64 before = m_buffered;
    m_buffered -= bytes.size();
    if (!m_outbox.isEmpty())
        QTimer::singleShot(0, this, &MemoryDataChannel::deliverNext);
    if (m_remote && m_remote->m_state == DataChannelState::Open) {
        if (binary)
            emit m_remote->binaryReceived(bytes);
        else
            emit m_remote->textReceived(QString::fromUtf8(bytes));
    }
    if (before > m_lowThreshold && m_buffered <= m_lowThreshold)
        emit bufferedAmountLow();
}

void MemoryDataChannel::setState(DataChannelState state)
{
    if (m_state == state || m_state == DataChannelState::Closed)
        return;
    m_state = state;
    if (state == DataChannelState::Closed) {
        m_outbox.clear();
        m_buffered = 0;
    }
    emit stateChanged(state);
}

void MemoryDataChannel::close()
{
    if (m_state == DataChannelState::Closed)
        return;
    QPointer<MemoryDataChannel> remote = m_remote;
    QPointer<MemoryDataChannel> self = this;
    // What was sent before the close still arrives, as over SCTP.
    QTimer::singleShot(0, this, [self, remote] {
        while (self && !self->m_outbox.isEmpty() && !self->m_held)
            self->deliverNext();
        if (self)
            self->setState(DataChannelState::Closed);
        if (remote)
            remote->setState(DataChannelState::Closed);
    });
}

std::pair<std::unique_ptr<MemoryPeerConnection>, std::unique_ptr<MemoryPeerConnection>>
MemoryPeerConnection::createPair()
{
    std::unique_ptr<MemoryPeerConnection> a(new MemoryPeerConnection);
    std::unique_ptr<MemoryPeerConnection> b(new MemoryPeerConnection);
    a->m_remote = b.get();
    b->m_remote = a.get();
    a->m_index = 1;
    b->m_index = 2;
    return {std::move(a), std::move(b)};
}

MemoryPeerConnection::~MemoryPeerConnection()
{
    close();
}

void MemoryPeerConnection::later(std::function<void()> step)
{
    QTimer::singleShot(0, this, [this, step = std::move(step)] {
        if (!m_closed)
            step();
    });
}

DataChannel *MemoryPeerConnection::createDataChannel(const QString &label)
{
    auto *channel = new MemoryDataChannel(label, this);
    m_channels.append(channel);
    if (m_state == PeerConnectionState::Connected)
        later([this] { openChannels(); });
    return channel;
}

QString MemoryPeerConnection::hostCandidate() const
{
    return QStringLiteral("candidate:%1 1 udp 2122260223 10.0.0.%1 4%1000 typ host").arg(m_index);
}

void MemoryPeerConnection::setLocal(SdpType type)
{
    const QString sdp = QStringLiteral("v=0\r\no=- %1 2 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n"
                                       "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\na=mid:0\r\n"
                                       "a=setup:%2\r\na=sctp-port:5000\r\n")
                            .arg(m_index)
                            .arg(type == SdpType::Offer ? QStringLiteral("actpass") : QStringLiteral("active"));
    later([this, type, sdp] {
        m_local = SessionDescription{type, sdp};
        emit localDescriptionSet(*m_local);
        if (m_gathering != IceGatheringState::New)
            return;
        m_gathering = IceGatheringState::Gathering;
        emit iceGatheringStateChanged(m_gathering);
        later([this] {
            emit localCandidate(IceCandidate{hostCandidate(), QStringLiteral("0"), 0});
            m_local->sdp += QStringLiteral("a=candidate:") + hostCandidate().mid(10) + QStringLiteral("\r\n");
            m_gathering = IceGatheringState::Complete;
            emit iceGatheringStateChanged(m_gathering);
            maybeConnect();
        });
    });
}

void MemoryPeerConnection::createOffer()
{
    if (m_local)
        later([this] { emit operationFailed(QStringLiteral("an offer was already made")); });
    else
        setLocal(SdpType::Offer);
}

void MemoryPeerConnection::createAnswer()
{
    if (!m_remoteDescription || m_remoteDescription->type != SdpType::Offer)
        later([this] { emit operationFailed(QStringLiteral("no remote offer to answer")); });
    else
        setLocal(SdpType::Answer);
}

void MemoryPeerConnection::setRemoteDescription(const SessionDescription &description)
{
    later([this, description] {
        if (!description.sdp.startsWith(QStringLiteral("v=0"))) {
            emit operationFailed(QStringLiteral("the remote description is not SDP"));
            return;
        }
        m_remoteDescription = description;
        emit remoteDescriptionSet();
        maybeConnect();
    });
}

void MemoryPeerConnection::addRemoteCandidate(const IceCandidate &candidate)
{
    later([this, candidate] {
        if (!m_remoteDescription)
            return; // as a real connection, a candidate before the description is lost
        m_remoteCandidates.append(candidate);
        maybeConnect();
    });
}

void MemoryPeerConnection::maybeConnect()
{
    const auto ready = [](const MemoryPeerConnection *p) {
        return p && !p->m_closed && p->m_local && p->m_remoteDescription && !p->m_remoteCandidates.isEmpty();
    };
    if (m_state != PeerConnectionState::New || !ready(this) || !ready(m_remote))
        return;
    for (MemoryPeerConnection *p : {this, m_remote.data()}) {
        p->setState(PeerConnectionState::Connecting);
        emit p->iceConnectionStateChanged(IceConnectionState::Connected);
        p->setState(PeerConnectionState::Connected);
    }
    openChannels();
    m_remote->openChannels();
}

void MemoryPeerConnection::openChannels()
{
    if (m_state != PeerConnectionState::Connected || !m_remote)
        return;
    for (MemoryDataChannel *channel : m_channels) {
        if (channel->m_remote || channel->m_state != DataChannelState::Connecting)
            continue;
        auto *remoteChannel = new MemoryDataChannel(channel->m_label, m_remote);
        m_remote->m_channels.append(remoteChannel);
        channel->m_remote = remoteChannel;
        remoteChannel->m_remote = channel;
        emit m_remote->dataChannelArrived(remoteChannel);
        remoteChannel->setState(DataChannelState::Open);
        channel->setState(DataChannelState::Open);
    }
}

void MemoryPeerConnection::setState(PeerConnectionState state)
{
    if (m_state == state)
        return;
    m_state = state;
    emit connectionStateChanged(state);
}

void MemoryPeerConnection::requestStats()
{
    later([this] {
        QList<StatsReport> reports;
        reports.append({QStringLiteral("local-candidate"),
                        QStringLiteral("L"),
                        {{QStringLiteral("candidateType"), QStringLiteral("host")}}});
        if (!m_remoteCandidates.isEmpty())
            reports.append({QStringLiteral("remote-candidate"),
                            QStringLiteral("R"),
                            {{QStringLiteral("candidateType"), QStringLiteral("host")}}});
        if (m_state == PeerConnectionState::Connected)
            reports.append({QStringLiteral("candidate-pair"),
                            QStringLiteral("P"),
                            {{QStringLiteral("localCandidateId"), QStringLiteral("L")},
                             {QStringLiteral("remoteCandidateId"), QStringLiteral("R")},
                             {QStringLiteral("state"), QStringLiteral("succeeded")}}});
        emit statsReady(reports);
    });
}

void MemoryPeerConnection::failConnection()
{
    for (MemoryPeerConnection *p : {this, m_remote.data()}) {
        if (!p || p->m_closed)
            continue;
        emit p->iceConnectionStateChanged(IceConnectionState::Failed);
        p->setState(PeerConnectionState::Failed);
        for (MemoryDataChannel *channel : p->m_channels)
            channel->setState(DataChannelState::Closed);
    }
}

void MemoryPeerConnection::close()
{
    if (m_closed)
        return;
    m_closed = true;
    for (MemoryDataChannel *channel : m_channels) {
        const QSignalBlocker blocker(channel);
        channel->setState(DataChannelState::Closed);
        if (MemoryDataChannel *remote = channel->m_remote)
            QTimer::singleShot(0, remote, [remote] { remote->setState(DataChannelState::Closed); });
    }
    m_state = PeerConnectionState::Closed;
}

} // namespace orvane::transfer::webrtc
