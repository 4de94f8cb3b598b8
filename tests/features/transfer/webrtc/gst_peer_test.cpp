// Two webrtcbin connections in this process, inside a network namespace of
// their own with a veth pair (as root; skipped otherwise).

#include "features/transfer/data/webrtc/gst/gst_peer_connection.h"
#include "features/transfer/webrtc/network_namespaces.h"
#include "support/run_until.h"

#include <QStandardPaths>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

using namespace orvane::transfer::webrtc;
using orvane::test::EnteredNamespace;
using orvane::test::NamespacePair;
using orvane::test::runFor;
using orvane::test::waitUntil;

// Checks the GStreamer peer connection end to end: negotiation, message order, send bounds,
// closing, error reports, TURN lists and late callbacks. The fixture prepares one namespace for
// the whole suite and notes in skipReason why it could not; the tests then build their own peers,
// mostly as a GstPair, which wires two connections to each other and starts the offer in its
// constructor. Progress comes through the event loop after that, so a test waits with open or
// waitUntil before it touches the receiving channel, which is null until the answerer announces
// it. The fixture's state is static and lasts until TearDownTestSuite.
class GstPeerInNamespace : public testing::Test {
protected:
    // A failed step sets skipReason and leaves the later pointers null, so a machine that cannot
    // run these tests skips them instead of failing. The root check comes first because making a
    // namespace needs it.
    static void SetUpTestSuite()
    {
        if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()) {
            skipReason =
                new std::string("needs root and iproute2: the connections gather in a network namespace of their own");
            return;
        }
        space = new NamespacePair(true);
        if (!space->error.isEmpty()) {
            skipReason = new std::string(space->error.toStdString());
            return;
        }
        // Entered for the rest of this process: GStreamer's threads, started
        // later, stay in the namespace of the thread that starts them.
        entered = new EnteredNamespace(space->names[0]);
        // The elements are looked up only after the thread has moved, which keeps the first use of
        // GStreamer here behind the entry.
        if (!entered->entered)
            skipReason = new std::string("could not enter the namespace");
        else if (const QStringList missing = missingGstWebRtcElements(); !missing.isEmpty())
            skipReason = new std::string("GStreamer elements missing: " + missing.join(u", ").toStdString());
    }
    static void TearDownTestSuite()
    {
        // The thread returns to its home namespace before the pair is deleted, because that delete
        // runs ip as a child, which would otherwise start inside the namespace it removes. After
        // an early return some of these are null, and deleting null does nothing.
        delete entered;
        delete space;
        delete skipReason;
        // Cleared so that a repeated run of the suite in the same process starts from null and
        // SetUp never reads a freed reason.
        entered = nullptr;
        space = nullptr;
        skipReason = nullptr;
    }
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the tests need no check of their
        // own.
        if (skipReason)
            GTEST_SKIP() << *skipReason;
    }

    static NamespacePair *space;
    static EnteredNamespace *entered;
    // Null means that the tests may run; otherwise it holds the text shown with each skip.
    static std::string *skipReason;
};
NamespacePair *GstPeerInNamespace::space = nullptr;
EnteredNamespace *GstPeerInNamespace::entered = nullptr;
std::string *GstPeerInNamespace::skipReason = nullptr;

// Signalling relayed as the engine will: descriptions and trickled
// candidates, candidates held until the remote description is in.
struct GstPair {
    // With no ICE servers given, host candidates are the only kind the tests expect.
    std::unique_ptr<PeerConnection> offerer = createGstPeerConnection({});
    std::unique_ptr<PeerConnection> answerer = createGstPeerConnection({});
    DataChannel *sending = nullptr;
    // Set by the answerer's dataChannelArrived; the pair never deletes either channel.
    DataChannel *receiving = nullptr;
    // What the offerer gathered, kept for comparison with its offer and its statistics.
    QList<IceCandidate> offererCandidates;
    QStringList failures;

    // Everything is connected before createOffer, so no description or candidate is emitted
    // unheard. The channel is created before the offer so that the offer has an application m-line
    // to negotiate.
    GstPair()
    {
        relay(offerer.get(), answerer.get(), true);
        relay(answerer.get(), offerer.get(), false);
        QObject::connect(answerer.get(), &PeerConnection::dataChannelArrived, answerer.get(),
                         [this](DataChannel *c) { receiving = c; });
        QObject::connect(offerer.get(), &PeerConnection::localCandidate, offerer.get(),
                         [this](const IceCandidate &c) { offererCandidates.append(c); });
        sending = offerer->createDataChannel(QStringLiteral("orvane-file"));
        offerer->createOffer();
    }
    // Generous: ICE checks and the DTLS handshake run slowly on a loaded machine.
    bool open(int timeoutMs = 45000)
    {
        // The two ends open at different moments, so both are asked, and receiving is tested for
        // null first. False means the time ran out; failures may then hold the reason.
        return waitUntil(
            [&] {
                return receiving && receiving->state() == DataChannelState::Open &&
                       sending->state() == DataChannelState::Open;
            },
            timeoutMs);
    }

private:
    // Wires one direction, so the constructor calls it twice. The connections use the target as
    // context, so they end with it and a destroyed peer is not called by the one that remains.
    void relay(PeerConnection *from, PeerConnection *to, bool fromOfferer)
    {
        // Shared by two of the handlers below and kept alive by them after this call returns; each
        // direction has its own list and flag.
        auto held = std::make_shared<QList<IceCandidate>>();
        auto remoteSet = std::make_shared<bool>(false);
        QObject::connect(from, &PeerConnection::localCandidate, to, [to, held, remoteSet](const IceCandidate &c) {
            if (*remoteSet)
                to->addRemoteCandidate(c);
            else
                held->append(c);
        });
        QObject::connect(from, &PeerConnection::localDescriptionSet, to,
                         [to](const SessionDescription &d) { to->setRemoteDescription(d); });
        QObject::connect(to, &PeerConnection::remoteDescriptionSet, to, [to, held, remoteSet, fromOfferer] {
            *remoteSet = true;
            // The flag is set before the list is emptied, so a candidate that arrives from now on
            // goes straight over. The exchange leaves the list empty, so none is added twice if
            // the signal comes again.
            for (const IceCandidate &c : std::exchange(*held, {}))
                to->addRemoteCandidate(c);
            // Only the offer calls for an answer. When the answer reaches the offerer, fromOfferer
            // is false and the exchange ends there.
            if (fromOfferer)
                to->createAnswer();
        });
        QObject::connect(from, &PeerConnection::operationFailed, from, [this](const QString &m) { failures << m; });
    }
};

TEST_F(GstPeerInNamespace, ConnectsAndCarriesMessagesBothWaysInOrder)
{
    GstPair pair;
    ASSERT_TRUE(pair.open()) << pair.failures.join(u"; ").toStdString();
    EXPECT_TRUE(pair.failures.isEmpty());
    EXPECT_EQ(pair.receiving->label(), QStringLiteral("orvane-file"));

    // Every local candidate names the data channel's m-line by its a=mid.
    const QString offer = pair.offerer->localDescription()->sdp;
    ASSERT_FALSE(pair.offererCandidates.isEmpty());
    for (const IceCandidate &c : pair.offererCandidates) {
        EXPECT_EQ(c.sdpMLineIndex, 0);
        EXPECT_EQ(c.sdpMid, sdpMidOfMLine(offer, 0));
        // The comparison above would also hold if both sides were empty optionals, so a real value
        // is asked for here.
        EXPECT_TRUE(c.sdpMid && !c.sdpMid->isEmpty());
    }

    QList<QByteArray> arrived;
    QObject::connect(pair.receiving, &DataChannel::binaryReceived, [&](const QByteArray &b) { arrived << b; });
    // Text goes into the same list as binary, marked by a prefix, so that one comparison covers
    // the order across both kinds.
    QObject::connect(pair.receiving, &DataChannel::textReceived,
                     [&](const QString &t) { arrived << "text:" + t.toUtf8(); });
    QStringList back;
    QObject::connect(pair.sending, &DataChannel::textReceived, [&](const QString &t) { back << t; });
    QList<QByteArray> sent;
    for (int i = 0; i < 40; ++i) {
        // The appended number keeps every message distinct: messages 0 and 26 are both filled with
        // 'a' but end in "0" and "26", so a swap would show.
        sent << QByteArray(32768, char('a' + i % 26)) + QByteArray::number(i);
        ASSERT_TRUE(pair.sending->sendBinary(sent.last()));
    }
    sent << "text:{\"eof\":true}";
    ASSERT_TRUE(pair.sending->sendText(QStringLiteral("{\"eof\":true}")));
    ASSERT_TRUE(pair.receiving->sendText(QStringLiteral("{\"ack\":1310720,\"done\":true}")));
    ASSERT_TRUE(waitUntil([&] { return arrived.size() == sent.size() && back.size() == 1; }, 10000));
    // Compared inside EXPECT_TRUE, so a mismatch does not print more than a mebibyte of payload.
    EXPECT_TRUE(arrived == sent);
    EXPECT_EQ(back, QStringList{"{\"ack\":1310720,\"done\":true}"});

    QList<StatsReport> reports;
    QObject::connect(pair.offerer.get(), &PeerConnection::statsReady,
                     [&](const QList<StatsReport> &r) { reports = r; });
    pair.offerer->requestStats();
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }, 5000));
    // webrtcbin 1.22 reports no candidates for a connection without media:
    // they come from the lines the connection gathered and was given.
    const auto connection =
        std::find_if(reports.begin(), reports.end(), [](const StatsReport &r) { return r.type == u"peer-connection"; });
    // Stops the test before the end iterator would be dereferenced.
    ASSERT_NE(connection, reports.end());
    EXPECT_FALSE(connection->id.isEmpty());
    for (const char *key : {"dataChannelsOpened", "dataChannelsRequested", "timestamp"}) // keyed in lowerCamelCase
        EXPECT_TRUE(connection->values.contains(QLatin1String(key))) << key;
    int locals = 0;
    int remotes = 0;
    for (const StatsReport &r : reports) {
        if (r.type == u"local-candidate" || r.type == u"remote-candidate") {
            (r.type == u"local-candidate" ? locals : remotes)++;
            EXPECT_EQ(r.values.value(QStringLiteral("candidateType")), QStringLiteral("host")) << r.id.toStdString();
        }
    }
    // The list grew by one with each localCandidate signal, so a candidate missing from the report
    // or listed twice breaks the equality.
    EXPECT_EQ(locals, pair.offererCandidates.size());
    EXPECT_GT(remotes, 0);
}

TEST_F(GstPeerInNamespace, BoundsSendsByTheBufferedAmount)
{
    GstPair pair;
    ASSERT_TRUE(pair.open()) << pair.failures.join(u"; ").toStdString();
    pair.sending->setBufferedAmountLowThreshold(1024 * 1024);
    int lows = 0;
    QObject::connect(pair.sending, &DataChannel::bufferedAmountLow, [&] { ++lows; });
    qint64 received = 0;
    QObject::connect(pair.receiving, &DataChannel::binaryReceived, [&](const QByteArray &b) { received += b.size(); });

    // 24 MiB offered without a turn of the event loop: what the channel holds
    // rises and stays within its bound (GStreamer drains it meanwhile).
    const QByteArray chunk(32768, 'x');
    qint64 accepted = 0;
    qint64 peak = 0;
    for (int i = 0; i < 768; ++i) {
        // A refused chunk is not tried again, so the receiver is later measured against accepted
        // and not against the full 768 * 32768 = 25165824 bytes.
        if (pair.sending->sendBinary(chunk))
            accepted += chunk.size();
        peak = std::max(peak, pair.sending->bufferedAmount());
    }
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, pair.sending->maxBufferedAmount());

    ASSERT_TRUE(waitUntil([&] { return received == accepted; }, 30000));
    // Waited for on its own, since the last byte may arrive before the sender signals that its
    // buffer ran low.
    ASSERT_TRUE(waitUntil([&] { return lows > 0; }, 2000));
    EXPECT_EQ(pair.sending->bufferedAmount(), 0);
    EXPECT_TRUE(pair.sending->sendBinary(chunk));
}

TEST_F(GstPeerInNamespace, ClosingOneEndClosesTheOther)
{
    GstPair pair;
    ASSERT_TRUE(pair.open()) << pair.failures.join(u"; ").toStdString();
    // The receiving end closes, so the sender can learn of it only through the connection.
    pair.receiving->close();
    EXPECT_TRUE(waitUntil([&] { return pair.sending->state() == DataChannelState::Closed; }, 10000));
    EXPECT_FALSE(pair.sending->sendBinary("late"));
}

TEST_F(GstPeerInNamespace, ReportsDescriptionsItCannotTake)
{
    auto peer = createGstPeerConnection({});
    QStringList failures;
    QObject::connect(peer.get(), &PeerConnection::operationFailed, [&](const QString &m) { failures << m; });
    peer->setRemoteDescription({SdpType::Offer, QStringLiteral("not sdp at all")});
    // Each step waits for an exact count before the next begins, so every failure is tied to the
    // call that caused it.
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 1; }, 5000));
    peer->setRemoteDescription(
        {SdpType::Answer, QStringLiteral("v=0\r\no=- 1 0 IN IP4 0.0.0.0\r\ns=-\r\nt=0 0\r\n"
                                         "m=application 9 UDP/DTLS/SCTP webrtc-datachannel\r\n"
                                         "c=IN IP4 0.0.0.0\r\na=mid:0\r\n")}); // an answer to no offer
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 2; }, 5000));
    peer->createAnswer(); // nothing to answer
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 3; }, 5000));
    for (const QString &f : failures)
        EXPECT_FALSE(f.isEmpty());
}

TEST_F(GstPeerInNamespace, TakesTheTurnServersOfTheIceList)
{
    // The URLs vary in port, transport, scheme and bracketed IPv6 host. User and password contain
    // characters that have a meaning in a URI, such as ':', '@', '/', '%' and '#', which would
    // split a server URI wrongly if they went in unescaped.
    const QList<IceServer> servers{
        {{"stun:10.231.61.9:3478", "turn:10.231.61.9:3478?transport=udp", "turn:10.231.61.9?transport=tcp",
          "turns:relay.example:5349", "turn:[fd00::9]:3478"},
         QStringLiteral("1735689600:u@x"),
         QStringLiteral("p/a:s s%+?#")},
    };
    auto peer = createGstPeerConnection(servers);
    QStringList failures;
    QObject::connect(peer.get(), &PeerConnection::operationFailed, [&](const QString &m) { failures << m; });
    // Leaves time for a failure that is reported late, since the test passes on silence.
    runFor(200);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u"; ").toStdString();
}

// GStreamer's callbacks for a connection that is gone are dropped: nothing
// reaches freed memory (the sanitizers watch) and nothing is emitted after close.
TEST_F(GstPeerInNamespace, DropsCallbacksOfClosedConnections)
{
    // In each round the answerer outlives the offerer by 200 ms, so what is left of the exchange
    // meets a peer that is gone.
    for (int round = 0; round < 3; ++round) {
        auto pair = std::make_unique<GstPair>();
        pair->offerer.reset(); // offer and gathering still under way
        runFor(200);
    }
    GstPair pair;
    ASSERT_TRUE(pair.open()) << pair.failures.join(u"; ").toStdString();
    int afterClose = 0;
    QObject::connect(pair.answerer.get(), &PeerConnection::connectionStateChanged, [&] { ++afterClose; });
    QObject::connect(pair.receiving, &DataChannel::binaryReceived, [&] { ++afterClose; });
    // Results are ignored because the bound may refuse some of these. The event loop does not turn
    // between the sends and close, so a message handed over after close would be counted.
    for (int i = 0; i < 200; ++i)
        pair.sending->sendBinary(QByteArray(32768, 'y'));
    pair.answerer->close();
    runFor(500);
    EXPECT_EQ(afterClose, 0);
    pair.answerer.reset();
    pair.offerer.reset(); // while its channel still holds data
    runFor(200);
}

} // namespace
