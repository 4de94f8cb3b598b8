// The download against real servers on 127.0.0.1: the drop server for the
// paths that work, and a scripted responder for the peers that misbehave
// (break off, stall, send more than announced, answer late).
#include "features/transfer/data/lan_download.h"

#include "features/transfer/data/lan_drop_server.h"
#include "features/transfer/data/received_files.h"

#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orvane::transfer;
using orvane::test::runUntil;
using orvane::test::writeFile;

namespace {

// Byte i is (i * 7 + i / 1021) mod 256. The i / 1021 term shifts the pattern as it goes, so blocks
// a power of two apart differ: byte 0 is 0, byte 65,536 is 64. A chunk lost, repeated or swapped
// therefore changes the content. The bytes depend on the index alone, so a shorter body is a
// prefix of a longer one.
QByteArray downloadBody(qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    char *p = out.data();
    for (qint64 i = 0; i < size; ++i)
        p[i] = static_cast<char>((i * 7 + i / 1021) & 0xff);
    return out;
}

QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// How one path of the scripted responder behaves.
struct Script {
    // The tests fill these members with designated initialisers, which C++ accepts in declaration
    // order only, so moving a member means changing the tests as well.
    int headDelayMs = 0;       // before answering HEAD
    int getStatus = 200;       // of GET
    // A GET with this delay is answered by a branch of its own that sends the whole body at once;
    // breakAfter, stallAfter and paced have no effect there.
    int getHeadDelayMs = 0;    // before answering GET
    qint64 contentLength = -1; // announced; -1: the body's size
    QByteArray body;
    qint64 breakAfter = -1; // close the connection after this many body bytes
    // Unlike breakAfter this leaves the connection open, so the client learns of the trouble only
    // through its own idle time-out.
    qint64 stallAfter = -1; // send nothing more after this many body bytes
    bool paced = false;     // the body in small pieces, one every few milliseconds
};

// Everything happens in signal handlers on the test's thread, so a request is answered only while
// the event loop runs. Each connection serves its request from the script stored for its path, and
// m_requests keeps a log that the tests count afterwards.
class ScriptedServer {
public:
    ScriptedServer()
    {
        // Port 0 lets the system pick a free port, so several servers can live side by side; url()
        // reads the chosen one back.
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting connections, hence the loop
            // until none is left.
            while (QTcpSocket *s = m_server.nextPendingConnection())
                serve(s);
        });
    }

    void set(const QByteArray &path, Script script) { m_scripts[path] = std::move(script); }
    QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()) + QString::fromLatin1(path);
    }
    // Matches the logged "METHOD path" text exactly, so a GET and a HEAD of one path are counted
    // apart.
    int count(const QByteArray &method, const QByteArray &path) const { return m_requests.count(method + ' ' + path); }

private:
    void serve(QTcpSocket *socket)
    {
        // Shared with the readyRead handler, because a request head may arrive in several pieces
        // and has to be collected across calls.
        auto buffer = std::make_shared<QByteArray>();
        // The timers below use the socket as parent or context, so once it is deleted none of them
        // fires into a dead connection.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            // "GET /first HTTP/1.1" splits into the method "GET" and the path "/first"; value()
            // yields an empty array where a part is absent.
            const QList<QByteArray> line = buffer->first(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            const QByteArray method = line.value(0);
            const QByteArray path = line.value(1);
            // Logged before any delay or failure, so a count covers requests whose answer was
            // late, broken off or never finished.
            m_requests.append(method + ' ' + path);
            // A path nobody set gets a default Script, which answers 200 with an empty body.
            const Script script = m_scripts.value(path);
            // A GET that fails announces 0 bytes, as it sends none. Otherwise a contentLength of 0
            // or more wins over the body's real size. HEAD ignores getStatus here and announces
            // what a good GET would.
            const qint64 length = script.getStatus != 200 && method == "GET" ? 0
                                  : script.contentLength >= 0                ? script.contentLength
                                                                             : script.body.size();
            // HEAD is answered with 200 whatever getStatus says, so a path scripted to fail its
            // GET still passes the probe and really gets tried.
            const QByteArray head = "HTTP/1.1 " + QByteArray::number(method == "HEAD" ? 200 : script.getStatus) +
                                    " X\r\nContent-Length: " + QByteArray::number(length) +
                                    "\r\nConnection: close\r\n\r\n";
            if (method == "HEAD") {
                QTimer::singleShot(script.headDelayMs, socket, [socket, head] {
                    socket->write(head);
                    // disconnectFromHost() closes only after the written bytes have gone out, so
                    // the head is not lost.
                    socket->disconnectFromHost();
                });
                return;
            }
            if (script.getHeadDelayMs > 0) {
                QTimer::singleShot(script.getHeadDelayMs, socket, [socket, head, body = script.body] {
                    socket->write(head);
                    socket->write(body);
                    socket->disconnectFromHost();
                });
                return;
            }
            socket->write(head);
            if (script.getStatus != 200) {
                socket->disconnectFromHost();
                return;
            }
            // The smaller of body size, breakAfter and stallAfter wins: a 600,000-byte body with
            // breakAfter at 250,000 sends 250,000 bytes under a head that announces 600,000.
            qint64 send = script.body.size();
            if (script.breakAfter >= 0)
                send = std::min(send, script.breakAfter);
            if (script.stallAfter >= 0)
                send = std::min(send, script.stallAfter);
            const bool close = script.stallAfter < 0;
            if (!script.paced) {
                socket->write(script.body.first(send));
                if (close)
                    socket->disconnectFromHost();
                return;
            }
            // A child of the socket, so a client that hangs up in mid-body ends the pacing too.
            auto *pacer = new QTimer(socket);
            auto sent = std::make_shared<qint64>(0);
            QObject::connect(pacer, &QTimer::timeout, socket, [socket, pacer, sent, send, close, body = script.body] {
                // 16 KiB for each tick of 2 ms; the last piece is what remains. A body of 600,000
                // bytes takes 37 pieces and so at least about 70 ms, long enough for other work to
                // come in between.
                const qint64 piece = std::min<qint64>(16 * 1024, send - *sent);
                socket->write(body.sliced(*sent, piece));
                *sent += piece;
                if (*sent == send) {
                    pacer->stop();
                    if (close)
                        socket->disconnectFromHost();
                }
            });
            pacer->start(2);
        });
    }

    QTcpServer m_server;
    QHash<QByteArray, Script> m_scripts;
    QList<QByteArray> m_requests;
};

// The requests built here report into the fixture's progress list and poll its cancel flag, so a
// test steers and observes a download through these two members. Both keep their values between
// downloads in one test and must be reset by hand.
class LanDownloadTest : public orvane::test::TempHomeTest {
protected:
    QList<qint64> progress;
    bool cancel = false;

    // Digest and size are taken from body, which need not be what the server sends; the tests for
    // bad content rely on that. The callbacks capture the fixture, so a download must not outlive
    // it.
    LanDownloadRequest request(const QByteArray &body, QStringList urls)
    {
        LanDownloadRequest r;
        r.expectedSha256 = sha256Of(body);
        r.fileName = QStringLiteral("report.pdf");
        r.expectedSize = body.size();
        r.urls = std::move(urls);
        r.cancelled = [this] { return cancel; };
        r.progress = [this](qint64 bytes) { progress.append(bytes); };
        // Short, so that the stalling peer costs a test only a fraction of a second; a test with a
        // slower peer has to raise it.
        r.idleTimeoutMs = 300;
        return r;
    }

    QStringList savedFiles() const
    {
        // Hidden files are listed as well, so an empty list means that no part file stayed behind
        // either.
        return QDir(resolveTransferSaveDirectory()).entryList(QDir::Files | QDir::Hidden);
    }

    // The message of the verification error the download ends with.
    std::string verificationFailure(LanDownloadRequest r)
    {
        // Only TransferVerificationError is caught. A download that returns normally yields the
        // fixed text below, which matches no expected message, and another exception fails the
        // test by escaping.
        try {
            runUntil(downloadViaLocalHttp(std::move(r)));
        } catch (const TransferVerificationError &e) {
            return e.what();
        }
        return "no verification error";
    }
};

TEST_F(LanDownloadTest, FetchesAHostedFileVerifiedUnderItsName)
{
    // The odd 5 bytes keep the size off a multiple of a round chunk size, so the last chunk is a
    // partial one.
    const QByteArray body = downloadBody(3 * 1024 * 1024 + 5);
    writeFile(home.path() + "/source.bin", body);
    LocalHttpTransferServer server([] { return QStringList{QStringLiteral("127.0.0.1")}; });
    int completions = 0;
    // Both ends run on this thread: runUntil turns the event loop that drives the server as well
    // as the download.
    const QStringList urls = server.hostFile(
        home.path() + "/source.bin", body.size(), [&] { ++completions; }, {},
        QStringLiteral("00112233445566778899aabbccddeeff"), QStringLiteral("0123456789abcdef01234567"));

    const std::optional<QString> saved = runUntil(downloadViaLocalHttp(request(body, urls)));
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, resolveTransferSaveDirectory() + "/report.pdf");
    EXPECT_EQ(orvane::test::readFile(*saved), body);
    EXPECT_EQ(savedFiles(), QStringList{"report.pdf"});
    EXPECT_EQ(progress.last(), body.size());
    // One attempt only, so the counts never go back; the test after this one shows the drop that a
    // second attempt causes.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(completions, 1);
}

TEST_F(LanDownloadTest, AFailedAttemptMovesOnToTheNextUrlFromTheFirstByte)
{
    const QByteArray body = downloadBody(600'000);
    struct Row {
        const char *what;
        Script first;
    };
    // Each row passes its probe and fails in the GET: by a closed connection, by silence beyond
    // the 300 ms from request(), or by status.
    const QList<Row> rows = {
        {"breaks off mid-file", Script{.body = body, .breakAfter = 250'000}},
        {"stalls past the idle time-out", Script{.body = body, .stallAfter = 250'000}},
        {"answers the GET with 500", Script{.getStatus = 500, .body = body}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // A new server for each row starts the request log from zero, which the counts of 1 below
        // need.
        ScriptedServer peer;
        peer.set("/first", row.first);
        // Answers its probe later, so that it is tried second.
        peer.set("/second", Script{.headDelayMs = 40, .body = body, .paced = true});
        progress.clear();

        const std::optional<QString> saved =
            runUntil(downloadViaLocalHttp(request(body, {peer.url("/first"), peer.url("/second")})));
        ASSERT_TRUE(saved);
        EXPECT_EQ(orvane::test::readFile(*saved), body);
        EXPECT_EQ(peer.count("GET", "/first"), 1);
        EXPECT_EQ(peer.count("GET", "/second"), 1);
        // The 500 answer carries no body bytes, so that row has no first run of progress to fall
        // back from.
        if (row.first.getStatus == 200) {
            // The second attempt counts from 0 again.
            const auto restart =
                std::adjacent_find(progress.begin(), progress.end(), [](qint64 a, qint64 b) { return b < a; });
            // An ASSERT, because restart is dereferenced below and must not be the end iterator.
            ASSERT_NE(restart, progress.end())
                << ::testing::PrintToString(std::vector<qint64>(progress.begin(), progress.end()));
            // adjacent_find stops at the last count before the drop. It is 250,000, which means
            // that every byte the first peer sent was reported before the attempt was given up.
            EXPECT_EQ(*restart, 250'000);
            // The second peer is paced for this line: sent in one go, its first report could
            // already be large. 100,000 bytes are about six of its pieces.
            EXPECT_LT(*(restart + 1), 100'000);
        }
        EXPECT_EQ(progress.last(), body.size());
        EXPECT_EQ(savedFiles().filter(".part"), QStringList{});
        QFile::remove(*saved);
    }
}

TEST_F(LanDownloadTest, ABodyPastTheAnnouncedSizeIsCutAndFailsVerification)
{
    const QByteArray announced = downloadBody(100'000);
    // Both bodies follow one pattern, so the first 100,000 served bytes are exactly the announced
    // ones and nothing but the length is wrong.
    const QByteArray served = downloadBody(4'000'000);
    ScriptedServer peer;
    peer.set("/big", Script{.body = served});
    peer.set("/other", Script{.headDelayMs = 40, .body = served});

    LanDownloadRequest r = request(announced, {peer.url("/big"), peer.url("/other")});
    // The message gives the expected and the actual byte count. 100,001 shows that reading stops
    // one byte past the announced size, which is enough to prove the body too long without
    // fetching all 4,000,000.
    EXPECT_EQ(verificationFailure(std::move(r)), "文件校验失败（期望 100000 字节，实际 100001 字节）");
    // The surplus byte is not reported as progress. value() gives 0 for index -1, so an empty list
    // does not crash the check.
    EXPECT_LE(progress.value(progress.size() - 1), 100'000);
    EXPECT_EQ(peer.count("GET", "/other"), 0); // the same wrong file everywhere: not tried again
    EXPECT_EQ(savedFiles(), QStringList{});
}

TEST_F(LanDownloadTest, NothingVerifiesWithoutTheRightDigestAndNothingIsLeft)
{
    const QByteArray body = downloadBody(200'000);
    ScriptedServer peer;
    peer.set("/f", Script{.body = body});

    LanDownloadRequest noDigest = request(body, {peer.url("/f")});
    // A request without a digest has to fail like one with a wrong digest, even though the size
    // matches.
    noDigest.expectedSha256.clear();
    EXPECT_EQ(verificationFailure(noDigest), "文件校验失败（期望 200000 字节，实际 200000 字节）");

    LanDownloadRequest otherDigest = request(body, {peer.url("/f")});
    otherDigest.expectedSha256 = sha256Of("something else");
    EXPECT_EQ(verificationFailure(otherDigest), "文件校验失败（期望 200000 字节，实际 200000 字节）");

    // The digest still fits the served body here, so the size comparison alone has to reject it.
    LanDownloadRequest shortBody = request(body, {peer.url("/f")});
    shortBody.expectedSize = 300'000;
    EXPECT_EQ(verificationFailure(shortBody), "文件校验失败（期望 300000 字节，实际 200000 字节）");

    EXPECT_EQ(savedFiles(), QStringList{});
}

TEST_F(LanDownloadTest, CancellingDuringTheLastChunkLeavesNoFile)
{
    const QByteArray body = downloadBody(2'000'000);
    ScriptedServer peer;
    peer.set("/f", Script{.body = body});
    LanDownloadRequest r = request(body, {peer.url("/f")});
    r.progress = [this, size = body.size()](qint64 bytes) {
        progress.append(bytes);
        // The flag is raised by the report of the final byte: everything has arrived, but the file
        // has not been handed over yet. The download has to look at the flag once more after that.
        cancel = bytes == size;
    };
    EXPECT_EQ(runUntil(downloadViaLocalHttp(std::move(r))), std::nullopt);
    EXPECT_EQ(progress.last(), body.size());
    EXPECT_EQ(savedFiles(), QStringList{});

    // Cancelled midway, the GET stops and nothing is left either.
    progress.clear();
    // Still true from the first half; left so, the second download would be cancelled before it
    // began.
    cancel = false;
    LanDownloadRequest midway = request(body, {peer.url("/f")});
    midway.progress = [this](qint64 bytes) {
        progress.append(bytes);
        cancel = bytes > 500'000;
    };
    EXPECT_EQ(runUntil(downloadViaLocalHttp(std::move(midway))), std::nullopt);
    // Raised past 500,000 of 2,000,000 bytes, the flag has to stop the transfer well before its
    // end.
    EXPECT_LT(progress.last(), body.size());
    EXPECT_EQ(savedFiles(), QStringList{});
}

TEST_F(LanDownloadTest, TwoReceptionsOfOneNameGiveTwoIntactFiles)
{
    const QByteArray first = downloadBody(700'000);
    // The same length as first but taken from offset 200,000 of the pattern, so it begins with 131
    // instead of 0. Bytes that strayed into the other file would show.
    const QByteArray second = downloadBody(900'000).right(700'000);
    ScriptedServer peer;
    peer.set("/first", Script{.body = first, .paced = true});
    peer.set("/second", Script{.body = second, .paced = true});
    // Both at once, so that each writes while the other is under way.
    auto a = downloadViaLocalHttp(request(first, {peer.url("/first")}));
    // Waiting for the second download turns the event loop for the first one as well. Both ask for
    // report.pdf, so their names collide.
    const std::optional<QString> savedSecond = runUntil(downloadViaLocalHttp(request(second, {peer.url("/second")})));
    const std::optional<QString> savedFirst = runUntil(std::move(a));
    ASSERT_TRUE(savedFirst && savedSecond);
    EXPECT_NE(*savedFirst, *savedSecond);
    EXPECT_EQ(orvane::test::readFile(*savedFirst), first);
    EXPECT_EQ(orvane::test::readFile(*savedSecond), second);
    EXPECT_EQ(savedFiles().size(), 2);
}

TEST_F(LanDownloadTest, TheResponseHeadMayTakeLongerThanTheConnectTimeout)
{
    const QByteArray body = downloadBody(10'000);
    ScriptedServer peer;
    // HEAD is answered at once and only the GET is slow, so the probe cannot be what fails.
    peer.set("/slow", Script{.getHeadDelayMs = 900, .body = body});
    LanDownloadRequest r = request(body, {peer.url("/slow")});
    r.connectTimeoutMs = 300;
    // The 300 ms set by request() is shorter than the 900 ms delay and would end the GET first,
    // hiding what the connect time-out does.
    r.idleTimeoutMs = 15'000;
    const std::optional<QString> saved = runUntil(downloadViaLocalHttp(std::move(r)));
    ASSERT_TRUE(saved);
    EXPECT_EQ(orvane::test::readFile(*saved), body);
}

TEST_F(LanDownloadTest, ProbesPickDistinctReachableUrlsWithinTheWindow)
{
    const QByteArray body = downloadBody(50'000);
    ScriptedServer peer;
    peer.set("/f", Script{.body = body});
    peer.set("/late", Script{.headDelayMs = 500, .body = body});
    // Listening and closing again yields a port that refuses connections; the number has to be
    // read before close().
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/f").arg(closed.serverPort());
    closed.close();

    const QString url = peer.url("/f");
    QString otherSpelling = url;
    otherSpelling.replace("http://", "HTTP://");
    // Two entries are no http URLs, one is refused, and three spell the same address with a
    // different scheme case or a leading space. A single HEAD for /f shows that those three were
    // merged before probing.
    const std::optional<QString> saved = runUntil(downloadViaLocalHttp(
        request(body, {"not a url", "127.0.0.1:5/f", refused, url, otherSpelling, " " + url, peer.url("/late")})));
    ASSERT_TRUE(saved);
    EXPECT_EQ(peer.count("HEAD", "/f"), 1);
    EXPECT_EQ(peer.count("GET", "/f"), 1);

    // An answer later than the window after the first is not waited for:
    // when the quick one breaks off, the download ends without it.
    ScriptedServer flaky;
    flaky.set("/quick", Script{.body = body, .breakAfter = 1000});
    flaky.set("/late", Script{.headDelayMs = 500, .body = body});
    // /late stands first in the list, yet the quick answer decides. Its 500 ms lie outside the
    // window, while the 40 ms used in the tests above lie inside.
    EXPECT_EQ(runUntil(downloadViaLocalHttp(request(body, {flaky.url("/late"), flaky.url("/quick")}))), std::nullopt);
    EXPECT_EQ(flaky.count("GET", "/late"), 0);

    // None reachable, or cancelled before starting: nothing is asked for.
    EXPECT_EQ(runUntil(downloadViaLocalHttp(request(body, {refused}))), std::nullopt);
    cancel = true;
    EXPECT_EQ(runUntil(downloadViaLocalHttp(request(body, {url}))), std::nullopt);
    // Still the one probe from the first download: the cancelled request did not even send a HEAD.
    EXPECT_EQ(peer.count("HEAD", "/f"), 1);
    EXPECT_EQ(savedFiles(), QStringList{"report.pdf"});
}

} // namespace
