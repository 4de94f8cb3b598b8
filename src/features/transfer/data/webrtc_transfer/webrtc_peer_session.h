#pragma once

// One peer connection per transfer, as both roles of the file engine drive
// it: the ICE servers logged by their URLs only, local candidates trickled out
// as "ice" signals, remote ones held until the remote description is set and
// then applied in arrival order, the local SDP taken once gathering is
// complete (or after 4 s), and one summary line of the ICE statistics when
// the connection comes up or fails.

#include "features/transfer/api/transfer_records.h"
#include "features/transfer/data/webrtc/webrtc_peer.h"
#include "features/transfer/data/webrtc_transfer/clock_wakeup.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"

#include <QList>
#include <QObject>
#include <QString>
#include <boost/json/object.hpp>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::transfer {

inline const QString p2pConnectionFailedMessage = QStringLiteral("P2P 连接建立失败（请检查 TURN 服务配置）");

// A remote "ice" signal as it was read where it entered. Throws
// JsonFormatException for a value of the wrong type; sdpMLineIndex must be
// an integral number in 0 … INT_MAX.
struct RemoteCandidateSignal {
    std::optional<QString> candidate;
    std::optional<QString> sdpMid;
    std::optional<int> sdpMLineIndex;
    static RemoteCandidateSignal read(const boost::json::object &payload);
};

// An "offer" or "answer" payload: both texts, when present.
struct RemoteSdpSignal {
    std::optional<QString> sdp;
    std::optional<QString> type;
    static RemoteSdpSignal read(const boost::json::object &payload);
};

// "typ=<type> proto=<protocol> addr=<address>", "?" where the line has none.
QString candidateSummary(const QString &candidateLine);

// What the statistics say about ICE: how many candidates of each side and
// type ("{local:host: 1, remote:relay: 2}") and the pair in use
// ("local=host remote=relay", "(无)" when none succeeded or was selected).
struct IceStatsSummary {
    QString counts;
    QString selectedPair;
};
IceStatsSummary summarizeIceStats(const QList<webrtc::StatsReport> &reports);

QString transferDirectionText(TransferDirection direction);

class WebRtcPeerSession : public std::enable_shared_from_this<WebRtcPeerSession> {
public:
    using SendSignal = std::function<void(const QString &kind, const boost::json::object &payload)>;
    using OnFatal = std::function<void(const QString &message)>;

    WebRtcPeerSession(QString transferId, TransferDirection direction, QList<IceServerEntry> iceServers,
                      SendSignal sendSignal, OnFatal onFatal, PeerConnectionFactory makeConnection);
    ~WebRtcPeerSession();

    // Makes the connection (a factory that throws: the error goes on) and
    // installs the handlers. Once per session.
    webrtc::PeerConnection *open();
    webrtc::PeerConnection *connection() const { return m_connection.get(); }
    bool disposed() const { return m_disposed; }
    bool remoteDescriptionSet() const { return m_remoteDescriptionSet; }
    // The connection reported failed: its channels close with it, and the
    // failure is told by the session (with the ICE summary), not by them.
    bool connectionFailed() const { return m_connectionFailed; }

    // Waits for an operation of the connection that ends in `done` or in
    // operationFailed (thrown as std::runtime_error); false when disposed.
    QCoro::Task<bool> createLocalDescription(webrtc::SdpType type);
    // The local SDP once gathering is complete, the session is disposed or
    // 4 s have passed; none without a connection or description.
    QCoro::Task<std::optional<QString>> waitSdpWithCandidates();
    // Applies the remote candidate now, or after the remote description.
    void addRemoteCandidate(const RemoteCandidateSignal &signal);
    // Sets the remote description once (later calls do nothing), then the
    // held candidates in arrival order. Throws on a type other than
    // "offer"/"answer" or when the connection refuses the description.
    QCoro::Task<> applyRemoteDescription(QString sdp, QString type);
    // One line "快传 ICE 汇总(<level>) ..."; info when connected, warning otherwise.
    QCoro::Task<> logIceSummary(QString level = QStringLiteral("failed"));
    // Releases the connection; no handler does anything afterwards.
    void dispose();

private:
    void onLocalCandidate(const webrtc::IceCandidate &candidate);
    void onConnectionState(webrtc::PeerConnectionState state);
    void applyCandidate(const RemoteCandidateSignal &signal);
    QCoro::Task<> failConnection();

    QString m_transferId;
    TransferDirection m_direction;
    QList<IceServerEntry> m_iceServers;
    SendSignal m_sendSignal;
    OnFatal m_onFatal;
    PeerConnectionFactory m_makeConnection;
    std::unique_ptr<webrtc::PeerConnection> m_connection;
    bool m_disposed = false;
    bool m_remoteDescriptionRequested = false;
    bool m_remoteDescriptionSet = false;
    bool m_connectionFailed = false;
    QString m_remoteSdp;
    QList<RemoteCandidateSignal> m_pendingCandidates;
    webrtc::IceGatheringState m_gatheringState = webrtc::IceGatheringState::New;

    // The latest outcome of an operation of the connection, for its waiters.
    int m_localDescriptions = 0;
    int m_remoteDescriptions = 0;
    int m_failures = 0;
    QString m_lastFailure;
    std::optional<QList<webrtc::StatsReport>> m_stats;
    int m_statsRequests = 0;

    ClockWakeup m_wakeup;
    QObject m_context; // the handlers' receiver: they go with the session
};

} // namespace orvane::transfer
