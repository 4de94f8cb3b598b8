/*
 * Measures how many bytes a sender leaves unacknowledged, by standing between the code under test
 * and a real peer connection. CountingConnection owns the real connection, hands calls down to it
 * and passes its signals up. Data channels, whether created here or opened by the other side, come
 * out wrapped in a CountingChannel, so users of the connection hold the wrapper and their traffic
 * passes through its counters. The counts belong to one channel, but the callback is shared: with
 * several channels it gets the peak of each, not a total.
 */
#pragma once

// A peer connection that passes everything through to another one and counts,
// on each of its data channels, the binary bytes handed on and the highest
// {"ack":N} received: the most bytes ever in flight (handed on, not yet
// acknowledged) goes to the callback as it grows.

#include "features/transfer/data/webrtc/webrtc_peer.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <memory>

namespace orvane::test {

using namespace orvane::transfer::webrtc;

// A data channel that counts the binary bytes handed on and the highest
// acknowledgement seen, and otherwise passes everything through.
class CountingChannel final : public DataChannel {
public:
    // The inner channel is not owned. Its signals are passed on as the wrapper's own, and text is
    // looked at first on the way.
    CountingChannel(DataChannel *inner, std::function<void(qint64)> onPeak, QObject *parent)
        : DataChannel(parent), m_inner(inner), m_onPeak(std::move(onPeak))
    {
        connect(inner, &DataChannel::stateChanged, this, &DataChannel::stateChanged);
        connect(inner, &DataChannel::binaryReceived, this, &DataChannel::binaryReceived);
        connect(inner, &DataChannel::bufferedAmountLow, this, &DataChannel::bufferedAmountLow);
        connect(inner, &DataChannel::textReceived, this, [this](const QString &text) {
            const QJsonValue ack = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("ack"));
            // Text that is not a JSON object with a numeric "ack" leaves the count alone. The
            // maximum guards against acknowledgements out of order: after 4096, a late 1024
            // changes nothing.
            if (ack.isDouble())
                m_acked = std::max(m_acked, qint64(ack.toDouble()));
            // Passed on only after the count is updated, because a listener may send more data at
            // once, and that send must be measured against the new acknowledgement.
            emit textReceived(text);
        });
    }
    QString label() const override { return m_inner ? m_inner->label() : QString(); }
    // Once the inner channel has been deleted, the wrapper reports itself closed and refuses to
    // send.
    DataChannelState state() const override { return m_inner ? m_inner->state() : DataChannelState::Closed; }
    qint64 bufferedAmount() const override { return m_inner ? m_inner->bufferedAmount() : 0; }
    qint64 maxBufferedAmount() const override { return m_inner ? m_inner->maxBufferedAmount() : 0; }
    void setBufferedAmountLowThreshold(qint64 bytes) override
    {
        if (m_inner)
            m_inner->setBufferedAmountLowThreshold(bytes);
    }
    bool sendText(const QString &text) override { return m_inner && m_inner->sendText(text); }
    bool sendBinary(const QByteArray &bytes) override
    {
        if (!m_inner || !m_inner->sendBinary(bytes))
            return false;
        // Only bytes the inner channel took are counted. Three sends of 65536 with one
        // {"ack":65536} before the third give 65536, 131072 and 196608 - 65536 = 131072 in flight,
        // so the peak is 131072.
        m_sent += bytes.size();
        m_peak = std::max(m_peak, m_sent - m_acked);
        if (m_onPeak)
            m_onPeak(m_peak);
        return true;
    }
    void close() override
    {
        if (m_inner)
            m_inner->close();
    }

private:
    // Becomes null by itself when the inner channel is deleted, which the methods above test for.
    QPointer<DataChannel> m_inner;
    std::function<void(qint64)> m_onPeak;
    qint64 m_sent = 0;
    qint64 m_acked = 0;
    qint64 m_peak = 0;
};

// A webrtcbin connection whose data channels count (above).
class CountingConnection final : public PeerConnection {
public:
    CountingConnection(std::unique_ptr<PeerConnection> inner, std::function<void(qint64)> onPeak)
        : m_inner(std::move(inner)), m_onPeak(std::move(onPeak))
    {
        PeerConnection *p = m_inner.get();
        connect(p, &PeerConnection::localDescriptionSet, this, &PeerConnection::localDescriptionSet);
        connect(p, &PeerConnection::remoteDescriptionSet, this, &PeerConnection::remoteDescriptionSet);
        connect(p, &PeerConnection::operationFailed, this, &PeerConnection::operationFailed);
        connect(p, &PeerConnection::localCandidate, this, &PeerConnection::localCandidate);
        connect(p, &PeerConnection::iceGatheringStateChanged, this, &PeerConnection::iceGatheringStateChanged);
        connect(p, &PeerConnection::iceConnectionStateChanged, this, &PeerConnection::iceConnectionStateChanged);
        connect(p, &PeerConnection::connectionStateChanged, this, &PeerConnection::connectionStateChanged);
        connect(p, &PeerConnection::statsReady, this, &PeerConnection::statsReady);
        // Not joined signal to signal like the others, since that would hand listeners the bare
        // channel and its bytes would go uncounted.
        connect(p, &PeerConnection::dataChannelArrived, this,
                [this](DataChannel *channel) { emit dataChannelArrived(wrap(channel)); });
    }
    DataChannel *createDataChannel(const QString &label) override
    {
        DataChannel *channel = m_inner->createDataChannel(label);
        return channel ? wrap(channel) : nullptr;
    }
    void createOffer() override { m_inner->createOffer(); }
    void createAnswer() override { m_inner->createAnswer(); }
    void setRemoteDescription(const SessionDescription &d) override { m_inner->setRemoteDescription(d); }
    std::optional<SessionDescription> localDescription() const override { return m_inner->localDescription(); }
    void addRemoteCandidate(const IceCandidate &c) override { m_inner->addRemoteCandidate(c); }
    IceGatheringState iceGatheringState() const override { return m_inner->iceGatheringState(); }
    PeerConnectionState connectionState() const override { return m_inner->connectionState(); }
    void requestStats() override { m_inner->requestStats(); }
    void close() override { m_inner->close(); }

private:
    DataChannel *wrap(DataChannel *inner)
    {
        // One inner channel keeps one wrapper. A second one would split the counts and deliver
        // each signal twice.
        if (CountingChannel *known = m_wrapped.value(inner))
            return known;
        // The connection is the wrapper's parent and deletes it, so callers must not.
        auto *outer = new CountingChannel(inner, m_onPeak, this);
        m_wrapped.insert(inner, outer);
        return outer;
    }
    std::unique_ptr<PeerConnection> m_inner;
    std::function<void(qint64)> m_onPeak;
    QHash<DataChannel *, CountingChannel *> m_wrapped;
};

} // namespace orvane::test
