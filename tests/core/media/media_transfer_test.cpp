// Uploads and downloads over HTTP against a loopback storage server, through
// the bridge with no native transfer (no handler for capabilities).
#include "core/media/media_bridge.h"
#include "media_expect_fixture.h"
#include "storage_server_fixture.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Exercises the bridge's own HTTP path end to end: a test scripts how the server behaves, runs an
// upload or download, then checks the request received, the target file and any leftover part
// files. Bridges come from one fixture method that sets the inactivity limit and shares the
// fixture's network manager, so a script must be set before the transfer starts. Test content
// comes from a generator with a fixed seed, so it repeats from run to run. It fills whole 32-bit
// words, so sizes must be multiples of 4 or the last bytes stay uninitialised.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator rng(7);
    rng.fillRange(reinterpret_cast<quint32 *>(bytes.data()), size / 4);
    return bytes;
}

class MediaTransferTest : public TempHomeTest {
protected:
    // The option holds a callback that captures the fixture, so the returned bridge must not
    // outlive it; the tests keep it as a local variable. The limit is in milliseconds.
    MediaBridge bridgeWithInactivity(qint64 ms)
    {
        MediaBridgeOptions options;
        options.network = [this] { return &network; };
        options.transferInactivityMs = ms;
        return MediaBridge(options);
    }

    QString fileWith(const QByteArray &content, const QString &name = "upload.bin")
    {
        const QString path = QDir(home.path()).filePath(name);
        writeFile(path, content);
        return path;
    }

    // Files in the folder whose names contain ".part-".
    QStringList partFiles(const QString &dir) const
    {
        // Hidden entries are included so that a part file whose name starts with a dot would be
        // found too.
        return QDir(dir).entryList({QStringLiteral("*.part-*")}, QDir::Files | QDir::Hidden);
    }

    ScopedChannelRegistry channels; // no handlers at all
    QNetworkAccessManager network;
    StorageServer server;
};

TEST_F(MediaTransferTest, UploadStreamsTheFileWithItsHeadersAndLength)
{
    const QByteArray content = randomBytes(3 << 20);
    const QString path = fileWith(content);
    server.script.status = 201;
    MediaBridge bridge = bridgeWithInactivity(5000);

    runUntil(bridge.upload(server.url("/bucket/a.bin?sig=1"), path,
                           HttpHeaders{{QStringLiteral("Content-Type"), QStringLiteral("image/png")},
                                       {QStringLiteral("x-amz-meta-k"), QStringLiteral("v")}}));

    // Stops the test here if no request came in, because first() must not be called on an empty
    // list.
    ASSERT_EQ(server.received.size(), 1);
    const auto &request = server.received.first();
    EXPECT_EQ(request.method, "PUT");
    EXPECT_EQ(request.target, "/bucket/a.bin?sig=1");
    EXPECT_EQ(request.headers.value("content-type"), "image/png");
    EXPECT_EQ(request.headers.value("x-amz-meta-k"), "v");
    EXPECT_EQ(request.headers.value("content-length"), QByteArray::number(content.size()));
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of bytes, which
    // EXPECT_EQ would do.
    EXPECT_TRUE(request.body == content);
}

TEST_F(MediaTransferTest, UploadAnsweredOutside2xxFailsWithTheStatus)
{
    const QString path = fileWith("payload");
    MediaBridge bridge = bridgeWithInactivity(5000);
    // 302 belongs here as well: a redirect answer to an upload is a failure with its own status,
    // HTTP_302. The server's error body does not appear in the message.
    for (int status : {403, 500, 302}) {
        SCOPED_TRACE(status);
        server.script.status = status;
        server.script.body = "<Error>denied</Error>";
        const auto e = mediaFailure(bridge.upload(server.url("/x"), path));
        EXPECT_EQ(codeAndMessage(e), codeAndMessage(QStringLiteral("HTTP_%1").arg(status),
                                                    QStringLiteral("上传失败（HTTP %1）").arg(status)));
    }
}

// A long upload on a slow link keeps going as long as bytes move: the limit
// is on inactivity, not on the whole transfer.
TEST_F(MediaTransferTest, SlowUploadLongerThanThePeriodCompletes)
{
    const QByteArray content = randomBytes(40 << 20);
    const QString path = fileWith(content);
    // 1 MiB every 50 ms means 40 MiB needs about 2000 ms, well over the 800 ms limit, while each
    // single pause stays far below it. A limit on the whole transfer would therefore fail this
    // test.
    server.script.readChunk = 1 << 20; // at most 20 MiB/s
    server.script.readIntervalMs = 50;
    const qint64 period = 800;
    MediaBridge bridge = bridgeWithInactivity(period);

    QElapsedTimer clock;
    clock.start();
    runUntil(bridge.upload(server.url("/slow"), path), 60000);
    // The server cannot have read 40 MiB in less than 40 ticks of 50 ms.
    EXPECT_GT(clock.elapsed(), 2 * period);
    ASSERT_EQ(server.received.size(), 1);
    EXPECT_TRUE(server.received.first().body == content);
}

TEST_F(MediaTransferTest, StalledTransfersTimeOutByInactivity)
{
    MediaBridge bridge = bridgeWithInactivity(300);
    {
        SCOPED_TRACE("upload: the server stops reading the body midway");
        // Far more than the 1 MiB the server reads, so the rest cannot simply disappear into
        // socket buffers and the upload really stalls with data unsent.
        const QString path = fileWith(randomBytes(48 << 20));
        server.script.stopReadingAfter = 1 << 20;
        const auto e = mediaFailure(bridge.upload(server.url("/stall"), path), 30000);
        EXPECT_EQ(codeAndMessage(e), codeAndMessage("NETWORK_TIMEOUT", "上传超时"));
    }
    {
        SCOPED_TRACE("upload: the body is read but never answered");
        // Clears the previous block's script; otherwise its read limit would still apply.
        server.script = {};
        // The whole body has been sent by now, so this shows that the inactivity limit also covers
        // the wait for the answer.
        server.script.neverAnswer = true;
        const QString path = fileWith("small", "small.bin");
        const auto e = mediaFailure(bridge.upload(server.url("/silent"), path));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code(), "NETWORK_TIMEOUT");
    }
    {
        SCOPED_TRACE("download: the body stops halfway and the connection stays open");
        server.script = {};
        server.script.body = randomBytes(4096);
        // Twice the 4096 bytes actually sent, so the client keeps waiting for the other half until
        // the limit ends it.
        server.script.declaredLength = 8192;
        const QString dest = QDir(home.path()).filePath("in/stalled.bin");
        const auto e = mediaFailure(bridge.download(server.url("/half"), dest));
        EXPECT_EQ(codeAndMessage(e), codeAndMessage("NETWORK_TIMEOUT", "下载超时"));
        EXPECT_FALSE(QFile::exists(dest));
        EXPECT_TRUE(partFiles(QFileInfo(dest).path()).isEmpty());
    }
}

TEST_F(MediaTransferTest, DownloadWritesThroughAPartFileRenamedOverTheTarget)
{
    const QByteArray content = randomBytes(5 << 20);
    server.script.body = content;
    const QString dest = QDir(home.path()).filePath("new/folder/file.bin");
    // Puts an older file in the way, so the download has to replace an existing target and not
    // just create a new one.
    writeFile(QDir(home.path()).filePath("new/folder/file.bin"), "old content");
    MediaBridge bridge = bridgeWithInactivity(5000);

    runUntil(bridge.download(server.url("/obj?X-Signature=abc"), dest));

    EXPECT_TRUE(readFile(dest) == content);
    // Only the owner may read and write the downloaded file.
    EXPECT_EQ(fileMode(dest), 0600);
    EXPECT_TRUE(partFiles(QFileInfo(dest).path()).isEmpty());
    ASSERT_EQ(server.received.size(), 1);
    EXPECT_EQ(server.received.first().method, "GET");
}

TEST_F(MediaTransferTest, FailedDownloadsLeaveNoPartFileAndKeepTheTarget)
{
    const QString dir = QDir(home.path()).filePath("dl");
    const QString dest = QDir(dir).filePath("keep.bin");
    writeFile(dest, "previous");
    MediaBridge bridge = bridgeWithInactivity(5000);

    // 206 is refused although it is a 2xx status, since it would leave only a piece of the file.
    // In the last case the status is a good 200 but the connection closes after 500 of 1000 bytes,
    // so the failure is a network one and carries no HTTP code.
    struct Case {
        const char *name;
        StorageServer::Script script;
        QString code;
        QString message;
    } cases[] = {
        {"partial content is not a download", {.status = 206, .body = "part"}, "HTTP_206", "下载失败（HTTP 206）"},
        {"not found", {.status = 404, .body = "missing"}, "HTTP_404", "下载失败（HTTP 404）"},
        {"body interrupted by the server",
         {.status = 200, .body = randomBytes(500), .declaredLength = 1000, .closeAfterBody = true},
         "NETWORK_UNREACHABLE",
         "网络不可用，下载失败"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.script = c.script;
        const auto e = mediaFailure(bridge.download(server.url("/obj"), dest));
        EXPECT_EQ(codeAndMessage(e), codeAndMessage(c.code, c.message));
        // Checked after each case, so no failure may have touched the content written before the
        // loop.
        EXPECT_EQ(readFile(dest), "previous");
        EXPECT_TRUE(partFiles(dir).isEmpty()) << partFiles(dir).join(", ").toStdString();
    }
}

TEST_F(MediaTransferTest, UnreachableServerIsANetworkFailure)
{
    QTcpServer closed;
    // Port 0 lets the system pick a free port. Closing the listener again leaves an address where
    // connections are refused, without relying on a fixed port number.
    closed.listen(QHostAddress("127.0.0.2"), 0);
    const QUrl url(QStringLiteral("http://127.0.0.2:%1/x").arg(closed.serverPort()));
    closed.close(); // nothing listens there now
    MediaBridge bridge = bridgeWithInactivity(5000);
    const QString path = fileWith("data");

    auto e = mediaFailure(bridge.upload(url, path));
    EXPECT_EQ(codeAndMessage(e), codeAndMessage("NETWORK_UNREACHABLE", "网络不可用，上传失败"));

    const QString dest = QDir(home.path()).filePath("x.bin");
    e = mediaFailure(bridge.download(url, dest));
    EXPECT_EQ(codeAndMessage(e), codeAndMessage("NETWORK_UNREACHABLE", "网络不可用，下载失败"));
    // The target would lie directly in the home folder, so that is where a forgotten part file
    // would show up.
    EXPECT_TRUE(partFiles(home.path()).isEmpty());
}

} // namespace
