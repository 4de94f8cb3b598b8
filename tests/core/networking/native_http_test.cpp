// The whole stack against the fake service: ApiClient → ApiTransport →
// NativeUrlSessionClient → orvane/native_http_probe → QNetworkAccessManager →
// a real HTTP server on loopback.

#include "net_test_support.h"

#include "core/config/app_config.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_http_channel.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "support/fake_channels.h"
#include "support/fake_service/fake_service.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace orvane::test {
namespace {

boost::json::object thing(const char *id)
{
    return boost::json::object{{"id", id}, {"name", "café 岚驿"}};
}

class NativeHttpTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(service->isRunning());
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
        DesktopNetworkPrefs::bypassProxy().set(false);
        registerNativeHttpChannel(channels.registry);
        service->on("GET", QStringLiteral("/things/{id}"), [this](const FakeRequest &r) {
            return service->ok(thing(r.params.value("id").toUtf8().constData()));
        });
        service->on("POST", QStringLiteral("/things"),
                    [this](const FakeRequest &r) { return service->ok(service->requireJsonObject(r), 201); });
    }
    void TearDown() override
    {
        DesktopNetworkPrefs::bypassProxy().set(false);
        OfflineState::markOnline();
        OfflineCache::resetForTesting();
    }

    QVariantMap call(QVariantMap args)
    {
        return runUntil(channels.registry.invokeMethod(nativeHttpChannelName(), QStringLiteral("request"), args))
            .toMap();
    }
    QVariantMap getArgs(const QString &url, QVariantMap headers = {})
    {
        return {{"url", url}, {"method", "GET"}, {"headers", headers}};
    }

    ScopedChannelRegistry channels;
    std::unique_ptr<FakeService> service = std::make_unique<FakeService>();
    AppConfig config = AppConfig::parse(service->baseUrl());
    std::shared_ptr<ApiTransport> transport =
        std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>());
    std::shared_ptr<FakeSession> tokens = std::make_shared<FakeSession>();
    ApiClient api{tokens, transport};
};

TEST_F(NativeHttpTest, RoundTripThroughTheNativeChannel)
{
    const JsonBody got = runUntil(api.get(QStringLiteral("/things/t1"), {{"view", "full"}}));
    EXPECT_EQ(jsonText(got), R"({"id":"t1","name":"café 岚驿"})");
    const JsonBody created = runUntil(api.post(QStringLiteral("/things"), boost::json::object{{"title", "审计"}}));
    EXPECT_EQ(jsonText(created), R"({"title":"审计"})");
    runUntil(api.probe());

    ASSERT_EQ(service->requestCount(), 3);
    const FakeRequest get = *service->lastRequest(QStringLiteral("/things/{id}"), "GET");
    EXPECT_EQ(get.rawQuery, QByteArray("view=full"));
    EXPECT_EQ(get.header("authorization"), QByteArray("Bearer access-1"));
    EXPECT_EQ(get.header("accept"), QByteArray("application/json"));
    EXPECT_FALSE(get.hasHeader("idempotency-key"));

    const FakeRequest post = *service->lastRequest(QStringLiteral("/things"), "POST");
    EXPECT_EQ(post.header("content-type"), QByteArray("application/json; charset=utf-8"));
    EXPECT_EQ(post.header("idempotency-key").size(), 36);
    EXPECT_EQ(post.body, QByteArray(R"({"title":"审计"})"));

    const FakeRequest health = *service->lastRequest(QStringLiteral("/health"));
    EXPECT_FALSE(health.hasHeader("authorization"));
}

TEST_F(NativeHttpTest, AnswerFormOfACompletedExchange)
{
    int status = 200;
    service->on("GET", QStringLiteral("/multi"), [&status](const FakeRequest &) {
        return FakeResponse::text(status, "text/plain", "teapot").withHeader("X-Multi", "a").withHeader("x-multi", "b");
    });
    // Qt reports some statuses as protocol errors (400, 418); they are still answers.
    for (int s : {200, 400, 401, 418, 500, 503}) {
        SCOPED_TRACE(s);
        status = s;
        const QVariantMap a = call(getArgs(service->baseUrl() + QStringLiteral("/multi")));
        EXPECT_EQ(a.value("status").toString(), u"ok") << a.value("message").toString().toStdString();
        EXPECT_EQ(a.value("httpStatus").toInt(), s);
        EXPECT_EQ(a.value("bodyBytes").toByteArray(), QByteArray("teapot"));
        const QVariantMap headers = a.value("headers").toMap();
        EXPECT_EQ(headers.value("x-multi").toString(), u"a, b");
        EXPECT_EQ(headers.value("content-type").toString(), u"text/plain");
    }

    // An unknown route is a completed exchange too, whatever its status.
    const QVariantMap missing = call(getArgs(service->baseUrl() + QStringLiteral("/nowhere")));
    EXPECT_EQ(missing.value("status").toString(), u"ok");
    EXPECT_EQ(missing.value("httpStatus").toInt(), 404);
    EXPECT_FALSE(missing.value("bodyBytes").toByteArray().isEmpty());
}

TEST_F(NativeHttpTest, BodiesWithoutCharsetDecodeAsTheirTypeSays)
{
    service->jsonWithoutCharset(onRoute("GET", QStringLiteral("/things/{id}")));
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/things/a")))), R"({"id":"a","name":"café 岚驿"})");

    service->clearFaults();
    service->on("GET", QStringLiteral("/latin"), [this](const FakeRequest &) {
        return service->ok(boost::json::object{{"name", "café"}});
    });
    service->plainTextLatin1(onRoute("GET", QStringLiteral("/latin")));
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/latin")))), R"({"name":"café"})");
}

TEST_F(NativeHttpTest, ServiceErrorsKeepTheirEnvelopeOrStatus)
{
    const ApiException missing = failureOf(api.get(QStringLiteral("/nowhere")));
    EXPECT_EQ(missing.code(), u"NOT_FOUND");
    EXPECT_EQ(missing.httpStatus(), 404);
    EXPECT_TRUE(missing.requestId().has_value());

    service->htmlBadGateway(onRoute("GET", QStringLiteral("/things/{id}")));
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/things/1"))).code(), u"INVALID_RESPONSE");

    service->serverError(502, onRoute("GET", QStringLiteral("/things/{id}")), 1, false);
    const ApiException empty = failureOf(api.get(QStringLiteral("/things/1")));
    EXPECT_EQ(empty.code(), u"INTERNAL_ERROR");
    EXPECT_EQ(empty.message(), u"请求失败（HTTP 502）");
    EXPECT_FALSE(OfflineState::isOffline());
}

TEST_F(NativeHttpTest, A401FromTheServiceIsRefreshedAndRetried)
{
    service->unauthorizedOnce(onRoute("POST", QStringLiteral("/things")));
    const JsonBody r = runUntil(api.post(QStringLiteral("/things"), boost::json::object{{"n", 1}}));
    EXPECT_EQ(jsonText(r), R"({"n":1})");
    const QList<FakeRequest> posts = service->requestsTo(QStringLiteral("/things"), "POST");
    ASSERT_EQ(posts.size(), 2);
    EXPECT_EQ(posts[0].header("authorization"), QByteArray("Bearer access-1"));
    EXPECT_EQ(posts[1].header("authorization"), QByteArray("Bearer access-2"));
    EXPECT_EQ(posts[0].header("idempotency-key"), posts[1].header("idempotency-key"));
    EXPECT_EQ(tokens->refreshCalls, 1);
}

TEST_F(NativeHttpTest, DroppedConnectionsAreNetworkFailuresNotTruncatedBodies)
{
    struct Case {
        const char *name;
        std::function<void()> arm;
    };
    const Case cases[] = {
        {"before the answer", [this] { service->dropConnection(onRoute("GET", QStringLiteral("/things/{id}"))); }},
        {"mid-body", [this] { service->dropMidBody(onRoute("GET", QStringLiteral("/things/{id}")), -1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        service->clearFaults();
        OfflineState::markOnline();
        c.arm();
        const ApiException e = failureOf(api.get(QStringLiteral("/things/1")));
        EXPECT_TRUE(e.isNetwork()) << e.toString().toStdString();
        EXPECT_EQ(e.code(), u"NETWORK_UNREACHABLE");
        EXPECT_EQ(std::string(e.details()->at("host").as_string()), service->host().toStdString());
        EXPECT_TRUE(OfflineState::isOffline());
    }
}

TEST_F(NativeHttpTest, AStoppedServiceIsRefusedAndGetsFallBackToTheCache)
{
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/things/1")))), R"({"id":"1","name":"café 岚驿"})");
    ASSERT_TRUE(waitUntil([&] { return !api.peek(QStringLiteral("/things/1")).isNone(); }));
    service->stop();

    const ApiException refused = failureOf(api.get(QStringLiteral("/things/2")));
    EXPECT_EQ(refused.code(), u"NETWORK_REFUSED");
    EXPECT_TRUE(OfflineState::isOffline());
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/things/1")))), R"({"id":"1","name":"café 岚驿"})");
    EXPECT_EQ(failureOf(api.post(QStringLiteral("/things"), boost::json::object{})).code(), u"OFFLINE_READ_ONLY");

    // Back: a GET that is not cached reaches the service and clears the flag.
    ASSERT_TRUE(service->start());
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/things/2")))), R"({"id":"2","name":"café 岚驿"})");
    EXPECT_FALSE(OfflineState::isOffline());
}

TEST_F(NativeHttpTest, ASlowServiceTimesOut)
{
    // The transport's own limit.
    registerNativeHttpChannel(channels.registry, NativeHttpOptions{1000});
    service->delayResponses(3000, onRoute("GET", QStringLiteral("/things/{id}")));
    ApiTransport quick(config, std::make_shared<NativeUrlSessionClient>(), 200);
    const ApiException e = failureOf(quick.send(QStringLiteral("GET"), QStringLiteral("/things/1")));
    EXPECT_EQ(e.code(), u"NETWORK_TIMEOUT");
    EXPECT_TRUE(e.isNetwork());
    runFor(1000); // the native side aborts its exchange

    // The native side's limit.
    registerNativeHttpChannel(channels.registry, NativeHttpOptions{200});
    const QVariantMap answer = call(getArgs(service->baseUrl() + QStringLiteral("/things/1")));
    EXPECT_EQ(answer.value("status").toString(), u"error");
    EXPECT_EQ(answer.value("code").toInt(), int(QNetworkReply::TimeoutError));
    EXPECT_EQ(answer.value("domain").toString(), u"QNetworkReply");
    const ApiException native = failureOf(transport->send(QStringLiteral("GET"), QStringLiteral("/things/1")));
    EXPECT_EQ(native.code(), u"NETWORK_TIMEOUT");
    EXPECT_EQ(nativeOf(native), "connection timed out (QNetworkReply/4)");
}

TEST_F(NativeHttpTest, RequestsOfBothProxyChoicesAllComplete)
{
    service->delayResponses(30, onRoute("GET", QStringLiteral("/things/{id}")));
    std::vector<QCoro::Task<JsonBody>> tasks;
    for (int round = 0; round < 3; ++round) {
        DesktopNetworkPrefs::bypassProxy().set(round % 2 == 1);
        for (int i = 0; i < 3; ++i)
            tasks.push_back(api.get(QStringLiteral("/things/%1").arg(round * 3 + i)));
    }
    for (int i = 0; i < int(tasks.size()); ++i)
        EXPECT_EQ(jsonText(runUntil(std::move(tasks[size_t(i)]))),
                  "{\"id\":\"" + std::to_string(i) + "\",\"name\":\"café 岚驿\"}");
    EXPECT_EQ(service->requestCount(QStringLiteral("/things/{id}")), 9);
}

TEST_F(NativeHttpTest, RedirectsStayWithTheServiceWhileTheyCarryCredentials)
{
    FakeServiceOptions otherHost;
    otherHost.host = QStringLiteral("127.0.0.3");
    FakeService other(otherHost);
    ASSERT_TRUE(other.isRunning());
    other.on("GET", QStringLiteral("/things/{id}"), [&other](const FakeRequest &) { return other.ok(thing("far")); });

    service->on("GET", QStringLiteral("/moved"), [this](const FakeRequest &) {
        return FakeResponse::empty(302).withHeader("location", (service->basePath() + "/things/near").toUtf8());
    });
    service->on("GET", QStringLiteral("/away"), [&other](const FakeRequest &) {
        return FakeResponse::empty(302).withHeader("location", (other.baseUrl() + "/things/far").toUtf8());
    });

    // Same host: followed, credentials and all.
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/moved")))), R"({"id":"near","name":"café 岚驿"})");
    EXPECT_EQ(service->lastRequest(QStringLiteral("/things/{id}"))->header("authorization"),
              QByteArray("Bearer access-1"));

    // Another host: the bearer token does not follow; the redirect is the answer.
    const ApiException e = failureOf(api.get(QStringLiteral("/away")));
    EXPECT_EQ(e.code(), u"INTERNAL_ERROR");
    EXPECT_EQ(e.httpStatus(), 302);
    EXPECT_EQ(other.requestCount(), 0);

    // Without credentials the redirect is followed.
    const QVariantMap plain = call(getArgs(service->baseUrl() + QStringLiteral("/away")));
    EXPECT_EQ(plain.value("httpStatus").toInt(), 200);
    EXPECT_EQ(other.requestCount(), 1);
}

TEST_F(NativeHttpTest, UnsafeArgumentsAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char *name;
        QVariantMap args;
        int code;
    };
    const QString url = service->baseUrl() + QStringLiteral("/things/1");
    const std::vector<Case> cases = {
        {"file URL", getArgs(QStringLiteral("file:///etc/passwd")), int(QNetworkReply::ProtocolUnknownError)},
        {"relative URL", getArgs(QStringLiteral("/things/1")), int(QNetworkReply::ProtocolUnknownError)},
        {"header injection", getArgs(url, {{"x-note", "a\r\nx-evil: 1"}}),
         int(QNetworkReply::ProtocolInvalidOperationError)},
        {"bad header name", getArgs(url, {{"x note", "a"}}), int(QNetworkReply::ProtocolInvalidOperationError)},
        {"bad method", QVariantMap{{"url", url}, {"method", "GE T"}, {"headers", QVariantMap()}},
         int(QNetworkReply::ProtocolInvalidOperationError)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariantMap answer = call(c.args);
        EXPECT_EQ(answer.value("status").toString(), u"error");
        EXPECT_EQ(answer.value("code").toInt(), c.code);
    }
    EXPECT_EQ(service->requestCount(), 0);
}

// A TLS server whose certificate nobody trusts.
constexpr char kUntrustedCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUX9KPTuMtQ23ujlWlgAzrbPIXn0cwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4zMCAXDTI2MTIyMTIzNDQ1M1oYDzIxMjYxMTI3
MjM0NDUzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjMwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAATN+F/1Zep+gLXX9/DjCVAqpOOHbUtJzfRppE0T6gs97x1yKx7lBRkr
tdwMLJpFvFKTjky0Ch5aEnaU2jBjcHb6o2QwYjAdBgNVHQ4EFgQUKzHHhnlznuBa
PpBx1FeyePmM0XQwHwYDVR0jBBgwFoAUKzHHhnlznuBaPpBx1FeyePmM0XQwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAADMAoGCCqGSM49BAMCA0gAMEUC
IA6WUSLzkADNfdMAXlkTs1d2dL7kRWGiJURx48TQAoNiAiEAse+xtGmniK8kmx4o
vMlikxIaPDHkCkEBv6XbC5+tNmU=
-----END CERTIFICATE-----
)";
// Test-only key of the certificate above; it protects nothing.
constexpr char kUntrustedKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgTNOegej4+8titTE8
LahdxEA72XB2g20EXNb+M5BXilmhRANCAATN+F/1Zep+gLXX9/DjCVAqpOOHbUtJ
zfRppE0T6gs97x1yKx7lBRkrtdwMLJpFvFKTjky0Ch5aEnaU2jBjcHb6
-----END PRIVATE KEY-----
)";

TEST_F(NativeHttpTest, CertificatesThatCannotBeVerifiedFailTheRequest)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    QSslServer tls;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(QByteArray(kUntrustedCertificate)));
    conf.setPrivateKey(QSslKey(QByteArray(kUntrustedKey), QSsl::Ec));
    tls.setSslConfiguration(conf);
    ASSERT_TRUE(tls.listen(QHostAddress(QStringLiteral("127.0.0.3")), 0));
    bool requestRead = false;
    QObject::connect(&tls, &QSslServer::pendingConnectionAvailable, &tls, [&] {
        while (QTcpSocket *s = tls.nextPendingConnection())
            QObject::connect(s, &QIODevice::readyRead, s, [&requestRead] { requestRead = true; });
    });

    ApiTransport secure(AppConfig::parse(QStringLiteral("https://127.0.0.3:%1/api/v1").arg(tls.serverPort())),
                        std::make_shared<NativeUrlSessionClient>());
    const ApiException e = failureOf(secure.send(QStringLiteral("GET"), QStringLiteral("/health")));
    EXPECT_EQ(e.code(), u"NETWORK_TLS_FAILED") << nativeOf(e);
    EXPECT_TRUE(nativeOf(e).starts_with("TLS handshake: ")) << nativeOf(e);
    EXPECT_FALSE(requestRead);
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value) : m_name(name), m_had(qEnvironmentVariableIsSet(name))
    {
        m_old = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

TEST_F(NativeHttpTest, BypassingTheProxyConnectsDirectly)
{
    // A system proxy that refuses every connection.
    ScopedEnv proxy("http_proxy", "http://127.0.0.2:9");
    ScopedEnv noProxy("no_proxy", "");

    const ApiException viaProxy = failureOf(api.get(QStringLiteral("/things/1")));
    EXPECT_TRUE(viaProxy.isNetwork()) << nativeOf(viaProxy);
    EXPECT_EQ(service->requestCount(), 0);

    OfflineState::markOnline();
    DesktopNetworkPrefs::bypassProxy().set(true);
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/things/1")))), R"({"id":"1","name":"café 岚驿"})");
    EXPECT_EQ(service->requestCount(), 1);

    // Requests of both choices in flight together each keep their own (Qt
    // looks the proxy up only when a request with a body actually starts).
    service->delayResponses(20);
    std::vector<QCoro::Task<JsonBody>> tasks;
    for (int i = 0; i < 6; ++i) {
        DesktopNetworkPrefs::bypassProxy().set(i % 2 == 0);
        ApiSendOptions post;
        post.body = boost::json::object{{"i", i}};
        tasks.push_back(transport->send(QStringLiteral("POST"), QStringLiteral("/things"), post));
    }
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        if (i % 2 == 0)
            EXPECT_FALSE(runUntil(std::move(tasks[size_t(i)])).isNone());
        else
            EXPECT_TRUE(failureOf(std::move(tasks[size_t(i)])).isNetwork());
    }
    EXPECT_EQ(service->requestCount(), 4);
}

} // namespace
} // namespace orvane::test
