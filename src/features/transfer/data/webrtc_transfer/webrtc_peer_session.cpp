/*
 * Wraps one peer connection and turns its signals into steps a coroutine can await. open() creates
 * the connection and wires its signals to counters and state fields; each signal that a step waits
 * for wakes m_wakeup, and the step compares the fields with what it noted before. Remote
 * candidates queue until applyRemoteDescription() has succeeded, while local ones go straight out
 * through m_sendSignal. A failed connection is logged with its ICE statistics first and then
 * reported once through m_onFatal. dispose() ends the waits and takes the connection away, so code
 * after a wait checks for that.
 */
#include "features/transfer/data/webrtc_transfer/webrtc_peer_session.h"

#include "core/actions/action_state.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <climits>
#include <stdexcept>

namespace orvane::transfer {

namespace {

// An upper bound, not a failure: when it runs out, the SDP is used with the candidates found so
// far.
constexpr qint64 gatheringWaitMs = 4000;
constexpr qint64 statsWaitMs = 5000;

// The payload as the house's strict readers see it: parsed once, here.
JsonDocument parsePayload(const boost::json::object &payload)
{
    return JsonDocument::parse(writeJson(payload));
}

// Takes whole numbers in any JSON number form: 1 and 1.0 give 1, while 1.5, -1 and 3000000000
// throw. Null gives nullopt, which applyCandidate() may fill in from the mid.
std::optional<int> readMLineIndex(JsonValue value, std::string_view path)
{
    if (value.isNull())
        return std::nullopt;
    const simdjson::dom::element e = value.element();
    double number = 0;
    switch (e.type()) {
    case simdjson::dom::element_type::INT64:
        number = double(int64_t(e));
        break;
    case simdjson::dom::element_type::UINT64:
        number = double(uint64_t(e));
        break;
    case simdjson::dom::element_type::DOUBLE:
        number = double(e);
        break;
    default:
        throw JsonFormatException(
            QStringLiteral("%1: expected an integer, got %2")
                .arg(QString::fromUtf8(path.data(), qsizetype(path.size())), jsonTypeName(value)));
    }
    // The range is tested first, so the cast to qint64 is reached with values that fit. The
    // negated form also rejects a NaN, for which both comparisons are false.
    if (!(number >= 0 && number <= double(INT_MAX)) || number != double(qint64(number)))
        throw JsonFormatException(QStringLiteral("%1: expected an integer in 0…2147483647")
                                      .arg(QString::fromUtf8(path.data(), qsizetype(path.size()))));
    return int(number);
}

// Lists URLs and nothing else, since the entries also hold a user name and a credential, which
// would otherwise end up in the log.
QString serverList(const QList<IceServerEntry> &servers)
{
    if (servers.isEmpty())
        return QStringLiteral("(空)");
    QStringList out;
    for (const IceServerEntry &s : servers)
        out << s.urls.join(u',');
    return out.join(QStringLiteral(" | "));
}

} // namespace

RemoteCandidateSignal RemoteCandidateSignal::read(const boost::json::object &payload)
{
    const JsonDocument doc = parsePayload(payload);
    const JsonObject o = jsonMap(doc.root(), "payload");
    RemoteCandidateSignal out;
    out.candidate = jsonStringOrNull(field(o, "candidate"), "payload.candidate");
    out.sdpMid = jsonStringOrNull(field(o, "sdpMid"), "payload.sdpMid");
    out.sdpMLineIndex = readMLineIndex(field(o, "sdpMLineIndex"), "payload.sdpMLineIndex");
    return out;
}

RemoteSdpSignal RemoteSdpSignal::read(const boost::json::object &payload)
{
    const JsonDocument doc = parsePayload(payload);
    const JsonObject o = jsonMap(doc.root(), "payload");
    RemoteSdpSignal out;
    out.sdp = jsonStringOrNull(field(o, "sdp"), "payload.sdp");
    out.type = jsonStringOrNull(field(o, "type"), "payload.type");
    return out;
}

// Each part that is not found shows as "?". For "candidate:1 1 udp 100 x.local 5000 typ host" the
// result is "typ=host proto=udp addr=x.local". The match is case-sensitive, so a line with "UDP"
// loses both proto and addr.
QString candidateSummary(const QString &line)
{
    static const QRegularExpression typ(QStringLiteral(" typ (\\w+)"));
    static const QRegularExpression proto(QStringLiteral(" (udp|tcp) "));
    static const QRegularExpression addr(QStringLiteral(" (udp|tcp) \\d+ (\\S+) "));
    const auto group = [&line](const QRegularExpression &re, int n) {
        const QRegularExpressionMatch m = re.match(line);
        return m.hasMatch() ? m.captured(n) : QStringLiteral("?");
    };
    return QStringLiteral("typ=%1 proto=%2 addr=%3").arg(group(typ, 1), group(proto, 1), group(addr, 2));
}

// Two passes, because a candidate pair names its candidates by id and may stand before them in the
// list. Two local host candidates and one remote srflx give "{local:host: 2, remote:srflx: 1}".
IceStatsSummary summarizeIceStats(const QList<webrtc::StatsReport> &reports)
{
    // QMap sorts its keys, so the order of first appearance is kept separately.
    QStringList keys; // in first-seen order
    QMap<QString, int> counts;
    QMap<QString, QString> typeOfId;
    for (const webrtc::StatsReport &r : reports) {
        const bool local = r.type == QStringLiteral("local-candidate");
        if (!local && r.type != QStringLiteral("remote-candidate"))
            continue;
        const QString type = r.values.value(QStringLiteral("candidateType"), QStringLiteral("?"));
        const QString key = (local ? QStringLiteral("local:") : QStringLiteral("remote:")) + type;
        if (!counts.contains(key))
            keys << key;
        ++counts[key];
        typeOfId.insert(r.id, type);
    }
    std::optional<QString> pair;
    for (const webrtc::StatsReport &r : reports) {
        if (r.type != QStringLiteral("candidate-pair"))
            continue;
        // Either mark is enough: a state of "succeeded" or selected being "true". When several
        // pairs qualify, the last one in the list is reported.
        if (r.values.value(QStringLiteral("state")) != QStringLiteral("succeeded") &&
            r.values.value(QStringLiteral("selected")) != QStringLiteral("true"))
            continue;
        pair = QStringLiteral("local=%1 remote=%2")
                   .arg(typeOfId.value(r.values.value(QStringLiteral("localCandidateId")), QStringLiteral("?")),
                        typeOfId.value(r.values.value(QStringLiteral("remoteCandidateId")), QStringLiteral("?")));
    }
    QStringList parts;
    for (const QString &key : keys)
        parts << QStringLiteral("%1: %2").arg(key).arg(counts.value(key));
    return {QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}"),
            pair.value_or(QStringLiteral("(无)"))};
}

QString transferDirectionText(TransferDirection direction)
{
    return direction == TransferDirection::Send ? QStringLiteral("send") : QStringLiteral("receive");
}

WebRtcPeerSession::WebRtcPeerSession(QString transferId, TransferDirection direction, QList<IceServerEntry> iceServers,
                                     SendSignal sendSignal, OnFatal onFatal, PeerConnectionFactory makeConnection)
    : m_transferId(std::move(transferId)), m_direction(direction), m_iceServers(std::move(iceServers)),
      m_sendSignal(std::move(sendSignal)), m_onFatal(std::move(onFatal)), m_makeConnection(std::move(makeConnection))
{}

WebRtcPeerSession::~WebRtcPeerSession()
{
    dispose();
}

// Has to come before the other steps, which return without effect while there is no connection.
// Throws when there is no factory or the factory returns nothing. The returned pointer stays owned
// by the session and is valid until dispose().
webrtc::PeerConnection *WebRtcPeerSession::open()
{
    AppLogger &log = AppLogger::instance();
    log.info(QStringLiteral("快传 ICE 配置 transferId=%1 direction=%2 servers=%3")
                 .arg(m_transferId, transferDirectionText(m_direction), serverList(m_iceServers)));
    if (!m_makeConnection)
        throw std::runtime_error(webRtcUnavailableMessage.toStdString());
    QList<webrtc::IceServer> servers;
    for (const IceServerEntry &e : m_iceServers)
        servers.append(webrtc::IceServer{e.urls, e.username, e.credential});
    m_connection = m_makeConnection(servers);
    if (!m_connection)
        throw std::runtime_error(webRtcUnavailableMessage.toStdString());
    webrtc::PeerConnection *pc = m_connection.get();
    using PC = webrtc::PeerConnection;
    QObject::connect(pc, &PC::iceGatheringStateChanged, &m_context, [this](webrtc::IceGatheringState state) {
        m_gatheringState = state;
        AppLogger::instance().info(QStringLiteral("ICE 收集状态 transferId=%1 state=%2")
                                       .arg(m_transferId, webrtc::iceGatheringStateName(state)));
        m_wakeup.notify();
    });
    QObject::connect(pc, &PC::iceConnectionStateChanged, &m_context, [this](webrtc::IceConnectionState state) {
        AppLogger::instance().info(QStringLiteral("ICE 连接状态 transferId=%1 state=%2")
                                       .arg(m_transferId, webrtc::iceConnectionStateName(state)));
    });
    QObject::connect(pc, &PC::localCandidate, &m_context,
                     [this](const webrtc::IceCandidate &c) { onLocalCandidate(c); });
    QObject::connect(pc, &PC::connectionStateChanged, &m_context,
                     [this](webrtc::PeerConnectionState state) { onConnectionState(state); });
    // A counter instead of a flag: a step notes the value before its request and waits for it to
    // grow, so an earlier success is not taken for the new one.
    QObject::connect(pc, &PC::localDescriptionSet, &m_context, [this] {
        ++m_localDescriptions;
        m_wakeup.notify();
    });
    QObject::connect(pc, &PC::remoteDescriptionSet, &m_context, [this] {
        ++m_remoteDescriptions;
        m_wakeup.notify();
    });
    QObject::connect(pc, &PC::operationFailed, &m_context, [this](const QString &message) {
        // Shared by all operations, since the signal does not say which of them failed;
        // m_lastFailure holds the latest message.
        ++m_failures;
        m_lastFailure = message;
        m_wakeup.notify();
    });
    QObject::connect(pc, &PC::statsReady, &m_context, [this](const QList<webrtc::StatsReport> &reports) {
        m_stats = reports;
        m_wakeup.notify();
    });
    return pc;
}

void WebRtcPeerSession::onLocalCandidate(const webrtc::IceCandidate &c)
{
    // An empty candidate string marks the end of gathering and describes no route, so it is not
    // sent on.
    if (m_disposed || c.candidate.isEmpty())
        return;
    std::optional<QString> mid = c.sdpMid;
    // When the library gives just the line index, the mid is looked up in the local SDP, so that
    // the other side gets both where possible. What stays unknown is sent as null.
    if (!mid && c.sdpMLineIndex && m_connection) {
        if (const auto local = m_connection->localDescription())
            mid = webrtc::sdpMidOfMLine(local->sdp, *c.sdpMLineIndex);
    }
    AppLogger::instance().info(
        QStringLiteral("ICE 候选 transferId=%1 %2").arg(m_transferId, candidateSummary(c.candidate)));
    boost::json::object payload;
    payload["candidate"] = c.candidate.toStdString();
    if (mid)
        payload["sdpMid"] = mid->toStdString();
    else
        payload["sdpMid"] = nullptr;
    if (c.sdpMLineIndex)
        payload["sdpMLineIndex"] = *c.sdpMLineIndex;
    else
        payload["sdpMLineIndex"] = nullptr;
    if (m_sendSignal)
        m_sendSignal(QStringLiteral("ice"), payload);
}

namespace {
// A free coroutine that takes the session by shared_ptr, so its frame keeps the session alive from
// the start.
QCoro::Task<> summaryOf(std::shared_ptr<WebRtcPeerSession> session, QString level)
{
    co_await session->logIceSummary(level);
}
} // namespace

void WebRtcPeerSession::onConnectionState(webrtc::PeerConnectionState state)
{
    AppLogger::instance().info(QStringLiteral("P2P 连接状态 transferId=%1 state=%2")
                                   .arg(m_transferId, webrtc::peerConnectionStateName(state)));
    if (state == webrtc::PeerConnectionState::Connected) {
        spawnDetached(&m_context, summaryOf(shared_from_this(), QStringLiteral("connected")), "ice summary");
    } else if (state == webrtc::PeerConnectionState::Failed && !m_disposed && !m_connectionFailed) {
        // Set at once, before the summary is awaited: a data channel that closes in the meantime
        // asks connectionFailed() and leaves the report to this path. It also keeps a second
        // Failed state from reporting again.
        m_connectionFailed = true;
        spawnDetached(&m_context, failConnection(), "p2p connection failed");
    }
}

QCoro::Task<> WebRtcPeerSession::failConnection()
{
    const auto self = shared_from_this();
    // Must come before m_onFatal, whose handler disposes the session and with it the connection
    // that supplies the statistics. The failure can therefore be reported up to 5 seconds late.
    co_await logIceSummary();
    if (!m_disposed && m_onFatal)
        m_onFatal(p2pConnectionFailedMessage);
}

QCoro::Task<bool> WebRtcPeerSession::createLocalDescription(webrtc::SdpType type)
{
    if (!m_connection || m_disposed)
        co_return false;
    // Noted before the request, so that a signal which fires inside createOffer() or
    // createAnswer() still counts as new.
    const int described = m_localDescriptions;
    const int failed = m_failures;
    if (type == webrtc::SdpType::Offer)
        m_connection->createOffer();
    else
        m_connection->createAnswer();
    co_await m_wakeup.until(
        -1, [this, described, failed] { return m_disposed || m_localDescriptions > described || m_failures > failed; });
    if (m_disposed)
        co_return false;
    // The wait ended without disposal and without a new description, so a failure ended it. If
    // both arrived, the description wins.
    if (m_localDescriptions == described)
        throw std::runtime_error(m_lastFailure.toStdString());
    co_return true;
}

// Returns the local description as it stands when gathering completes or the time is up.
// Candidates found later still reach the other side as "ice" signals. nullopt means there is no
// connection or no local description.
QCoro::Task<std::optional<QString>> WebRtcPeerSession::waitSdpWithCandidates()
{
    if (!m_connection)
        co_return std::nullopt;
    co_await m_wakeup.until(gatheringWaitMs,
                            [this] { return m_disposed || m_gatheringState == webrtc::IceGatheringState::Complete; });
    // dispose() may have run during the wait and taken the connection away, so the pointer is
    // tested a second time.
    if (!m_connection)
        co_return std::nullopt;
    const auto local = m_connection->localDescription();
    if (!local)
        co_return std::nullopt;
    co_return local->sdp;
}

void WebRtcPeerSession::addRemoteCandidate(const RemoteCandidateSignal &signal)
{
    if (!m_connection || m_disposed || !signal.candidate)
        return;
    // A candidate cannot be added before the remote description is in place, and signals can
    // arrive in any order. The test is on the finished description, not the requested one, so
    // candidates that come during the wait are queued as well.
    if (m_remoteDescriptionSet)
        applyCandidate(signal);
    else
        m_pendingCandidates.append(signal);
}

// The callers have made sure that there is a connection and a candidate text. A missing index is
// derived from the mid, or a missing mid from the index, using the remote SDP; with neither given,
// both stay empty.
void WebRtcPeerSession::applyCandidate(const RemoteCandidateSignal &signal)
{
    webrtc::IceCandidate c{*signal.candidate, signal.sdpMid, signal.sdpMLineIndex};
    if (!c.sdpMLineIndex && c.sdpMid)
        c.sdpMLineIndex = webrtc::sdpMLineOfMid(m_remoteSdp, *c.sdpMid);
    if (!c.sdpMid && c.sdpMLineIndex)
        c.sdpMid = webrtc::sdpMidOfMLine(m_remoteSdp, *c.sdpMLineIndex);
    m_connection->addRemoteCandidate(c);
}

QCoro::Task<> WebRtcPeerSession::applyRemoteDescription(QString sdp, QString type)
{
    // One remote description per session: a repeated call returns at once, even while the first is
    // still waiting or after it failed.
    if (!m_connection || m_disposed || m_remoteDescriptionRequested)
        co_return;
    webrtc::SdpType sdpType = webrtc::SdpType::Offer;
    if (type == QStringLiteral("answer"))
        sdpType = webrtc::SdpType::Answer;
    else if (type != QStringLiteral("offer"))
        throw std::runtime_error("unknown SDP type");
    // Set after the type was checked, so an unknown type throws without using up the single
    // attempt.
    m_remoteDescriptionRequested = true;
    m_remoteSdp = sdp;
    const int described = m_remoteDescriptions;
    const int failed = m_failures;
    m_connection->setRemoteDescription(webrtc::SessionDescription{sdpType, sdp});
    co_await m_wakeup.until(-1, [this, described, failed] {
        return m_disposed || m_remoteDescriptions > described || m_failures > failed;
    });
    if (m_disposed)
        co_return;
    if (m_remoteDescriptions == described)
        throw std::runtime_error(m_lastFailure.toStdString());
    // Set before the queue is worked off, and the queue is moved out first, so each held candidate
    // is applied once and in order of arrival, and new ones go directly to the connection.
    m_remoteDescriptionSet = true;
    const QList<RemoteCandidateSignal> pending = std::exchange(m_pendingCandidates, {});
    for (const RemoteCandidateSignal &c : pending)
        applyCandidate(c);
}

QCoro::Task<> WebRtcPeerSession::logIceSummary(QString level)
{
    if (!m_connection || m_disposed)
        co_return;
    const auto self = shared_from_this();
    AppLogger &log = AppLogger::instance();
    // Clears an earlier result, which would otherwise end the wait below at once and be logged as
    // the current state.
    m_stats.reset();
    const int failed = m_failures;
    m_connection->requestStats();
    const bool answered =
        co_await m_wakeup.until(statsWaitMs, [this, failed] { return m_disposed || m_stats || m_failures > failed; });
    // Three ways to have no statistics: the session was disposed, which is not worth a warning;
    // the request failed, which logs the failure text; or the time ran out.
    if (!m_stats) {
        if (!m_disposed)
            log.warn(QStringLiteral("快传 ICE 汇总失败"),
                     answered ? m_lastFailure : QStringLiteral("statistics did not arrive in time"));
        co_return;
    }
    const IceStatsSummary summary = summarizeIceStats(*std::exchange(m_stats, std::nullopt));
    const QString line = QStringLiteral("快传 ICE 汇总(%1) transferId=%2 候选=%3 选中候选对=%4")
                             .arg(level, m_transferId, summary.counts, summary.selectedPair);
    if (level == QStringLiteral("connected"))
        log.info(line);
    else
        log.warn(line);
}

// Can be called again, and the destructor does so: the second time there is no connection left and
// it returns early. The flag is set before the notify, so that woken steps see it and give up.
void WebRtcPeerSession::dispose()
{
    m_disposed = true;
    m_pendingCandidates.clear();
    m_wakeup.notify();
    std::unique_ptr<webrtc::PeerConnection> connection = std::move(m_connection);
    if (!connection)
        return;
    // Disconnected before close(), so the state changes caused by closing do not come back into
    // this object, which may be in its destructor.
    QObject::disconnect(connection.get(), nullptr, &m_context, nullptr);
    // An exception must not leave here, as this also runs from the destructor, where it would end
    // the program.
    try {
        connection->close();
    } catch (...) {
    }
    // Possibly inside one of its own signals: it goes on the next turn.
    connection.release()->deleteLater();
}

} // namespace orvane::transfer
