// The drop server against real clients on 127.0.0.1: curl for the route table,
// and a raw socket that reads as slowly as a test needs for the streaming cases.
#include "features/transfer/data/lan_drop_server.h"

#include "support/run_until.h"
#include "support/temp_home.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QUrl>
#include <gtest/gtest.h>

using namespace orvane::transfer;
using orvane::test::readFile;
using orvane::test::waitUntil;
using orvane::test::writeFile;

namespace {

const QString dropId = QStringLiteral("0123456789abcdef01234567");
const QString dropToken = QStringLiteral("00112233445566778899aabbccddeeff");

// Byte i is (i * 131 + i / 4093) mod 256. The second term makes blocks a power of two apart
// differ, byte 0 being 0 and byte 65,536 being 16, so a 64 KiB chunk sent twice or skipped is
// noticed. Tests rebuild the expected body from the size alone.
QByteArray patterned(qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    for (qint64 i = 0; i < size; ++i)
        p[i] = static_cast<char>((i * 131 + i / 4093) & 0xff);
    return out;
}

// status stays 0 when no response came at all, which is how a test recognises a port that nobody
// listens on.
struct CurlResult {
    int status = 0;
    QByteArray headers;
    QByteArray body;
};

// curl in a child process while this thread's event loop serves it.
CurlResult curl(QStringList args, const QString &url)
{
    QProcess process;
    // Headers go to standard output and the body to standard error, so the two can be read back
    // apart; -s keeps curl's own messages out of the body. curl gives up after 10 s, before the 15
    // s wait below does.
    args << QStringLiteral("-s") << QStringLiteral("-D") << QStringLiteral("-") << QStringLiteral("-o")
         << QStringLiteral("/dev/stderr") << QStringLiteral("--max-time") << QStringLiteral("10") << url;
    process.start(QStringLiteral("curl"), args);
    EXPECT_TRUE(process.waitForStarted());
    // A blocking wait for the process would hang: the server lives on this thread and answers only
    // while the event loop turns.
    EXPECT_TRUE(waitUntil([&] { return process.state() == QProcess::NotRunning; }, 15000));
    CurlResult result;
    result.headers = process.readAllStandardOutput();
    result.body = process.readAllStandardError();
    // "HTTP/1.1 200 OK" gives "200" as its second word. With no headers value() returns an empty
    // array and toInt() makes it 0.
    const QList<QByteArray> statusLine = result.headers.split('\n').value(0).split(' ');
    result.status = statusLine.value(1).toInt();
    return result;
}

QByteArray headerValue(const QByteArray &headers, const QByteArray &name)
{
    for (const QByteArray &line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // Names compare without regard to case. Only the first colon splits, so a value may hold
        // others, and trimmed() drops the carriage return that splitting at the line feed leaves
        // behind.
        if (colon > 0 && line.first(colon).trimmed().toLower() == name.toLower())
            return line.sliced(colon + 1).trimmed();
    }
    return {};
}

// A GET over a plain socket whose reading the test paces: at most readLimit
// bytes are taken from the socket until the limit is lifted.
class SlowReader {
public:
    SlowReader(quint16 port, const QByteArray &target, qint64 readLimit) : m_limit(readLimit)
    {
        // Qt stops reading from the system once this buffer is full. Then the system's buffers
        // fill up, and TCP flow control holds the server back, which is what keeps a response
        // unfinished.
        m_socket.setReadBufferSize(64 * 1024);
        QObject::connect(&m_socket, &QTcpSocket::readyRead, [this] { take(); });
        // Bytes may still sit in the buffer when the connection ends, so they are taken, up to the
        // limit, before the reader counts as closed.
        QObject::connect(&m_socket, &QTcpSocket::disconnected, [this] {
            take();
            m_closed = true;
        });
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        // Written before the connection stands; QTcpSocket keeps the bytes and sends them once it
        // does.
        m_socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }

    // Counts from the end of the head, and is 0 until the whole head has arrived.
    qint64 bodyBytes() const { return m_headEnd < 0 ? 0 : m_received - m_headEnd; }
    bool closed() const { return m_closed; }
    void lift()
    {
        m_limit = std::numeric_limits<qint64>::max();
        // Needed because bytes already buffered may bring no further readyRead; emptying the
        // buffer also lets the socket read on.
        take();
    }
    void abort() { m_socket.abort(); }
    QByteArray head() const { return m_head; }

private:
    void take()
    {
        // The limit covers the head as well, so the body bytes stop short of it by the length of
        // the head.
        while (m_socket.bytesAvailable() > 0 && m_received < m_limit) {
            const QByteArray chunk = m_socket.read(std::min<qint64>(64 * 1024, m_limit - m_received));
            // The head is collected until its blank line turns up. That chunk may already contain
            // body bytes, so m_head is cut back to its end, and m_headEnd is at once the head's
            // length and the body's offset in the stream.
            if (m_headEnd < 0) {
                m_head += chunk;
                const qsizetype end = m_head.indexOf("\r\n\r\n");
                if (end >= 0) {
                    m_headEnd = end + 4;
                    m_head.truncate(m_headEnd);
                }
            }
            m_received += chunk.size();
        }
    }

    QTcpSocket m_socket;
    qint64 m_limit;
    qint64 m_received = 0;
    qint64 m_headEnd = -1;
    QByteArray m_head;
    bool m_closed = false;
};

// Files hosted through host() report into completions and progress. Both add up over a whole test,
// so a later check has to allow for what earlier requests left there.
class DropServerTest : public orvane::test::TempHomeTest {
protected:
    LocalHttpTransferServer server{[] { return QStringList{QStringLiteral("127.0.0.1")}; }};
    int completions = 0;
    QList<qint64> progress;

    QString makeFile(const QString &name, qint64 size)
    {
        const QString path = home.path() + QLatin1Char('/') + name;
        writeFile(path, patterned(size));
        return path;
    }

    // The size is handed over separately from the file, so a test can change the file afterwards
    // while the server keeps the recorded size. Without a URL the result is an empty string.
    QString host(const QString &path, qint64 size, const QString &id = dropId)
    {
        const QStringList urls = server.hostFile(
            path, size, [this] { ++completions; }, [this](qint64 bytes) { progress.append(bytes); }, dropToken, id);
        return urls.value(0);
    }

    // The same path and query as in a hosted URL, for tests that write the request themselves.
    QByteArray target(const QString &id = dropId) const
    {
        return "/drop/" + id.toLatin1() + "?token=" + dropToken.toLatin1();
    }
};

TEST_F(DropServerTest, HostedUrlsNameEveryAddressOnOnePort)
{
    LocalHttpTransferServer twoAddresses([] {
        return QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("192.168.1.5")};
    });
    // One URL for each address, in the order the callback lists them, all with the same port, path
    // and token.
    const QStringList urls = twoAddresses.hostFile(makeFile("a.bin", 10), 10, {}, {}, dropToken, dropId);
    const QString port = QString::number(twoAddresses.port());
    EXPECT_EQ(urls, (QStringList{"http://127.0.0.1:" + port + "/drop/" + dropId + "?token=" + dropToken,
                                 "http://192.168.1.5:" + port + "/drop/" + dropId + "?token=" + dropToken}));

    LocalHttpTransferServer noAddress([] { return QStringList{}; });
    EXPECT_TRUE(noAddress.hostFile(makeFile("b.bin", 10), 10, {}, {}, dropToken, dropId).isEmpty());
    EXPECT_TRUE(noAddress.running()); // hosted all the same
}

TEST_F(DropServerTest, CurlRouteTable)
{
    const qint64 size = 300'000;
    host(makeFile("hosted.bin", size), size);
    const QString goneId = QStringLiteral("ffffffffffffffffffffffff");
    const QString gonePath = makeFile("gone.bin", 5);
    host(gonePath, 5, goneId);
    // Removed after hosting, so the id and token are still valid and only opening the file can
    // fail.
    QFile::remove(gonePath);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    const QString good = base + QString::fromLatin1(target());

    struct Row {
        const char *what;
        QStringList args;
        QString url;
        int status;
    };
    // A well-formed path with a bad token or an unknown id gets 403, both alike. A path of another
    // shape, another method or a vanished file gets 404. The wrong token differs from the right
    // one in its last digit only, and the prefix row shows that a partial match is not enough.
    const QList<Row> rows = {
        {"no token", {}, base + "/drop/" + dropId, 403},
        {"empty token", {}, base + "/drop/" + dropId + "?token=", 403},
        {"wrong token", {}, base + "/drop/" + dropId + "?token=00112233445566778899aabbccddeefe", 403},
        {"token prefix", {}, base + "/drop/" + dropId + "?token=0011223344", 403},
        {"unknown id", {}, base + "/drop/aaaaaaaaaaaaaaaaaaaaaaaa?token=" + dropToken, 403},
        {"bare /drop", {}, base + "/drop?token=" + dropToken, 404},
        {"three segments", {}, base + "/drop/" + dropId + "/x?token=" + dropToken, 404},
        {"trailing slash", {}, base + "/drop/" + dropId + "/?token=" + dropToken, 404},
        {"other root", {}, base + "/files/" + dropId + "?token=" + dropToken, 404},
        {"POST", {"-X", "POST", "--data", "x"}, good, 404},
        {"PUT", {"-X", "PUT"}, good, 404},
        {"file gone from disk", {}, base + "/drop/" + goneId + "?token=" + dropToken, 404},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const CurlResult r = curl(row.args, row.url);
        EXPECT_EQ(r.status, row.status);
        EXPECT_TRUE(r.body.isEmpty());
    }

    const CurlResult head = curl({QStringLiteral("--head")}, good);
    EXPECT_EQ(head.status, 200);
    EXPECT_EQ(headerValue(head.headers, "Content-Length"), QByteArray::number(size));
    EXPECT_EQ(headerValue(head.headers, "Content-Type"), "application/octet-stream");

    // HEAD over a plain socket: the reply is the head and nothing after it.
    QTcpSocket socket;
    QByteArray reply;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { reply += socket.readAll(); });
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    socket.write("HEAD " + target() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The server ends the connection after its reply, and that close marks the reply as complete.
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
    reply += socket.readAll();
    EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(reply.endsWith("\r\n\r\n"));
    // The first blank line is also the last four bytes, so no body follows.
    EXPECT_EQ(reply.indexOf("\r\n\r\n"), reply.size() - 4);
    // Leaves time for a stray callback to arrive before the zero is checked. The check stands
    // ahead of the full GET, which does report progress.
    orvane::test::runFor(50);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(progress.isEmpty());

    const CurlResult get = curl({}, good);
    EXPECT_EQ(get.status, 200);
    EXPECT_EQ(headerValue(get.headers, "Content-Length"), QByteArray::number(size));
    EXPECT_EQ(get.body, patterned(size));
}

TEST_F(DropServerTest, MalformedRequestsGet404)
{
    host(makeFile("hosted.bin", 10), 10);
    // Id and token are valid, so in the rows that use this path the form of the request alone is
    // to blame for the 404.
    const QByteArray path = target();
    const QList<QByteArray> requests = {
        "GET " + path + " HTTP/1.1\nHost: x\n\n",                                // bare line feeds
        "GET " + path + "\r\nHost: x\r\n\r\n",                                   // no version
        "GET " + path + " HTTP/2.0\r\nHost: x\r\n\r\n",                          // unknown version
        "GET  " + path + " HTTP/1.1\r\nHost: x\r\n\r\n",                         // two spaces
        "GET " + path + " HTTP/1.1\r\nHost x\r\n\r\n",                           // header without a colon
        "GET " + path + " HTTP/1.1\r\nHost : x\r\n\r\n",                         // space before the colon
        "GET " + path + " HTTP/1.1\r\nHost: x\r\n folded\r\n\r\n",               // folded line
        "GET drop/x HTTP/1.1\r\nHost: x\r\n\r\n",                                // not an origin-form target
        "GET " + path + " HTTP/1.1\r\nX: " + QByteArray(9000, 'a') + "\r\n\r\n", // head too large
    };
    for (const QByteArray &request : requests) {
        SCOPED_TRACE(request.left(80).toStdString());
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        socket.write(request);
        QByteArray reply;
        // Connecting after the write misses nothing, since the socket delivers data only once the
        // event loop turns in waitUntil.
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { reply += socket.readAll(); });
        // Even a request that cannot be parsed has to be answered and then closed; a server still
        // waiting for more input would fail here.
        EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000));
        reply += socket.readAll();
        EXPECT_TRUE(reply.startsWith("HTTP/1.1 404 ")) << reply.left(40).toStdString();
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(DropServerTest, CompleteGetCallsCompletionOnceEvenWhenTheCallbackWithdrawsTheFile)
{
    const qint64 size = 5 * 1024 * 1024 + 17;
    // The callback withdraws the very file whose response is just ending, so the server has to
    // cope with losing the entry while it is calling into it. Hosted directly, as host() offers no
    // way to add that.
    const QString url = server.hostFile(
        makeFile("hosted.bin", size), size,
        [this] {
            ++completions;
            server.unhost(dropId); // as the controller does on completion
        },
        [this](qint64 bytes) { progress.append(bytes); }, dropToken, dropId)[0];
    const CurlResult get = curl({}, url);
    EXPECT_EQ(get.status, 200);
    // The withdrawal inside the callback must not cut off the end of the body.
    EXPECT_EQ(get.body.size(), size);
    EXPECT_EQ(completions, 1);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.last(), size);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The withdrawn file was the only one, so the listener closed with it.
    EXPECT_FALSE(server.running());
}

TEST_F(DropServerTest, RecordedSizeRulesWhenTheFileChangedAfterHosting)
{
    // Grown: exactly the recorded bytes go out, and that completes.
    const QString grownPath = makeFile("grown.bin", 1000);
    const QString grownUrl = host(grownPath, 1000);
    {
        // The block closes the file, which flushes the appended bytes before the request is made.
        QFile f(grownPath);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(5000, 'z'));
    }
    const CurlResult grown = curl({}, grownUrl);
    // 6,000 bytes are on disk by now, but only the 1,000 recorded at hosting are sent.
    EXPECT_EQ(grown.body, patterned(1000));
    EXPECT_EQ(completions, 1);

    // Shrunk: the response ends short and does not complete.
    const QString shrunkPath = makeFile("shrunk.bin", 2'000'000);
    const QString shrunkUrl = host(shrunkPath, 2'000'000);
    QFile::resize(shrunkPath, 500'000);
    const CurlResult shrunk = curl({}, shrunkUrl);
    // The head still announces the recorded 2,000,000 bytes, so a client can tell that the 500,000
    // it got are not the whole file.
    EXPECT_EQ(headerValue(shrunk.headers, "Content-Length"), "2000000");
    EXPECT_EQ(shrunk.body.size(), 500'000);
    orvane::test::runFor(50);
    // The 1 comes from the grown file above; the short response must not add to it.
    EXPECT_EQ(completions, 1);
}

TEST_F(DropServerTest, GetBrokenOffByTheReceiverNeverCompletes)
{
    // Much more than the socket buffers between the two ends take up, so the server is still in
    // the middle of the body when the reader stops at 1 MiB.
    const qint64 size = 48 * 1024 * 1024;
    host(makeFile("hosted.bin", size), size);
    SlowReader reader(server.port(), target(), 1024 * 1024);
    ASSERT_TRUE(waitUntil([&] { return reader.bodyBytes() > 512 * 1024; }));
    reader.abort();
    // Gives the server time to notice the broken connection; after that the number of progress
    // calls must stand still.
    orvane::test::runFor(300);
    const qsizetype calls = progress.size();
    orvane::test::runFor(100);
    EXPECT_EQ(progress.size(), calls); // the response was let go
    EXPECT_EQ(completions, 0);
    EXPECT_LT(progress.value(calls - 1), size);
}

TEST_F(DropServerTest, UnhostMidStreamAbortsTheResponseAndSilencesItsCallbacks)
{
    const qint64 size = 48 * 1024 * 1024;
    host(makeFile("hosted.bin", size), size);
    SlowReader reader(server.port(), target(), 1024 * 1024);
    // The limit of 1,048,576 includes the head, so the body count stops a little below it. The 200
    // bytes leave room for the head; waiting for the full MiB of body would never succeed.
    ASSERT_TRUE(waitUntil([&] { return reader.bodyBytes() >= 1024 * 1024 - 200; }));
    server.unhost(dropId);
    // Read right after unhost() with no turn of the event loop in between, so a single later
    // callback would show as a difference.
    const qsizetype calls = progress.size();
    // With its buffer full the reader would not get to the end of the stream, so it has to drain
    // what was sent before the close can be seen.
    reader.lift();
    ASSERT_TRUE(waitUntil([&] { return reader.closed(); }));
    EXPECT_LT(reader.bodyBytes(), size);
    EXPECT_EQ(progress.size(), calls);
    EXPECT_EQ(completions, 0);
}

TEST_F(DropServerTest, DisposeCutsEveryResponse)
{
    const qint64 size = 48 * 1024 * 1024;
    host(makeFile("a.bin", size), size);
    const QString other = QStringLiteral("abcdefabcdefabcdefabcdef");
    host(makeFile("b.bin", size), size, other);
    SlowReader first(server.port(), target(), 256 * 1024);
    SlowReader second(server.port(), target(other), 256 * 1024);
    // Both responses have to be under way, or dispose() would have nothing to cut.
    ASSERT_TRUE(waitUntil([&] { return first.bodyBytes() > 0 && second.bodyBytes() > 0; }));
    server.dispose();
    EXPECT_FALSE(server.running());
    first.lift();
    second.lift();
    ASSERT_TRUE(waitUntil([&] { return first.closed() && second.closed(); }));
    EXPECT_LT(first.bodyBytes(), size);
    EXPECT_LT(second.bodyBytes(), size);
    EXPECT_EQ(completions, 0);
}

TEST_F(DropServerTest, FilesShareOnePortAndTheLastWithdrawalClosesTheServer)
{
    const QString other = QStringLiteral("abcdefabcdefabcdefabcdef");
    const QString first = host(makeFile("a.bin", 10), 10);
    const QString second = host(makeFile("b.bin", 20), 20, other);
    const int port = QUrl(first).port();
    EXPECT_EQ(QUrl(second).port(), port);
    EXPECT_EQ(curl({}, second).body, patterned(20));

    server.unhost(QStringLiteral("not-hosted")); // ignored
    server.unhost(dropId);
    EXPECT_TRUE(server.running());
    // The listener is still up for the other file, so the withdrawn id gets a 403 and not a
    // refused connection.
    EXPECT_EQ(curl({}, first).status, 403);
    server.unhost(other);
    EXPECT_FALSE(server.running());
    EXPECT_EQ(curl({}, second).status, 0); // nothing listens

    const QString again = host(makeFile("c.bin", 30), 30);
    // The old listener is gone, so hosting again opens a new one, and the URLs handed out earlier
    // do not come back to life.
    EXPECT_NE(QUrl(again).port(), port);
    EXPECT_EQ(curl({}, again).body, patterned(30));
}

} // namespace
