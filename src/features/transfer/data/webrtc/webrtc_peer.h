#pragma once

// A WebRTC peer connection as the file engine uses it: one connection per
// transfer, no media, data channels only. Every signal is emitted on the
// thread the connection lives on (the application's event loop), never from
// inside the call that caused it.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::transfer::webrtc {

// One entry of the service's ICE list.
struct IceServer {
    QStringList urls;
    std::optional<QString> username;
    std::optional<QString> credential;
};

struct IceCandidate {
    QString candidate; // the candidate line, without "a="
    std::optional<QString> sdpMid;
    std::optional<int> sdpMLineIndex;
    friend bool operator==(const IceCandidate &, const IceCandidate &) = default;
};

enum class SdpType { Offer, Answer };

struct SessionDescription {
    SdpType type = SdpType::Offer;
    QString sdp;
};

enum class IceGatheringState { New, Gathering, Complete };
enum class IceConnectionState { New, Checking, Connected, Completed, Failed, Disconnected, Closed };
enum class PeerConnectionState { New, Connecting, Connected, Disconnected, Failed, Closed };
enum class DataChannelState { Connecting, Open, Closing, Closed };

// One statistics report: its type ("local-candidate", "candidate-pair", ...),
// its id and its values as text, keyed in lowerCamelCase ("candidateType").
struct StatsReport {
    QString type;
    QString id;
    QMap<QString, QString> values;
};

QString iceGatheringStateName(IceGatheringState state);
QString iceConnectionStateName(IceConnectionState state);
QString peerConnectionStateName(PeerConnectionState state);
QString dataChannelStateName(DataChannelState state);

// An ordered, reliable data channel. Sends queue in the channel's buffer;
// bufferedAmount() counts what has not left yet, and a send that would take it
// past maxBufferedAmount() is refused, so a sender paces itself by
// bufferedAmountLow().
class DataChannel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QString label() const = 0;
    virtual DataChannelState state() const = 0;
    virtual qint64 bufferedAmount() const = 0;
    virtual qint64 maxBufferedAmount() const = 0;
    // bufferedAmountLow() is emitted when bufferedAmount() falls to this or below.
    virtual void setBufferedAmountLowThreshold(qint64 bytes) = 0;
    // False when the channel is not open, the buffer would overflow or the send failed.
    virtual bool sendText(const QString &text) = 0;
    virtual bool sendBinary(const QByteArray &bytes) = 0;
    virtual void close() = 0;

signals:
    void stateChanged(orvane::transfer::webrtc::DataChannelState state);
    void textReceived(const QString &text);
    void binaryReceived(const QByteArray &bytes);
    void bufferedAmountLow();
};

class PeerConnection : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Ordered and reliable, negotiated in band; the remote side sees it
    // through dataChannelArrived(). The connection owns the channel.
    virtual DataChannel *createDataChannel(const QString &label) = 0;

    // Each ends in localDescriptionSet() or operationFailed().
    virtual void createOffer() = 0;
    virtual void createAnswer() = 0;
    // Ends in remoteDescriptionSet() or operationFailed().
    virtual void setRemoteDescription(const SessionDescription &description) = 0;
    // The current local description with the candidates gathered so far.
    virtual std::optional<SessionDescription> localDescription() const = 0;
    virtual void addRemoteCandidate(const IceCandidate &candidate) = 0;

    virtual IceGatheringState iceGatheringState() const = 0;
    virtual PeerConnectionState connectionState() const = 0;

    // Ends in statsReady() or operationFailed().
    virtual void requestStats() = 0;
    // Releases the connection; nothing is emitted afterwards.
    virtual void close() = 0;

signals:
    void localDescriptionSet(const orvane::transfer::webrtc::SessionDescription &description);
    void remoteDescriptionSet();
    void operationFailed(const QString &message);
    void localCandidate(const orvane::transfer::webrtc::IceCandidate &candidate);
    void iceGatheringStateChanged(orvane::transfer::webrtc::IceGatheringState state);
    void iceConnectionStateChanged(orvane::transfer::webrtc::IceConnectionState state);
    void connectionStateChanged(orvane::transfer::webrtc::PeerConnectionState state);
    void dataChannelArrived(orvane::transfer::webrtc::DataChannel *channel);
    void statsReady(const QList<orvane::transfer::webrtc::StatsReport> &reports);
};

// The value of the "a=mid:" line of the m-line at mLineIndex (0-based) of an SDP text.
std::optional<QString> sdpMidOfMLine(const QString &sdp, int mLineIndex);
// The index of the m-line whose "a=mid:" is mid.
std::optional<int> sdpMLineOfMid(const QString &sdp, const QString &mid);

} // namespace orvane::transfer::webrtc
