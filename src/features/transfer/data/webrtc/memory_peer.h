#pragma once

// Two peer connections joined in memory, for tests of what drives a
// connection. Offers and answers are small SDP texts with one m-line; each
// side gathers one host candidate; the pair connects once both descriptions
// are set on both sides and each side has the other's candidate, and then the
// channels created before or after open on both sides. Messages arrive on a
// later turn of the event loop, in order; what has not arrived counts as
// buffered. Knobs break the pair the way a network does.

#include "features/transfer/data/webrtc/webrtc_peer.h"

#include <QPointer>
#include <memory>
#include <utility>

namespace orvane::transfer::webrtc {

class MemoryPeerConnection;

class MemoryDataChannel final : public DataChannel {
    Q_OBJECT
public:
    QString label() const override { return m_label; }
    DataChannelState state() const override { return m_state; }
    qint64 bufferedAmount() const override { return m_buffered; }
    qint64 maxBufferedAmount() const override { return m_maxBuffered; }
    void setBufferedAmountLowThreshold(qint64 bytes) override { m_lowThreshold = bytes; }
    bool sendText(const QString &text) override;
    bool sendBinary(const QByteArray &bytes) override;
    void close() override;

    // Test knobs: the buffer bound, and holding delivery (what is sent stays buffered).
    void setMaxBufferedAmount(qint64 bytes) { m_maxBuffered = bytes; }
    void holdDelivery(bool hold);
    MemoryDataChannel *remote() const { return m_remote; }

private:
    friend class MemoryPeerConnection;
    MemoryDataChannel(QString label, MemoryPeerConnection *owner);
    bool send(bool binary, QByteArray bytes);
    void deliverNext();
    void setState(DataChannelState state);

    QString m_label;
    DataChannelState m_state = DataChannelState::Connecting;
    QPointer<MemoryDataChannel> m_remote;
    qint64 m_buffered = 0;
    qint64 m_maxBuffered = 16 * 1024 * 1024;
    qint64 m_lowThreshold = 0;
    bool m_held = false;
    QList<std::pair<bool, QByteArray>> m_outbox;
};

class MemoryPeerConnection final : public PeerConnection {
    Q_OBJECT
public:
    // The two ends; each is also the other's remote.
    static std::pair<std::unique_ptr<MemoryPeerConnection>, std::unique_ptr<MemoryPeerConnection>> createPair();
    ~MemoryPeerConnection() override;

    DataChannel *createDataChannel(const QString &label) override;
    void createOffer() override;
    void createAnswer() override;
    void setRemoteDescription(const SessionDescription &description) override;
    std::optional<SessionDescription> localDescription() const override { return m_local; }
    void addRemoteCandidate(const IceCandidate &candidate) override;
    IceGatheringState iceGatheringState() const override { return m_gathering; }
    PeerConnectionState connectionState() const override { return m_state; }
    void requestStats() override;
    void close() override;

    // Test knobs.
    void failConnection(); // ICE fails: both sides report failed, channels close
    QList<IceCandidate> remoteCandidates() const { return m_remoteCandidates; }
    QList<MemoryDataChannel *> channels() const { return m_channels; }

private:
    MemoryPeerConnection() = default;
    void later(std::function<void()> step);
    void setLocal(SdpType type);
    void maybeConnect();
    void setState(PeerConnectionState state);
    void openChannels();
    QString hostCandidate() const;

    QPointer<MemoryPeerConnection> m_remote;
    int m_index = 0;
    std::optional<SessionDescription> m_local;
    std::optional<SessionDescription> m_remoteDescription;
    QList<IceCandidate> m_remoteCandidates;
    IceGatheringState m_gathering = IceGatheringState::New;
    PeerConnectionState m_state = PeerConnectionState::New;
    QList<MemoryDataChannel *> m_channels;
    bool m_closed = false;
};

} // namespace orvane::transfer::webrtc
