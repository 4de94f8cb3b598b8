/*
 * Tests how caught exceptions become ApiException values with a code the client can act on.
 * describe turns an exception into one line of text, classify chooses a network code from the kind
 * of error, its wording and the host, and classifyKnownClientError picks out plugin, platform,
 * storage and bad-data errors and returns nothing for the rest. The texts made for Qt's network
 * and socket errors must be worded so that classify can read them back, so those tests run both
 * steps in sequence. The final test does the same with a real refused connection.
 */
#include "core/errors/client_errors.h"
#include "core/errors/error_messages.h"
#include "core/errors/network_failure.h"
#include "core/json/json_format_exception.h"
#include "core/platform/platform_channels.h"
#include "support/run_until.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <boost/json.hpp>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <simdjson.h>

using namespace orvane;

namespace {

// The exception is stored under its static type, so it must be passed as the exact type under
// test; one passed through a base reference would be cut down to the base.
template <typename E> std::exception_ptr err(E e)
{
    return std::make_exception_ptr(std::move(e));
}

// The exception must have details, since the optional is not checked here. A missing key or a
// value that is not a string throws and so fails the test.
QString detail(const ApiException &e, const char *key)
{
    const auto &v = e.details()->at(key);
    return QString::fromUtf8(v.as_string().data(), qsizetype(v.as_string().size()));
}

// Not a loopback host, so a refused connection to it gives NETWORK_REFUSED and not
// NETWORK_LOOPBACK.
const QUrl kRemote(QStringLiteral("https://api.orvane.cn/api/v1/tasks"));

// Code, message and details are joined by " · " and absent parts leave no separator behind: E_D
// without a message gives "E_D · raw". A map is written as compact JSON, a string as it is. The
// flag of TlsException chooses between the prefixes "TLS handshake" and "TLS". A thrown value that
// is no exception at all, such as 42, still gets a text.
TEST(NetworkFailureDescribe, EveryKindOfError)
{
    struct Case {
        std::exception_ptr error;
        const char *expected;
    };
    const Case cases[] = {
        {err(PlatformException("E_IO", QStringLiteral("disk gone"), QVariantMap{{"path", "/x"}})),
         R"(E_IO · disk gone · {"path":"/x"})"},
        {err(PlatformException("E_ONLY")), "E_ONLY"},
        {err(PlatformException("E_D", std::nullopt, QStringLiteral("raw"))), "E_D · raw"},
        {err(HttpClientException("Connection refused (NSURLErrorDomain/-1004)", kRemote)),
         "Connection refused (NSURLErrorDomain/-1004)"},
        {err(SocketException("Connection reset", QStringLiteral("errno = 104"))), "Connection reset · errno = 104"},
        {err(SocketException("Broken pipe")), "Broken pipe"},
        {err(TlsException("certificate expired", true)), "TLS handshake: certificate expired"},
        {err(TlsException("bad record mac")), "TLS: bad record mac"},
        {err(TimeoutException("no answer in 25000 ms")), "TimeoutException: no answer in 25000 ms"},
        {err(JsonFormatException("字段 a 应为对象，实际为 null")), "JsonFormatException: 字段 a 应为对象，实际为 null"},
        {err(ApiException("NOT_FOUND", "gone", 404)), "ApiException(NOT_FOUND http=404) gone"},
        {err(std::runtime_error("plain failure")), "plain failure"},
        {err(MissingPluginException("orvane/media", "pick")),
         "MissingPluginException(No implementation found for method pick on channel orvane/media)"},
        {err(42), "unknown error"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NetworkFailure::describe(c.error), QString::fromUtf8(c.expected));
}

TEST(NetworkFailureClassify, ByDescriptionAndHost)
{
    struct Case {
        // A factory, so each call builds a fresh exception; the loop calls it once to classify and
        // once more to label the check.
        std::function<std::exception_ptr()> error;
        const char *url;
        const char *code;
    };
    // Captures only the pointer, which is enough for string literals. The exception's own URL is
    // empty, so the host can only come from the URL given to classify.
    auto http = [](const char *m) { return [m] { return err(HttpClientException(m, QUrl())); }; };
    const Case cases[] = {
        {[] { return err(TimeoutException()); }, "http://127.0.0.1:8080/x", "NETWORK_TIMEOUT"},
        {http("Connection timed out"), "http://localhost/x", "NETWORK_TIMEOUT"},
        {http("read TIMEOUT"), "https://api.orvane.cn/x", "NETWORK_TIMEOUT"},
        {http("Cleartext HTTP traffic not permitted"), "http://api.orvane.cn/x", "NETWORK_CLEARTEXT_BLOCKED"},
        {http("Failed host lookup: 'api.orvane.cn'"), "https://api.orvane.cn/x", "NETWORK_DNS_FAILED"},
        {http("A server with the specified hostname could not be found."), "https://a.b/x", "NETWORK_DNS_FAILED"},
        {http("nodename nor servname provided"), "https://a.b/x", "NETWORK_DNS_FAILED"},
        {http("SSL peer shut down; connection refused"), "https://a.b/x", "NETWORK_TLS_FAILED"},
        {[] { return err(TlsException("bad certificate", true)); }, "https://a.b/x", "NETWORK_TLS_FAILED"},
        {http("An SSL error has occurred and a secure connection to the server cannot be made."), "https://a.b/x",
         "NETWORK_TLS_FAILED"},
        {http("Connection refused"), "https://api.orvane.cn/x", "NETWORK_REFUSED"},
        {http("Could not connect to the server."), "https://api.orvane.cn/x", "NETWORK_REFUSED"},
        {http("Connection refused"), "http://127.0.0.1:3000/x", "NETWORK_LOOPBACK"},
        {http("Connection refused"), "http://[::1]:3000/x", "NETWORK_LOOPBACK"},
        {http("Connection refused"), "http://10.0.2.2/x", "NETWORK_LOOPBACK"},
        {http("Connection refused"), "http://LOCALHOST/x", "NETWORK_LOOPBACK"},
        // The fake service's address is not a loopback host for this rule.
        {http("Connection refused"), "http://127.0.0.2:3000/x", "NETWORK_REFUSED"},
        {http("The network connection was lost."), "https://api.orvane.cn/x", "NETWORK_UNREACHABLE"},
        {[] { return err(MissingPluginException("orvane/native_http_probe", "request")); }, "https://a.b/x",
         "NETWORK_UNREACHABLE"},
        {[] { return err(PlatformException("NSURLErrorDomain", QStringLiteral("The request timed out."))); },
         "https://a.b/x", "NETWORK_TIMEOUT"},
    };
    for (const Case &c : cases) {
        const ApiException e = NetworkFailure::classify(c.error(), QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(e.code(), QString::fromLatin1(c.code)) << NetworkFailure::describe(c.error()).toStdString();
        EXPECT_TRUE(e.isNetwork());
        // Each code in the table counts as offline, including the TLS and cleartext ones, so a
        // code added to classify has to be added to that class as well.
        EXPECT_TRUE(NetworkFailure::isOfflineClass(e.code()));
    }
}

// The wording is matched in any letter case, yet the details keep the native text exactly as it
// came.
TEST(NetworkFailureClassify, ResultCarriesTheTableMessageAndNativeDetails)
{
    const ApiException e =
        NetworkFailure::classify(err(HttpClientException("Connection REFUSED by Peer", kRemote)), kRemote);
    EXPECT_EQ(e.code(), QStringLiteral("NETWORK_REFUSED"));
    EXPECT_EQ(e.message(), QStringLiteral("服务器拒绝了连接，可能正在维护，请稍后重试。"));
    // No HTTP answer arrived, so there is neither a status nor a request id to report.
    EXPECT_FALSE(e.httpStatus());
    EXPECT_FALSE(e.requestId());
    EXPECT_EQ(detail(e, "native"), QStringLiteral("Connection REFUSED by Peer"));
    EXPECT_EQ(detail(e, "host"), QStringLiteral("api.orvane.cn"));
    EXPECT_EQ(e.details()->size(), 2u);

    // An ApiException passes through classify unchanged, so a service error such as this 409 is
    // not turned into a network error.
    const ApiException api("TASK_FROZEN", "frozen", 409, QStringLiteral("r1"));
    const ApiException same = NetworkFailure::classify(err(api), kRemote);
    EXPECT_EQ(same.toString(), api.toString());
    EXPECT_FALSE(same.isNetwork());
}

TEST(NetworkFailureKnownClientError, Table)
{
    struct Case {
        std::function<std::exception_ptr()> error;
        const char *code; // nullptr: not a known client error
        // The name expected under "type" in the details; for errors from libraries it includes the
        // namespace.
        const char *type;
    };
    // A platform error is judged by its code and not by its message: camera_denied stays
    // CLIENT_PLATFORM_ERROR although its message contains "storage". Network errors and
    // programming errors are not claimed here and give no result.
    const Case cases[] = {
        {[] { return err(MissingPluginException("orvane/media", "pick")); }, "CLIENT_PLUGIN_MISSING",
         "MissingPluginException"},
        {[] { return err(PlatformException("KeyStore_Unavailable")); }, "CLIENT_STORAGE_FAILED", "PlatformException"},
        {[] { return err(PlatformException("E_STORAGE_FULL")); }, "CLIENT_STORAGE_FAILED", "PlatformException"},
        {[] { return err(PlatformException("camera_denied", QStringLiteral("storage later"))); },
         "CLIENT_PLATFORM_ERROR", "PlatformException"},
        {[] { return err(FileSystemException::fromErrno("Cannot open file", "/tmp/x", ENOENT)); },
         "CLIENT_STORAGE_FAILED", "FileSystemException"},
        {[] {
             return err(
                 std::filesystem::filesystem_error("rename", std::make_error_code(std::errc::permission_denied)));
         },
         "CLIENT_STORAGE_FAILED", "std::filesystem::filesystem_error"},
        {[] { return err(JsonFormatException("字段 a 应为对象，实际为 null")); }, "INVALID_RESPONSE",
         "JsonFormatException"},
        {[] { return err(JsonParseException("invalid JSON")); }, "INVALID_RESPONSE", "JsonParseException"},
        {[] { return err(simdjson::simdjson_error(simdjson::TAPE_ERROR)); }, "INVALID_RESPONSE",
         "simdjson::simdjson_error"},
        {[] {
             // Lets Boost raise its own error on a cut-off document. The type alone does not
             // decide: the next row throws the same boost::system::system_error with an I/O code
             // and must not be recognised as a bad response.
             try {
                 boost::json::parse("{\"a\":");
             } catch (...) {
                 // The returned pointer keeps the exception alive after the catch block has ended.
                 return std::current_exception();
             }
             return std::exception_ptr();
         },
         "INVALID_RESPONSE", "boost::system::system_error"},
        {[] { return err(boost::system::system_error(std::make_error_code(std::errc::io_error))); }, nullptr, nullptr},
        {[] { return err(std::logic_error("programming error")); }, nullptr, nullptr},
        {[] { return err(HttpClientException("Connection refused", kRemote)); }, nullptr, nullptr},
        {[] { return err(TimeoutException()); }, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        // One exception serves both the classification and the description, so the native text
        // compared below belongs to the very object that was classified.
        const std::exception_ptr error = c.error();
        const auto e = NetworkFailure::classifyKnownClientError(error);
        const std::string what = NetworkFailure::describe(error).toStdString();
        if (!c.code) {
            EXPECT_FALSE(e) << what;
            continue;
        }
        // Must come before the result is dereferenced. As an ASSERT it ends the test at once, so
        // the rows after a failing one are not run.
        ASSERT_TRUE(e) << what;
        EXPECT_EQ(e->code(), QString::fromLatin1(c.code)) << what;
        EXPECT_EQ(e->message(), ErrorMessages::messageFor(e->code()));
        EXPECT_EQ(detail(*e, "type"), QString::fromLatin1(c.type));
        EXPECT_EQ(detail(*e, "native"), NetworkFailure::describe(error));
        EXPECT_FALSE(e->isNetwork());
        EXPECT_FALSE(e->httpStatus());
    }
    // An ApiException comes back unchanged from this function too, instead of giving an empty
    // result.
    const ApiException api("AUTH_REQUIRED", "请先登录。", 401);
    EXPECT_EQ(NetworkFailure::classifyKnownClientError(err(api))->toString(), api.toString());
}

TEST(NetworkFailureTest, LoopbackHosts)
{
    for (const char *u :
         {"http://localhost:1/", "http://127.0.0.1/", "http://[::1]:9/", "http://10.0.2.2/", "ws://LocalHost/"})
        EXPECT_TRUE(NetworkFailure::isLoopback(QUrl(QString::fromLatin1(u)))) << u;
    for (const char *u :
         {"http://127.0.0.2/", "http://localhost.example.com/", "https://api.orvane.cn/", "http://10.0.2.3/", ""})
        EXPECT_FALSE(NetworkFailure::isLoopback(QUrl(QString::fromLatin1(u)))) << u;
}

// The only link between the Qt error and the final code is the text in the middle, so a change in
// the wording on one side must be matched by the rules on the other.
TEST(NetworkFailureTest, QtNetworkErrorsDescribeInTheClassifiersWords)
{
    using E = QNetworkReply::NetworkError;
    struct Case {
        E error;
        const char *qtText;
        const char *code;
    };
    // The host name in the HostNotFoundError row contains "timeout" and "ssl", words that would
    // lead classify to another code if Qt's text were passed on. Rows with an empty text show that
    // the error value alone is enough.
    const Case cases[] = {
        {E::TimeoutError, "Socket operation timed out", "NETWORK_TIMEOUT"},
        {E::ProxyTimeoutError, "", "NETWORK_TIMEOUT"},
        // Qt's own text names the host; it must not steer the classification.
        {E::HostNotFoundError, "Host timeout-ssl.example.com not found", "NETWORK_DNS_FAILED"},
        {E::ConnectionRefusedError, "Connection refused", "NETWORK_REFUSED"},
        {E::ProxyConnectionRefusedError, "", "NETWORK_REFUSED"},
        {E::SslHandshakeFailedError, "SSL handshake failed: The certificate has expired", "NETWORK_TLS_FAILED"},
        {E::SslHandshakeFailedError, "", "NETWORK_TLS_FAILED"},
        {E::RemoteHostClosedError, "Connection closed", "NETWORK_UNREACHABLE"},
        {E::TemporaryNetworkFailureError, "", "NETWORK_UNREACHABLE"},
        {E::UnknownNetworkError, "Network unreachable", "NETWORK_UNREACHABLE"},
    };
    for (const Case &c : cases) {
        const QString d = NetworkFailure::describeNetworkError(c.error, QString::fromLatin1(c.qtText));
        const ApiException e = NetworkFailure::classify(err(HttpClientException(d, kRemote)), kRemote);
        EXPECT_EQ(e.code(), QString::fromLatin1(c.code)) << d.toStdString();
    }
    // For a failed handshake Qt's reason is kept after the prefix, and further text may follow it.
    EXPECT_TRUE(NetworkFailure::describeNetworkError(E::SslHandshakeFailedError, "The certificate has expired")
                    .startsWith(QStringLiteral("TLS handshake: The certificate has expired")));

    using S = QAbstractSocket::SocketError;
    // Socket errors are described from the enum value alone, with no text from Qt, and must reach
    // the same codes as their network counterparts.
    const std::pair<S, const char *> sockets[] = {
        {S::SocketTimeoutError, "NETWORK_TIMEOUT"},     {S::HostNotFoundError, "NETWORK_DNS_FAILED"},
        {S::ConnectionRefusedError, "NETWORK_REFUSED"}, {S::SslHandshakeFailedError, "NETWORK_TLS_FAILED"},
        {S::SslInternalError, "NETWORK_TLS_FAILED"},    {S::NetworkError, "NETWORK_UNREACHABLE"},
    };
    for (const auto &[s, code] : sockets) {
        const QString d = NetworkFailure::describeSocketError(s);
        EXPECT_EQ(NetworkFailure::classify(err(SocketException(d)), kRemote).code(), QString::fromLatin1(code))
            << d.toStdString();
    }
}

TEST(NetworkFailureTest, RealRefusedConnectionIsClassifiedAsRefused)
{
    // Nothing listens on port 1 of the loopback network.
    const QUrl url(QStringLiteral("http://127.0.0.2:1/health"));
    QNetworkAccessManager nam;
    // The caller owns the reply. It is declared after the manager and so destroyed before it,
    // while the manager, its parent, still exists.
    std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(url)));
    // The request runs asynchronously, so the error and its text are read only once the reply has
    // finished.
    ASSERT_TRUE(orvane::test::waitUntil([&] { return reply->isFinished(); }));
    // Confirms first that the system really refused the connection, so a different network setup
    // is not mistaken for a wrong classification.
    ASSERT_EQ(reply->error(), QNetworkReply::ConnectionRefusedError);
    const QString d = NetworkFailure::describeNetworkError(reply->error(), reply->errorString());
    const ApiException e = NetworkFailure::classify(err(HttpClientException(d, url)), url);
    // The address is local but outside the loopback set of the classifier, so the result is the
    // plain refusal code.
    EXPECT_EQ(e.code(), QStringLiteral("NETWORK_REFUSED"));
    EXPECT_EQ(detail(e, "host"), QStringLiteral("127.0.0.2"));
}

} // namespace
