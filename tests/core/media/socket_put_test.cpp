// The direct socket PUT: when it is taken, what it refuses, and that a
// configured proxy still gets the upload.
#include "core/errors/client_errors.h"
#include "core/media/media_bridge.h"
#include "core/media/socket_put.h"
#include "media_expect_fixture.h"
#include "storage_server_fixture.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// Exercises uploads through MediaBridge, and the check that picks the direct socket path, against
// a loopback StorageServer. An upload test writes a temp file, runs the upload to its end and then
// reads the server's received list to see what came over the wire. The bridge gets the fixture's
// network manager through a callback, so a proxy set on network before the upload applies to it,
// and the fixture must outlive the bridge.
class SocketPutTest : public TempHomeTest {
protected:
    MediaBridge bridge()
    {
        MediaBridgeOptions options;
        options.network = [this] { return &network; };
        options.transferInactivityMs = 5000;
        return MediaBridge(options);
    }
    QString fileWith(const QByteArray &content)
    {
        const QString path = QDir(home.path()).filePath(QStringLiteral("put.bin"));
        writeFile(path, content);
        return path;
    }

    ScopedChannelRegistry channels;
    QNetworkAccessManager network;
    StorageServer server;
};

TEST_F(SocketPutTest, DirectPathOnlyForPlainHttpWithoutProxy)
{
    struct Case {
        const char *url;
        bool direct;
    };
    // The upper-case scheme without a port must still count as plain http. TLS, user info in the
    // URL and a foreign scheme each rule the direct path out.
    const Case cases[] = {
        {"http://127.0.0.2:9000/b/x?sig=1", true}, {"HTTP://127.0.0.2/b/x", true}, {"https://127.0.0.2/b/x", false},
        {"http://user:pw@127.0.0.2/b/x", false},   {"ftp://127.0.0.2/x", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(SocketPut::directPutApplies(&network, QUrl(QString::fromLatin1(c.url))), c.direct);
    }
    // Same manager, host, port and path as the first case above, so the proxy is what turns the
    // answer from true to false.
    network.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.2"), 3128));
    EXPECT_FALSE(SocketPut::directPutApplies(&network, QUrl(QStringLiteral("http://127.0.0.2:9000/b/x"))));
}

TEST_F(SocketPutTest, ConfiguredProxyStillCarriesTheUpload)
{
    // The storage server stands in for the proxy: a proxied request names the
    // whole URL in its request line.
    const QUrl proxy = server.url(QStringLiteral("/"));
    network.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host(), quint16(proxy.port())));
    const QString path = fileWith("through the proxy");
    MediaBridge b = bridge();
    // Names under .invalid never resolve, so this upload can arrive only if the proxy is the one
    // contacted.
    runUntil(b.upload(QUrl(QStringLiteral("http://storage.invalid/b/x.bin")), path));
    ASSERT_EQ(server.received.size(), 1);
    EXPECT_EQ(server.received.first().target, "http://storage.invalid/b/x.bin");
    EXPECT_EQ(server.received.first().body, "through the proxy");
}

TEST_F(SocketPutTest, HeadersThatWouldSplitTheRequestAreRefusedBeforeSending)
{
    const QString path = fileWith("payload");
    MediaBridge b = bridge();
    // One header per way to break the framing: a CRLF in a value that would add an x-evil line, a
    // newline in a name, and a NUL in a value.
    const HttpHeaders injected[] = {
        HttpHeaders{{QStringLiteral("content-type"), QStringLiteral("image/png\r\nx-evil: 1")}},
        HttpHeaders{{QStringLiteral("x-a\nb"), QStringLiteral("v")}},
        HttpHeaders{{QStringLiteral("x-a"), QString(QChar(0)) + QStringLiteral("v")}},
    };
    for (const HttpHeaders &headers : injected) {
        bool failed = false;
        try {
            runUntil(b.upload(server.url(QStringLiteral("/b/x")), path, headers));
        } catch (const HttpClientException &) {
            failed = true;
        }
        EXPECT_TRUE(failed);
    }
    // The server adds an entry as soon as it accepts a connection, before reading a byte. After 50
    // ms of event loop an empty list therefore means that no connection was accepted at all.
    runFor(50);
    EXPECT_TRUE(server.received.isEmpty());
}

TEST_F(SocketPutTest, FramingHeadersAreTheTransfersOwn)
{
    const QString path = fileWith(QByteArray(1000, 'x'));
    MediaBridge b = bridge();
    // The file holds 1000 bytes, so a length of 5 passed through would make the server treat the
    // request as complete after 5.
    runUntil(b.upload(server.url(QStringLiteral("/b/x")), path,
                      HttpHeaders{{QStringLiteral("Content-Length"), QStringLiteral("5")},
                                  {QStringLiteral("Transfer-Encoding"), QStringLiteral("chunked")},
                                  {QStringLiteral("Content-Type"), QStringLiteral("text/plain")}}));
    ASSERT_EQ(server.received.size(), 1);
    const auto &r = server.received.first();
    EXPECT_EQ(r.headers.value("content-length"), "1000");
    EXPECT_FALSE(r.headers.contains("transfer-encoding"));
    EXPECT_EQ(r.headers.value("content-type"), "text/plain");
    EXPECT_EQ(r.body.size(), 1000);
}

} // namespace
