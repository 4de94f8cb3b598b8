/*
 * Checks the SDP mid helpers and the in-memory peer connection, whose two ends exchange messages
 * within the process, so no namespace or root is needed. ConnectedPair links the signals of both
 * ends and starts the offer, after which negotiation runs by itself as the event loop turns. The
 * connection tests therefore first wait until the receiving channel has arrived and the sending
 * one is open, and only then send, hold back or end the connection. Deliveries also need the event
 * loop, which the tests use to look at the state between a send and its arrival.
 */
#include "features/transfer/data/webrtc/memory_peer.h"

#include "support/run_until.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace orvane::transfer::webrtc;
using orvane::test::runFor;
using orvane::test::waitUntil;

// Checks both directions of the lookup, from the index of an m-line to its mid and back, on one
// description with awkward sections.
TEST(SdpMid, FindsTheMidOfEachMLine)
{
    // The mid before the first m-line belongs to no section, the application section has two mids
    // of which the first counts, and the video section has none. Index 0 thus gives "a" and 1
    // gives "b"; 2 gives nothing although the section exists, and 3 and -1 lie outside.
    const QString sdp = QStringLiteral("v=0\r\na=group:BUNDLE a b\r\na=mid:session\r\n"
                                       "m=audio 9 RTP/AVP 0\r\na=sendrecv\r\na=mid:a\r\n"
                                       "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\na=mid:b\r\na=mid:second\r\n"
                                       "m=video 9 RTP/AVP 96\r\n");
    struct Case {
        int index;
        std::optional<QString> mid;
    };
    for (const Case &c :
         {Case{0, "a"}, Case{1, "b"}, Case{2, std::nullopt}, Case{3, std::nullopt}, Case{-1, std::nullopt}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(sdpMidOfMLine(sdp, c.index), c.mid);
    }
    EXPECT_EQ(sdpMLineOfMid(sdp, "b"), 1);
    EXPECT_EQ(sdpMLineOfMid(sdp, "session"), std::nullopt); // a session-level line is no m-line's
    EXPECT_EQ(sdpMLineOfMid(sdp, "second"), std::nullopt);
    EXPECT_EQ(sdpMidOfMLine(QStringLiteral("v=0\nm=application 9 x\na=mid:0\n"), 0),
              QStringLiteral("0")); // bare newlines
}

// Drives both ends the way the engine will: the offerer's channel, trickled
// candidates relayed as they come, the answer made once the offer is in.
struct ConnectedPair {
    std::unique_ptr<MemoryPeerConnection> offerer;
    std::unique_ptr<MemoryPeerConnection> answerer;
    DataChannel *sending = nullptr;
    // Null until the answerer announces the channel, so waits test it before its state.
    DataChannel *receiving = nullptr;

    // The handlers are in place before createOffer, the call that sets the exchange going, and the
    // channel exists by then so that the offer can describe it.
    ConnectedPair()
    {
        std::tie(offerer, answerer) = MemoryPeerConnection::createPair();
        // One direction of the signalling. Candidates are passed on at once, with no list that
        // keeps them until the remote description is set.
        const auto relay = [](MemoryPeerConnection *from, MemoryPeerConnection *to) {
            QObject::connect(from, &PeerConnection::localCandidate, to,
                             [to](const IceCandidate &c) { to->addRemoteCandidate(c); });
            QObject::connect(from, &PeerConnection::localDescriptionSet, to,
                             [to](const SessionDescription &d) { to->setRemoteDescription(d); });
        };
        relay(offerer.get(), answerer.get());
        relay(answerer.get(), offerer.get());
        // Connected for the answerer alone, so the answer that reaches the offerer starts no
        // further round.
        QObject::connect(answerer.get(), &PeerConnection::remoteDescriptionSet, answerer.get(),
                         [this] { answerer->createAnswer(); });
        QObject::connect(answerer.get(), &PeerConnection::dataChannelArrived, answerer.get(),
                         [this](DataChannel *c) { receiving = c; });
        sending = offerer->createDataChannel(QStringLiteral("orvane-file"));
        offerer->createOffer();
    }
};

TEST(MemoryPeerConnection, NegotiatesAndCarriesMessagesInOrder)
{
    ConnectedPair pair;
    int sendingStateChanges = 0;
    // Connected only after the constructor has returned, yet one change is expected below: the
    // channel must open from the event loop and not inside createOffer, or the count would stay 0.
    QObject::connect(pair.sending, &DataChannel::stateChanged, [&] { ++sendingStateChanges; });
    ASSERT_TRUE(waitUntil([&] { return pair.receiving && pair.sending->state() == DataChannelState::Open; }, 2000));
    EXPECT_EQ(pair.receiving->label(), QStringLiteral("orvane-file"));
    EXPECT_EQ(pair.receiving->state(), DataChannelState::Open);
    EXPECT_EQ(pair.offerer->connectionState(), PeerConnectionState::Connected);
    EXPECT_EQ(pair.answerer->connectionState(), PeerConnectionState::Connected);
    EXPECT_EQ(sendingStateChanges, 1);
    // The candidate that went over carries the m-line of the data channel.
    ASSERT_EQ(pair.answerer->remoteCandidates().size(), 1);
    EXPECT_EQ(pair.answerer->remoteCandidates()[0].sdpMid, QStringLiteral("0"));
    EXPECT_EQ(pair.offerer->localDescription()->type, SdpType::Offer);
    EXPECT_TRUE(pair.offerer->localDescription()->sdp.contains(QStringLiteral("a=candidate:")));

    QStringList arrived;
    // Both kinds of message go into one list with a prefix, which makes their order relative to
    // each other visible.
    QObject::connect(pair.receiving, &DataChannel::binaryReceived,
                     [&](const QByteArray &b) { arrived << "bin:" + QString::fromLatin1(b); });
    QObject::connect(pair.receiving, &DataChannel::textReceived, [&](const QString &t) { arrived << "text:" + t; });
    QStringList echoed;
    QObject::connect(pair.sending, &DataChannel::textReceived, [&](const QString &t) { echoed << t; });
    EXPECT_TRUE(pair.sending->sendBinary("one"));
    EXPECT_TRUE(pair.sending->sendText("two"));
    EXPECT_TRUE(pair.sending->sendBinary("three"));
    EXPECT_TRUE(pair.receiving->sendText("{\"ack\":3}"));
    EXPECT_TRUE(arrived.isEmpty()); // never inside the send
    ASSERT_TRUE(waitUntil([&] { return arrived.size() == 3 && echoed.size() == 1; }, 2000));
    EXPECT_EQ(arrived, (QStringList{"bin:one", "text:two", "bin:three"}));
    EXPECT_EQ(echoed, QStringList{"{\"ack\":3}"});
}

TEST(MemoryPeerConnection, BufferedAmountBoundsSendsAndFallsBackLow)
{
    ConnectedPair pair;
    ASSERT_TRUE(waitUntil([&] { return pair.receiving && pair.sending->state() == DataChannelState::Open; }, 2000));
    // The hold and the bound are set through the concrete type. The cast is unchecked and relies
    // on the pair coming from MemoryPeerConnection::createPair.
    auto *sending = static_cast<MemoryDataChannel *>(pair.sending);
    sending->setMaxBufferedAmount(100);
    sending->setBufferedAmountLowThreshold(40);
    QSignalSpy low(sending, &DataChannel::bufferedAmountLow);
    qint64 received = 0;
    QObject::connect(pair.receiving, &DataChannel::binaryReceived, [&](const QByteArray &b) { received += b.size(); });

    // With delivery held, the buffered amount depends on the sends alone: 60 + 40 reaches the
    // bound of 100 exactly and is accepted, while one more byte would make 101 and is refused.
    sending->holdDelivery(true);
    EXPECT_TRUE(sending->sendBinary(QByteArray(60, 'a')));
    EXPECT_TRUE(sending->sendBinary(QByteArray(40, 'b')));
    EXPECT_EQ(sending->bufferedAmount(), 100);
    EXPECT_FALSE(sending->sendBinary(QByteArray(1, 'c'))); // would pass the bound
    // Turns the event loop, so that nothing arriving is due to the hold and not to a loop that
    // never ran.
    runFor(20);
    EXPECT_EQ(received, 0);

    // The 60-byte message leaves first and brings the amount to 40, which already counts as low;
    // the step from 40 to 0 starts below no new crossing and gives no second signal.
    sending->holdDelivery(false);
    ASSERT_TRUE(waitUntil([&] { return received == 100; }, 2000));
    EXPECT_EQ(sending->bufferedAmount(), 0);
    EXPECT_EQ(low.count(), 1); // once, when 100 fell to 40
    // A message as large as the whole bound fits again once the buffer is empty.
    EXPECT_TRUE(sending->sendBinary(QByteArray(100, 'd')));
}

TEST(MemoryPeerConnection, EndsOfTheConnectionCloseChannelsOnBothSides)
{
    struct Case {
        const char *name;
        std::function<void(ConnectedPair &)> end;
        // The state of the offerer's connection afterwards; it stays Connected when only a channel
        // or the remote end was closed.
        PeerConnectionState offererState;
        int lastMessagesArrived;
    };
    // Closing the channel still delivers what was sent before it, while a failed or remotely
    // closed connection drops the message under way.
    const QList<Case> cases{
        {"ICE fails", [](ConnectedPair &p) { p.offerer->failConnection(); }, PeerConnectionState::Failed, 0},
        {"the sending channel closes after what it sent", [](ConnectedPair &p) { p.sending->close(); },
         PeerConnectionState::Connected, 1},
        {"the remote connection closes", [](ConnectedPair &p) { p.answerer->close(); }, PeerConnectionState::Connected,
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An ended connection is not used again, so each case negotiates a new pair.
        ConnectedPair pair;
        ASSERT_TRUE(waitUntil([&] { return pair.receiving && pair.sending->state() == DataChannelState::Open; }, 2000));
        QList<DataChannelState> sendingStates;
        // Connected once the channel is open, so the list holds only what the ending causes: a
        // single change to Closed, with no state in between.
        QObject::connect(pair.sending, &DataChannel::stateChanged, [&](DataChannelState s) { sendingStates << s; });
        int arrived = 0;
        QObject::connect(pair.receiving, &DataChannel::binaryReceived, [&](const QByteArray &) { ++arrived; });
        // The ending follows without a turn of the event loop, so this message is still
        // undelivered when it happens.
        pair.sending->sendBinary("last");
        c.end(pair);
        EXPECT_TRUE(waitUntil([&] { return pair.sending->state() == DataChannelState::Closed; }, 2000));
        // Gives the receiving side time to close too, and lets a message that should have been
        // dropped show up in the count.
        runFor(10);
        EXPECT_EQ(pair.receiving->state(), DataChannelState::Closed);
        EXPECT_EQ(pair.offerer->connectionState(), c.offererState);
        EXPECT_EQ(arrived, c.lastMessagesArrived);
        EXPECT_EQ(sendingStates, QList<DataChannelState>{DataChannelState::Closed});
        EXPECT_FALSE(pair.sending->sendBinary("late"));
    }
}

} // namespace
