/*
 * Drives the exchange of offer, answer and ICE candidates between two joined engines, and checks
 * the text summaries written about ICE. The engine tests lose, delay or forge signals: a pass
 * filter on one end drops what it sends, and handleRemoteSignal feeds an engine a payload
 * directly. Reports are recorded before the filter is asked, so a dropped signal still counts as
 * sent. The clock is manual, so offers are resent only as a test advances it, directly or through
 * settle. The last two tests need no engine and call the summary functions on prepared input.
 */
#include "engine_pair.h"

#include "features/transfer/data/webrtc_transfer/webrtc_peer_session.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace orvane::transfer::enginetest {
namespace {

using S = TransferStatus;

class WebRtcNegotiationTest : public test::TempHomeTest {
protected:
    // Turns the loop without moving the clock, so no resend falls due while a test waits here.
    static bool loopUntil(const std::function<bool()> &pred) { return test::waitUntil(pred, 20000); }
    // False until each side's latest status is a terminal one; a side that has reported nothing
    // has not ended.
    bool bothEnded(const EnginePair &pair) const
    {
        return pair.sender.reports.ended() && pair.receiver.reports.ended();
    }

    test::ManualClock clock;
};

// The first answer is lost on its way: the sender's resent offer gets the
// answer made for the first, not a new one, and the transfer goes on.
TEST_F(WebRtcNegotiationTest, ARepeatedOfferGetsTheCachedAnswer)
{
    EnginePair pair(patternBytes(64 * 1024), home.path());
    int answers = 0;
    // The counter moves only for answers, because the first half of the condition lets other kinds
    // through at once. Answer 1 gives 1 > 1 and is dropped; answer 2 gives 2 > 1 and passes.
    pair.receiver.pass = [&](const QString &kind, const boost::json::object &) {
        return kind != QStringLiteral("answer") || ++answers > 1;
    };
    pair.start();
    // Counts the dropped answer as well, since it is recorded before the filter runs.
    ASSERT_TRUE(loopUntil([&] { return pair.receiver.reports.countOf(QStringLiteral("answer")) == 1; }));
    test::runFor(50);
    // The clock has not moved, so real time spent in the loop must not cause a resend.
    EXPECT_EQ(pair.sender.reports.countOf(QStringLiteral("offer")), 1);

    // Exactly one interval makes the second offer due. settle then moves the clock in 10 ms steps,
    // and the transfer has to end before a third offer.
    clock.advance(offerResendIntervalMs);
    ASSERT_TRUE(pair.settle([&] { return bothEnded(pair); }, clock));

    EXPECT_EQ(pair.sender.reports.countOf(QStringLiteral("offer")), 2);
    std::vector<boost::json::object> sent;
    for (const auto &[kind, payload] : pair.receiver.reports.signalsOut)
        if (kind == QStringLiteral("answer"))
            sent.push_back(payload);
    ASSERT_EQ(sent.size(), 2u);
    // Whole payloads are compared, so any difference between the two answers fails.
    EXPECT_EQ(sent[0], sent[1]);
    EXPECT_EQ(str(sent[0], "type"), QStringLiteral("answer"));
    EXPECT_EQ(pair.receiver.reports.last(), S::Completed);
}

// Candidates that come before the answer wait for it and are then applied
// in the order they came; one naming only its mid gets the index of that
// m-line.
TEST_F(WebRtcNegotiationTest, EarlyCandidatesApplyAfterTheRemoteDescriptionInOrder)
{
    EnginePair pair(patternBytes(1024), home.path());
    std::optional<boost::json::object> answer;
    // Keeps the answer for the test to deliver by hand and lets the receiver's own candidates
    // through to the sender.
    pair.receiver.pass = [&](const QString &kind, const boost::json::object &payload) {
        if (kind != QStringLiteral("answer"))
            return true;
        answer = payload;
        return false;
    };
    pair.start();
    ASSERT_TRUE(loopUntil([&] { return answer.has_value(); }));
    // Leaves time for the receiver's own candidate to arrive, so that it is queued ahead of the
    // two added below.
    test::runFor(50);
    // A nullptr argument becomes JSON null, which stands for a field the peer left empty.
    const auto ice = [](const char *candidate, boost::json::value mid, boost::json::value index) {
        return boost::json::object{{"candidate", candidate}, {"sdpMid", mid}, {"sdpMLineIndex", index}};
    };
    pair.sender.engine->handleRemoteSignal(
        QStringLiteral("ice"), ice("candidate:7 1 udp 1686052607 203.0.113.7 50000 typ srflx", "0", nullptr));
    // The reverse of the one before: it has an index but no mid, and must come out with mid "0".
    pair.sender.engine->handleRemoteSignal(QStringLiteral("ice"),
                                           ice("candidate:8 1 udp 41885439 198.51.100.8 3478 typ relay", nullptr, 0));
    // A null candidate is well formed but names no address, so it must add nothing to the list.
    pair.sender.engine->handleRemoteSignal(QStringLiteral("ice"), boost::json::object{{"candidate", nullptr}});
    test::runFor(50);
    // No candidate may reach the connection before the remote description is set.
    ASSERT_TRUE(pair.sender.connection->remoteCandidates().isEmpty());

    pair.sender.engine->handleRemoteSignal(QStringLiteral("answer"), *answer);
    ASSERT_TRUE(pair.settle([&] { return bothEnded(pair); }, clock));

    const QList<webrtc::IceCandidate> applied =
        pair.sender.connection ? pair.sender.connection->remoteCandidates() : QList<webrtc::IceCandidate>{};
    // One from the receiver and two from the test; the null one is not among them.
    ASSERT_EQ(applied.size(), 3);
    EXPECT_TRUE(applied[0].candidate.contains(QStringLiteral("10.0.0.2"))); // the receiver's own, first
    EXPECT_EQ(applied[1],
              (webrtc::IceCandidate{QStringLiteral("candidate:7 1 udp 1686052607 203.0.113.7 50000 typ srflx"),
                                    QStringLiteral("0"), 0}));
    EXPECT_EQ(applied[2],
              (webrtc::IceCandidate{QStringLiteral("candidate:8 1 udp 41885439 198.51.100.8 3478 typ relay"),
                                    QStringLiteral("0"), 0}));
    EXPECT_EQ(pair.receiver.reports.last(), S::Completed);
}

// Once the answer is in, another (here one no connection would take) is
// ignored: the transfer completes.
TEST_F(WebRtcNegotiationTest, ASecondAnswerIsIgnored)
{
    EnginePair pair(patternBytes(512 * 1024), home.path());
    // Transferring comes after the first answer was taken, so this one is sure to be the second.
    // Its fields are strings, as they should be, so a failure could only come from trying to use
    // the text.
    pair.sender.onStatus = [&](S s) {
        if (s == S::Transferring)
            pair.sender.engine->handleRemoteSignal(QStringLiteral("answer"),
                                                   boost::json::object{{"sdp", "not sdp"}, {"type", "answer"}});
    };
    pair.start();
    ASSERT_TRUE(pair.settle([&] { return bothEnded(pair); }, clock));
    EXPECT_EQ(pair.sender.reports.last(), S::Completed);
    EXPECT_EQ(pair.receiver.reports.last(), S::Completed);
}

TEST_F(WebRtcNegotiationTest, AnUnansweredOfferGoesFifteenTimesFiveSecondsApart)
{
    // Made before the pair so that it also catches what the engines log as they start.
    test::LogCapture log;
    EnginePair pair(patternBytes(1024), home.path());
    // The receiver never sees an offer, so no answer can stop the resending.
    pair.sender.pass = [](const QString &kind, const boost::json::object &) { return kind != QStringLiteral("offer"); };
    pair.start();
    ASSERT_TRUE(loopUntil([&] { return pair.sender.reports.countOf(QStringLiteral("offer")) == 1; }));
    // Fourteen intervals bring the count to fifteen offers; the other six show that no more
    // follow. One interval at a time gives each offer its own clock reading.
    for (int i = 0; i < 20; ++i)
        clock.advance(offerResendIntervalMs);

    std::vector<qint64> times;
    // Signals and their times are stored together, so one index serves both lists. Candidates sent
    // in between are skipped.
    for (size_t i = 0; i < pair.sender.reports.signalsOut.size(); ++i)
        if (pair.sender.reports.signalsOut[i].first == QStringLiteral("offer"))
            times.push_back(pair.sender.reports.signalTimesMs[i]);
    ASSERT_EQ(times.size(), size_t(maxOfferSends));
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_EQ(times[i] - times[i - 1], offerResendIntervalMs);
    // The first offer is not a resend, so resend 14 is offer 15, and a resend 15 would be one too
    // many.
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("快传 offer 重发第 1 次 transferId=t-1")));
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("快传 offer 重发第 14 次 transferId=t-1")));
    EXPECT_FALSE(log.has(QtInfoMsg, QStringLiteral("快传 offer 重发第 15 次")));
    // 20 intervals of 5 s are 100 s on the clock, and running out of offers has not ended the
    // transfer by then.
    EXPECT_FALSE(pair.sender.reports.ended()); // it keeps waiting
}

// Values of the wrong JSON type end the transfer, whichever signal holds them.
TEST_F(WebRtcNegotiationTest, AWronglyTypedPayloadFailsTheNegotiation)
{
    struct Case {
        const char *kind;
        const char *payload;
        bool fails;
    };
    // An index must be a whole number from 0 to 2147483647, the largest 32-bit int: one more
    // fails, while 0.0 is accepted because its value is whole. A null mid is allowed but a numeric
    // one is not. An answer without sdp is ignored, and a signal of unknown kind is not examined,
    // so the number in "bye" does no harm. The strings are raw, so \r\n reaches the JSON parser as
    // escapes.
    const Case cases[] = {
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMLineIndex":"0"})", true},
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMLineIndex":1.5})", true},
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMLineIndex":-1})", true},
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMLineIndex":2147483648})", true},
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMLineIndex":1e300})", true},
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMid":0})", true},
        {"ice", R"({"candidate":5})", true},
        {"answer", R"({"sdp":5,"type":"answer"})", true},
        {"answer", R"({"sdp":"v=0\r\n","type":true})", true},
        // Well typed: taken or ignored, never a failure.
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMLineIndex":2147483647})", false},
        {"ice", R"({"candidate":"candidate:1 1 udp 1 10.9.9.9 9 typ host","sdpMLineIndex":0.0,"sdpMid":null})", false},
        {"answer", R"({"type":"answer"})", false},
        {"bye", R"({"sdp":5})", false},
    };
    // A failure ends the transfer, so each case needs a new pair, and a new log keeps an earlier
    // warning from matching.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.payload);
        test::LogCapture log;
        EnginePair pair(patternBytes(1024), home.path());
        // Nothing from the receiver arrives, so the payload under test is the only signal the
        // sender handles.
        pair.receiver.pass = [](const QString &, const boost::json::object &) { return false; };
        pair.start();
        ASSERT_TRUE(loopUntil([&] { return pair.sender.reports.countOf(QStringLiteral("offer")) == 1; }));
        pair.sender.engine->handleRemoteSignal(QString::fromLatin1(c.kind), boost::json::parse(c.payload).as_object());
        test::runFor(30);
        if (c.fails) {
            EXPECT_EQ(pair.sender.reports.last(), S::Failed);
            EXPECT_EQ(pair.sender.reports.error, negotiationFailedMessage);
            EXPECT_TRUE(
                log.has(QtWarningMsg,
                        QStringLiteral("处理快传信令失败 kind=%1 transferId=t-1").arg(QString::fromLatin1(c.kind))));
        } else {
            // Without a usable answer the sender can only go on waiting.
            EXPECT_FALSE(pair.sender.reports.ended());
        }
    }
}

TEST_F(WebRtcNegotiationTest, AFailedConnectionFailsWithTheTurnHintAfterTheIceSummary)
{
    test::LogCapture log;
    EnginePair pair(patternBytes(1024), home.path());
    // With the answer withheld the connection cannot be established, so the failure comes during
    // setup.
    pair.receiver.pass = [](const QString &kind, const boost::json::object &) {
        return kind != QStringLiteral("answer");
    };
    pair.start();
    ASSERT_TRUE(loopUntil([&] { return pair.receiver.reports.countOf(QStringLiteral("answer")) == 1; }));
    test::runFor(50);
    // Only the sender's end is made to fail, yet both engines must report it, as the two
    // connections are one pair.
    pair.sender.connection->failConnection();
    ASSERT_TRUE(loopUntil([&] { return bothEnded(pair); }));

    for (const EngineEnd *end : {&pair.sender, &pair.receiver}) {
        EXPECT_EQ(end->reports.last(), S::Failed);
        EXPECT_EQ(end->reports.error, QStringLiteral("P2P 连接建立失败（请检查 TURN 服务配置）"));
    }
    const auto summary = log.find(QStringLiteral("快传 ICE 汇总(failed) transferId=t-1 "));
    // Stops the test before the empty result would be dereferenced.
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->type, QtWarningMsg);
    // No candidate pair was in use when the connection failed, so the summary ends with the text
    // for none.
    EXPECT_TRUE(summary->text.endsWith(QStringLiteral("选中候选对=(无)"))) << summary->text.toStdString();
}

TEST_F(WebRtcNegotiationTest, AFactoryThatCannotMakeAConnectionFailsTheStartWithItsText)
{
    // Only the id and the status callback are set: the start has to stop at the factory, before
    // there is a signal to send.
    TransferEngineParams params;
    params.transferId = QStringLiteral("t-1");
    std::vector<S> statuses;
    params.onStatus = [&](S s, std::optional<QString>, std::optional<QString>) { statuses.push_back(s); };
    auto engine =
        createWebRtcFileEngine(params, [](const QList<webrtc::IceServer> &) -> std::unique_ptr<webrtc::PeerConnection> {
            throw std::runtime_error("no WebRTC on this machine");
        });
    // The exception thrown in the factory must come out of the awaited start with its type and
    // text unchanged.
    try {
        test::runUntil(engine->startAsSender());
        ADD_FAILURE() << "the start went through";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "no WebRTC on this machine");
    }
    // Connecting is reported before the factory is called. No Failed follows, because the caller
    // learns of the failure from the exception.
    EXPECT_EQ(statuses, std::vector<S>{S::Connecting});
    // Releasing an engine whose start failed must still finish.
    test::runUntil(engine->dispose());
}

// The ICE configuration line names the servers by their URLs only.
TEST_F(WebRtcNegotiationTest, TheIceConfigurationIsLoggedWithoutCredentials)
{
    test::LogCapture log;
    EnginePair pair(patternBytes(1024), home.path());
    // The second server has two URLs and a user name with a password, so both the joining of URLs
    // and the absence of credentials can be checked.
    pair.senderParams.iceServers.iceServers = {
        {{QStringLiteral("stun:stun.example.org:3478")}, std::nullopt, std::nullopt},
        {{QStringLiteral("turn:turn.example.org:3478?transport=udp"), QStringLiteral("turns:turn.example.org:5349")},
         QStringLiteral("user-7"),
         QStringLiteral("s3cret-pass")}};
    pair.start();
    // Servers are separated by " | " and the URLs of one server by a comma. The lines must be
    // there as soon as start returns.
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("快传 ICE 配置 transferId=t-1 direction=send servers="
                                                  "stun:stun.example.org:3478 | turn:turn.example.org:3478?transport="
                                                  "udp,turns:turn.example.org:5349")));
    // The receiver's parameters were copied before the servers were added, so its list is empty.
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("快传 ICE 配置 transferId=t-1 direction=receive servers=(空)")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("s3cret-pass")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("user-7")));
}

TEST(WebRtcIceSummaryTest, StatisticsReportsSummarise)
{
    using R = webrtc::StatsReport;
    // Without a candidate type the key is left out altogether, which is not the same as an empty
    // value.
    const auto cand = [](const char *type, const char *id, std::optional<const char *> candidateType) {
        R r{QString::fromLatin1(type), QString::fromLatin1(id), {}};
        if (candidateType)
            r.values.insert(QStringLiteral("candidateType"), QString::fromLatin1(*candidateType));
        return r;
    };
    // Adds the two candidate ids to a copy of the given values, so the shared state maps below
    // stay unchanged.
    const auto pairOf = [](const char *local, const char *remote, QMap<QString, QString> values) {
        values.insert(QStringLiteral("localCandidateId"), QString::fromLatin1(local));
        values.insert(QStringLiteral("remoteCandidateId"), QString::fromLatin1(remote));
        return R{QStringLiteral("candidate-pair"), QStringLiteral("P"), values};
    };
    const QMap<QString, QString> succeeded{{QStringLiteral("state"), QStringLiteral("succeeded")}};
    // Qualifies by its flag alone, as its state is not "succeeded"; the waiting pair has neither
    // and must not be chosen.
    const QMap<QString, QString> selected{{QStringLiteral("state"), QStringLiteral("in-progress")},
                                          {QStringLiteral("selected"), QStringLiteral("true")}};
    const QMap<QString, QString> waiting{{QStringLiteral("state"), QStringLiteral("waiting")}};
    struct Case {
        QList<R> reports;
        QString counts;
        QString pair;
    };
    // Counts appear in the order in which a kind is first met: in the third case local:relay comes
    // after remote:relay because its report does. In the last case a candidate without a type and
    // an id that matches no report both give "?", and the transport report is not counted.
    const std::vector<Case> cases = {
        {{}, QStringLiteral("{}"), QStringLiteral("(无)")},
        {{cand("local-candidate", "L1", "host"), cand("local-candidate", "L2", "srflx"),
          cand("local-candidate", "L3", "host"), cand("remote-candidate", "R1", "relay"), pairOf("L1", "R1", waiting)},
         QStringLiteral("{local:host: 2, local:srflx: 1, remote:relay: 1}"),
         QStringLiteral("(无)")},
        {{cand("local-candidate", "L1", "host"), cand("remote-candidate", "R1", "relay"),
          cand("local-candidate", "L2", "relay"), pairOf("L1", "R1", succeeded), pairOf("L2", "R1", selected)},
         QStringLiteral("{local:host: 1, remote:relay: 1, local:relay: 1}"),
         QStringLiteral("local=relay remote=relay")}, // the last qualifying pair
        {{cand("local-candidate", "L1", std::nullopt), pairOf("L1", "gone", succeeded),
          R{QStringLiteral("transport"), QStringLiteral("T"), {}}},
         QStringLiteral("{local:?: 1}"),
         QStringLiteral("local=? remote=?")},
    };
    for (const Case &c : cases) {
        const IceStatsSummary s = summarizeIceStats(c.reports);
        EXPECT_EQ(s.counts, c.counts);
        EXPECT_EQ(s.selectedPair, c.pair);
    }
}

TEST(WebRtcIceSummaryTest, CandidateLinesSummarise)
{
    // The protocol is matched in lower case, and the address is found only along with it: "TCP"
    // loses both, while the type is still read. The third line has an IPv6 address and must not
    // yield the raddr value instead. A line without typ keeps its other fields, and an empty one
    // gives three question marks.
    const std::pair<const char *, const char *> cases[] = {
        {"candidate:1 1 udp 2122260223 192.168.1.5 50123 typ host", "typ=host proto=udp addr=192.168.1.5"},
        {"candidate:2 1 TCP 1 10.0.0.1 9 typ host tcptype active", "typ=host proto=? addr=?"},
        {"candidate:3 1 tcp 1518280447 fd00::5 9 typ srflx raddr 0.0.0.0", "typ=srflx proto=tcp addr=fd00::5"},
        {"candidate:4 1 udp 41885439 198.51.100.8 3478", "typ=? proto=udp addr=198.51.100.8"},
        {"", "typ=? proto=? addr=?"},
    };
    for (const auto &[line, summary] : cases)
        EXPECT_EQ(candidateSummary(QString::fromLatin1(line)), QString::fromLatin1(summary)) << line;
}

} // namespace
} // namespace orvane::transfer::enginetest
