// The realtime service against a second, independent websocket peer: a
// python websockets server run as a child process on loopback.
#include "core/realtime/realtime_service.h"
#include "realtime_test_support.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrlQuery>

namespace orvane::test {
namespace {

// Drives peer/realtime_peer.py: JSON commands on its stdin, JSON events on its stdout.
class PythonPeer {
public:
    // Returns true once the child has reported its port. It gives false if the interpreter does
    // not exist, cannot be started, or sends no "listening" event in time.
    bool start()
    {
        if (!QFileInfo::exists(QStringLiteral(ORVANE_PYTHON3)))
            return false;
        // Connected before the process starts, so the first output cannot be missed.
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { readLines(); });
        // The child's error output goes straight to the test's own, which keeps Python tracebacks
        // visible and out of the JSON read from stdout.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ORVANE_PYTHON3),
                        {QStringLiteral(ORVANE_REALTIME_PEER), QStringLiteral("127.0.0.2")});
        if (!m_process.waitForStarted(5000))
            return false;
        const auto listening = waitFor("listening");
        if (!listening)
            return false;
        // The child reports its port, so the service address has to be built after start() has
        // succeeded.
        port = int(listening->at("port").as_int64());
        return true;
    }
    // Asks for a normal exit first and kills the child after three seconds. The second wait lets
    // the process end before QProcess is destroyed.
    ~PythonPeer()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel(); // the peer exits when its input ends
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    void command(const boost::json::object &cmd)
    {
        // One command per line. Serialised JSON escapes line breaks inside strings, so the newline
        // added here is the sole separator.
        m_process.write(QByteArray::fromStdString(boost::json::serialize(cmd)) + '\n');
    }
    void send(int conn, const boost::json::value &frame)
    {
        command({{"op", "send"}, {"conn", conn}, {"frame", frame}});
    }
    void close(int conn, int code, const char *reason)
    {
        command({{"op", "close"}, {"conn", conn}, {"code", code}, {"reason", reason}});
    }

    // The first event of this kind (and connection, when given) not taken yet.
    std::optional<boost::json::object> waitFor(const char *event, int conn = 0, int timeoutMs = 5000)
    {
        // Stays empty if the time runs out, so callers must check it before use.
        std::optional<boost::json::object> found;
        waitUntil(
            [&] {
                for (qsizetype i = 0; i < m_events.size(); ++i) {
                    const auto &e = m_events[i];
                    // Zero means no filter on the connection. It also short-circuits the lookup of
                    // "conn", which would throw for an event without that member.
                    if (e.at("event") == event && (conn == 0 || e.at("conn") == conn)) {
                        // Copied before the removal, because e refers to the list element that is
                        // about to go.
                        found = e;
                        m_events.removeAt(i);
                        return true;
                    }
                }
                // Events that do not match stay queued, so a later wait can still find one that
                // arrived early.
                return false;
            },
            timeoutMs);
        return found;
    }

    int port = 0;

private:
    void readLines()
    {
        // Output arrives in arbitrary chunks. An incomplete last line stays in the buffer until
        // the rest of it comes in.
        m_buffer += m_process.readAllStandardOutput();
        qsizetype nl;
        while ((nl = m_buffer.indexOf('\n')) >= 0) {
            const QByteArray line = m_buffer.left(nl);
            m_buffer.remove(0, nl + 1);
            m_events.append(boost::json::parse(std::string_view(line.constData(), size_t(line.size()))).as_object());
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    QList<boost::json::object> m_events;
};

boost::json::object hello()
{
    return {{"kind", "hello"}, {"latestEventId", "0"}, {"orvaneIds", boost::json::array{}}};
}

QUrlQuery queryOf(const boost::json::object &connected)
{
    // The peer reports just the path and query. The made-up scheme and host turn them into a full
    // URL that QUrl can split.
    return QUrlQuery(
        QUrl(QStringLiteral("ws://peer") + QString::fromStdString(std::string(connected.at("path").as_string()))));
}

class RealtimePeerTest : public TempHomeTest {
protected:
    ManualClock clock;
    ScopedChannelRegistry channels;
    // Uses channels.registry, so it must be declared after channels; members are destroyed in
    // reverse order.
    NativeWebSocketHost host{channels.registry};
    PythonPeer peer;
};

TEST_F(RealtimePeerTest, ConnectsResumesAndGivesUpOnSilenceAgainstAnotherServer)
{
    ASSERT_TRUE(peer.start()) << "python3 with websockets is needed: " << ORVANE_PYTHON3;
    auto session = std::make_shared<FakeRealtimeSession>();
    session->token = QStringLiteral("peer-token-1");
    RealtimeService rt(AppConfig::parse(QStringLiteral("http://127.0.0.2:%1/api/v1").arg(peer.port)), session,
                       AppLogger::instance());
    Recorder<RealtimeStatus> statuses(rt.statusChanges());
    Recorder<RealtimeTaskEvent> events(rt.taskEvents());
    Recorder<std::monostate> friends(rt.friendsChanges());

    rt.start();
    const auto first = peer.waitFor("connected", 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(queryOf(*first).queryItemValue("token"), "peer-token-1");
    EXPECT_FALSE(queryOf(*first).hasQueryItem("since"));
    EXPECT_TRUE(first->at("path").as_string().starts_with("/api/v1/realtime?"));
    // The socket is open, yet the service still says it is connecting: the hello frame is what
    // completes the connection.
    EXPECT_EQ(rt.status().label(), "连接中");

    peer.send(1, hello());
    ASSERT_TRUE(waitUntil([&] { return rt.status().isConnected(); }));
    EXPECT_EQ(rt.status().label(), "已同步");

    for (int i = 1; i <= 5; ++i)
        peer.send(1, taskEventFrame(QString::number(i), i));
    // Event 2 again, which must be neither delivered twice nor move the cursor back from 5.
    peer.send(1, taskEventFrame(QStringLiteral("2"), 2));
    // Serves as an end marker. Frames on one connection arrive in order, so once this one is seen
    // the six task frames have been handled.
    peer.send(1, boost::json::object{{"kind", "friends_changed"}});
    ASSERT_TRUE(waitUntil([&] { return friends.values.size() == 1; }));
    EXPECT_EQ(events.values.size(), 5u);
    EXPECT_EQ(rt.cursor(), QString("5"));

    // The peer closes with its own code and reason.
    statuses.values.clear();
    peer.close(1, 4000, "bye");
    ASSERT_TRUE(waitUntil([&] { return rt.status().phase == RealtimePhase::reconnecting; }));
    EXPECT_EQ(rt.status().reason, QString("bye"));
    // The retry runs on the manual clock, so time has to be moved on before the second connection
    // can appear.
    clock.advance(1250);
    const auto second = peer.waitFor("connected", 2);
    ASSERT_TRUE(second);
    // The cursor from the first connection is sent along, so the service asks to resume after
    // event 5.
    EXPECT_EQ(queryOf(*second).queryItemValue("since"), "5");
    EXPECT_EQ(queryOf(*second).queryItemValue("token"), "peer-token-1");
    peer.send(2, hello());
    ASSERT_TRUE(waitUntil([&] { return rt.status().isConnected(); }));
    EXPECT_EQ(labels(statuses.values), (QStringList{"重连中", "重连中 #1", "已同步"}));

    // The peer sends nothing more: the watchdog gives the connection up.
    advanceSettled(clock, 90000);
    // Still connected after 90000 of silence and given up after 30000 more, so the limit is above
    // the first value and no more than 120000 in total.
    EXPECT_TRUE(rt.status().isConnected());
    advanceSettled(clock, 30000);
    EXPECT_EQ(rt.status().phase, RealtimePhase::reconnecting);
    EXPECT_EQ(rt.status().reason, QString("连接无响应"));
    const auto closed = peer.waitFor("closed", 2);
    ASSERT_TRUE(closed);
    // Code 1000 is the normal closure of the websocket protocol: the peer sees a proper close, not
    // a dropped connection.
    EXPECT_EQ(closed->at("code"), 1000);
}

} // namespace
} // namespace orvane::test
