/*
 * Drives a WebRtcPeerSession through a scripted connection and a manual clock, so no network is
 * needed and the test decides when time passes. The session takes its connection from the factory
 * lambda, which also leaves a raw pointer with the test; after open() the test sets the local
 * description and emits signals through that pointer. Results are read from the signalling
 * callback, the connection's list of added candidates, or the awaited SDP. Each session is
 * disposed and its deferred deletions are delivered before the locals its lambdas reference go out
 * of scope.
 */
#include "features/transfer/data/webrtc_transfer/webrtc_peer_session.h"

#include "support/manual_clock.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

// A connection that does only what a test makes it do, as a stack may:
// candidates without a mid, a description it holds.
class ScriptedConnection final : public webrtc::PeerConnection {
public:
    webrtc::DataChannel *createDataChannel(const QString &) override { return nullptr; }
    void createOffer() override {}
    void createAnswer() override {}
    // Reports success at once, so a caller waiting for remoteDescriptionSet must already be
    // connected when it calls this.
    void setRemoteDescription(const webrtc::SessionDescription &) override { emit remoteDescriptionSet(); }
    std::optional<webrtc::SessionDescription> localDescription() const override { return local; }
    void addRemoteCandidate(const webrtc::IceCandidate &c) override { added.append(c); }
    webrtc::IceGatheringState iceGatheringState() const override { return webrtc::IceGatheringState::New; }
    webrtc::PeerConnectionState connectionState() const override { return webrtc::PeerConnectionState::New; }
    void requestStats() override {}
    void close() override {}

    // Empty until a test assigns it: createOffer and createAnswer do nothing, so no description
    // appears by itself.
    std::optional<webrtc::SessionDescription> local;
    QList<webrtc::IceCandidate> added;
};

// Two m-lines in a fixed order: index 0 has mid audio0 and index 1 has mid data1. Using index 1 in
// one direction and 0 in the other shows that the lookup doesn't simply take the first line.
const QString twoLines = QStringLiteral("v=0\r\ns=-\r\nm=audio 9 UDP/TLS/RTP/SAVPF 0\r\na=mid:audio0\r\n"
                                        "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\na=mid:data1\r\n");

// A stack that names candidates by their m-line only: the mid comes from the
// description; a remote candidate with only a mid gets its m-line's index.
TEST(WebRtcPeerSessionTest, MidsAndIndicesAreFilledFromTheDescriptions)
{
    test::ManualClock clock;
    std::vector<boost::json::object> sent;
    ScriptedConnection *connection = nullptr;
    auto session = std::make_shared<WebRtcPeerSession>(
        QStringLiteral("t-9"), TransferDirection::Send, QList<IceServerEntry>{},
        [&](const QString &kind, const boost::json::object &payload) {
            if (kind == QStringLiteral("ice"))
                sent.push_back(payload);
        },
        [](const QString &) {},
        [&](const QList<webrtc::IceServer> &) -> std::unique_ptr<webrtc::PeerConnection> {
            auto c = std::make_unique<ScriptedConnection>();
            // The pointer is taken before ownership leaves with the return value; it doesn't keep
            // the connection alive.
            connection = c.get();
            return c;
        });
    session->open();
    // Must be set before the candidate is emitted, because the missing mid is looked up in this
    // description: index 1 gives data1.
    connection->local = webrtc::SessionDescription{webrtc::SdpType::Offer, twoLines};
    emit connection->localCandidate(
        {QStringLiteral("candidate:1 1 udp 2122260223 10.1.1.1 5000 typ host"), std::nullopt, 1});
    emit connection->localCandidate({QStringLiteral(""), std::nullopt, 0}); // no candidate text: nothing
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (boost::json::object{{"candidate", "candidate:1 1 udp 2122260223 10.1.1.1 5000 typ host"},
                                            {"sdpMid", "data1"},
                                            {"sdpMLineIndex", 1}}));

    // Both candidates are handed over before the remote description and must have reached the
    // connection, in this order, once it is applied. The first has mid data1 and gains index 1;
    // the second has index 0 and gains mid audio0.
    session->addRemoteCandidate(
        {QStringLiteral("candidate:2 1 udp 1 10.2.2.2 6000 typ host"), QStringLiteral("data1"), std::nullopt});
    session->addRemoteCandidate({QStringLiteral("candidate:3 1 udp 1 10.3.3.3 6000 typ host"), std::nullopt, 0});
    test::runUntil(session->applyRemoteDescription(twoLines, QStringLiteral("answer")));
    ASSERT_EQ(connection->added.size(), 2);
    EXPECT_EQ(connection->added[0].sdpMLineIndex, 1);
    EXPECT_EQ(connection->added[1].sdpMid, QStringLiteral("audio0"));
    session->dispose();
    // Qt normally runs deleteLater deletions from an event loop; this delivers them now, while the
    // captured locals still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The local SDP goes once gathering is complete, or with what was gathered
// after 4 s.
TEST(WebRtcPeerSessionTest, TheLocalSdpWaitsForGatheringAtMostFourSeconds)
{
    for (const bool completes : {true, false}) {
        SCOPED_TRACE(completes);
        // A new clock for each pass, so the times below count from 0.
        test::ManualClock clock;
        ScriptedConnection *connection = nullptr;
        auto session = std::make_shared<WebRtcPeerSession>(
            QStringLiteral("t-9"), TransferDirection::Receive, QList<IceServerEntry>{},
            [](const QString &, const boost::json::object &) {}, [](const QString &) {},
            [&](const QList<webrtc::IceServer> &) -> std::unique_ptr<webrtc::PeerConnection> {
                auto c = std::make_unique<ScriptedConnection>();
                connection = c.get();
                return c;
            });
        session->open();
        connection->local = webrtc::SessionDescription{webrtc::SdpType::Answer, twoLines};
        // The outer optional tells whether the wait has finished, the inner one is what it
        // returned; a finished wait without an SDP therefore differs from one still pending.
        std::optional<std::optional<QString>> sdp;
        // The session is a by-value parameter, so the coroutine frame shares ownership of it while
        // suspended.
        auto wait = [](std::shared_ptr<WebRtcPeerSession> s,
                       std::optional<std::optional<QString>> *out) -> QCoro::Task<> {
            *out = co_await s->waitSdpWithCandidates();
        };
        // QCoro tasks start running when called, so the wait begins at 0 ms, before the clock
        // moves.
        auto task = wait(session, &sdp);
        clock.advance(1000);
        EXPECT_FALSE(sdp);
        if (completes) {
            emit connection->iceGatheringStateChanged(webrtc::IceGatheringState::Complete);
            ASSERT_TRUE(test::waitUntil([&] { return sdp.has_value(); }, 2000));
            // The clock still stands at 1000, so completion alone ended the wait, not the time
            // limit.
            EXPECT_EQ(clock.monotonicMs(), 1000);
        } else {
            // 1000 + 2999 = 3999 ms is still too early; the next single millisecond reaches the
            // limit of 4000.
            clock.advance(2999);
            EXPECT_FALSE(sdp);
            clock.advance(1);
            ASSERT_TRUE(test::waitUntil([&] { return sdp.has_value(); }, 2000));
        }
        EXPECT_EQ(*sdp, twoLines);
        test::runUntil(std::move(task));
        session->dispose();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace orvane::transfer
