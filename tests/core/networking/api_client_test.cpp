/*
 * Runs ApiClient over a real ApiTransport and NativeUrlSessionClient, with the native channel
 * scripted and the session faked. A test sets native.answer, awaits a task with runUntil or takes
 * its exception with failureOf, then checks the recorded calls, the session's counters, the
 * offline flag and the cache. The flag, the cache and the proxy preference are reached through
 * static functions, so the fixture puts them into a known state before each test. Cache entries
 * are keyed by user, a bar, the path and the query, as in "u1|/tasks?view=all", which lets tests
 * write and read them behind the client's back.
 */
#include "net_test_support.h"

#include "core/config/app_config.h"
#include "core/networking/api_client.h"
#include "core/networking/api_transport.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "support/fake_channels.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QRegularExpression>
#include <QSet>

namespace orvane::test {
namespace {

// The answer that makes the client refresh its session and send the request again; each test
// decides how often it is given.
QVariant unauthorized()
{
    return okAnswer(401, R"({"requestId":"req-401","error":{"code":"AUTH_INVALID_TOKEN","message":"expired"}})");
}

// Looks the field up in lower case. QVariantMap keys are case-sensitive, so a client that sent
// "Authorization" would yield an empty string here.
QString bearerOf(const QVariantMap &headers)
{
    return headers.value(QStringLiteral("authorization")).toString();
}

JsonBody json(const char *text)
{
    return JsonBody::parse(std::string_view(text));
}

// Member order matters: the scripted native side is built from the registry, the transport from
// the config, and the client from the session and the transport. Destruction runs the other way
// round.
class ApiClientTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Entries and the flag would otherwise carry over from an earlier test in the same process
        // and turn a network GET into a cached one.
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
        DesktopNetworkPrefs::bypassProxy().set(false);
        // Default for tests that set no answer of their own; the handler is looked at when a call
        // is answered, so a test may replace it between requests.
        native.answer = [](const QVariantMap &) { return okAnswer(200, R"({"data":{"ok":true}})"); };
    }
    // Leaves the process online with an empty cache for whatever test comes next, also after a
    // failed assertion.
    void TearDown() override
    {
        OfflineState::markOnline();
        OfflineCache::resetForTesting();
    }

    // Answers the paths in `down` with a refused connection and everything else with `data`.
    void serve(const char *data, QSet<QString> down = {})
    {
        // The text is spliced in unparsed, so it must be valid JSON by itself: "{}" becomes
        // {"data":{}}.
        const QByteArray body = QByteArray(R"({"data":)") + data + '}';
        // Captures by value, since the handler runs long after serve has returned.
        native.answer = [body, down](const QVariantMap &args) {
            // "/api/v1" has seven characters, so "/api/v1/tasks/1" is cut to "/tasks/1".
            // QUrl::path leaves out the query, so a path in the set is down with whatever query it
            // is asked.
            const QString path = QUrl(args.value("url").toString()).path().mid(7); // below /api/v1
            if (down.contains(path))
                return failedAnswer(QStringLiteral("connection refused"), 1);
            return okAnswer(200, body);
        };
    }

    ScopedChannelRegistry channels;
    ScriptedNativeHttp native{channels.registry};
    AppConfig config = AppConfig::parse(QStringLiteral("https://api.example.test/api/v1"));
    std::shared_ptr<ApiTransport> transport =
        std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>());
    // Shared with the client, so a test can change the token, the user or the refresh result in
    // the middle of a run and read the counters afterwards.
    std::shared_ptr<FakeSession> tokens = std::make_shared<FakeSession>();
    ApiClient api{tokens, transport};
};

// Sends one request of each kind, then checks them by position; the list of methods below must
// stay in the order of these calls.
TEST_F(ApiClientTest, AuthorisesEveryRequestAndKeysEveryChange)
{
    runUntil(api.get(QStringLiteral("/tasks"), {{QStringLiteral("view"), QStringLiteral("mine")}}));
    runUntil(api.post(QStringLiteral("/tasks"), boost::json::object{{"title", "t"}}));
    runUntil(api.post(QStringLiteral("/messages"), std::nullopt, QStringLiteral("caller-key")));
    // Two identical changes in a row: a key derived from method and path would repeat here and
    // make the set below too small.
    runUntil(api.put(QStringLiteral("/tasks/1")));
    runUntil(api.put(QStringLiteral("/tasks/1")));
    runUntil(api.patch(QStringLiteral("/tasks/1"), boost::json::object{{"title", "u"}}));
    runUntil(api.del(QStringLiteral("/tasks/1"), std::nullopt, {{QStringLiteral("hard"), QStringLiteral("1")}}));

    // An assertion that stops the test, because the loop and the later checks index up to call 6.
    ASSERT_EQ(native.calls.size(), 7);
    const QStringList methods{"GET", "POST", "POST", "PUT", "PUT", "PATCH", "DELETE"};
    QSet<QString> generated;
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const QVariantMap headers = native.headersOf(i);
        EXPECT_EQ(native.calls[i].value("method").toString(), methods[i]);
        EXPECT_EQ(bearerOf(headers), u"Bearer access-1");
        // A GET changes nothing and carries no key; call 2 must carry the caller's own key
        // untouched.
        if (i == 0) {
            EXPECT_FALSE(headers.contains("idempotency-key"));
        } else if (i == 2) {
            EXPECT_EQ(headers.value("idempotency-key").toString(), u"caller-key");
        } else {
            generated.insert(headers.value("idempotency-key").toString());
        }
    }
    // Seven calls less the GET and the one with the caller's key leave five, and a repeated key
    // would shrink the set.
    EXPECT_EQ(generated.size(), 5) << "each change gets a fresh key";
    EXPECT_TRUE(native.calls[0].value("url").toString().endsWith(u"/tasks?view=mine"));
    EXPECT_TRUE(native.calls[6].value("url").toString().endsWith(u"/tasks/1?hard=1"));
    EXPECT_EQ(tokens->lastMargin, std::chrono::seconds(60));
}

// Checks form and uniqueness on a large sample, as a single key could match by chance.
TEST_F(ApiClientTest, IdempotencyKeysAreVersion4Uuids)
{
    // The third group must begin with the version digit 4, and the fourth with 8, 9, a or b, the
    // four values that the RFC variant bits allow.
    const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 2000; ++i) {
        const QString key = ApiClient::newIdempotencyKey();
        ASSERT_TRUE(form.match(key).hasMatch()) << key.toStdString();
        seen.insert(key);
    }
    EXPECT_EQ(seen.size(), 2000);
}

// The retry must keep the idempotency key, so that a service which did act on the first attempt
// can recognise the second as the same change.
TEST_F(ApiClientTest, A401IsRetriedOnceWithTheNewTokenAndTheSameKey)
{
    LogCapture log;
    int calls = 0;
    // The count rises before the comparison, so call 1 is refused and each later call succeeds.
    native.answer = [&](const QVariantMap &) { return ++calls == 1 ? unauthorized() : okAnswer(201, R"({"data":7})"); };
    const JsonBody r = runUntil(api.post(QStringLiteral("/tasks"), boost::json::object{}, QStringLiteral("k-1")));
    EXPECT_EQ(jsonText(r), "7");
    ASSERT_EQ(native.calls.size(), 2);
    EXPECT_EQ(bearerOf(native.headersOf(0)), u"Bearer access-1");
    EXPECT_EQ(bearerOf(native.headersOf(1)), u"Bearer access-2");
    EXPECT_EQ(native.headersOf(1).value("idempotency-key").toString(), u"k-1");
    EXPECT_EQ(tokens->refreshCalls, 1);
    EXPECT_TRUE(log.find(QStringLiteral("请求被 401 拒绝，尝试刷新会话后重试：AUTH_INVALID_TOKEN")));

    // A generated key is reused by the retry too.
    native.calls.clear();
    // Starting the count again makes the first PUT be refused too, so that there are two attempts
    // whose keys can be compared.
    calls = 0;
    runUntil(api.put(QStringLiteral("/tasks/1")));
    ASSERT_EQ(native.calls.size(), 2);
    EXPECT_EQ(native.headersOf(0).value("idempotency-key"), native.headersOf(1).value("idempotency-key"));
}

// Covers both ways a recovery can fail: the second attempt is refused as well, or the refresh
// itself fails.
TEST_F(ApiClientTest, TheRetrysOutcomeIsFinal)
{
    native.answer = [](const QVariantMap &) { return unauthorized(); };
    const ApiException second = failureOf(api.get(QStringLiteral("/tasks")));
    EXPECT_EQ(second.code(), u"AUTH_INVALID_TOKEN");
    EXPECT_EQ(second.httpStatus(), 401);
    EXPECT_EQ(native.calls.size(), 2) << "no third attempt";
    EXPECT_EQ(tokens->refreshCalls, 1);
    // A 401 is an answer from a reachable service, so it must not switch the client to read-only.
    EXPECT_FALSE(OfflineState::isOffline());

    // A failed refresh is raised unchanged and nothing is sent again.
    native.calls.clear();
    // The caller must see the refresh's own error code and not the 401 that led to it, since the
    // two call for different handling.
    tokens->refreshFailure = ApiException(QStringLiteral("AUTH_REFRESH_INVALID"), QStringLiteral("gone"), 401);
    const ApiException refresh = failureOf(api.get(QStringLiteral("/tasks")));
    EXPECT_EQ(refresh.code(), u"AUTH_REFRESH_INVALID");
    EXPECT_EQ(native.calls.size(), 1);
}

// Three requests are under way with the same old token, and each is refused before a new one
// exists.
TEST_F(ApiClientTest, ConcurrentRejectionsShareOneRefresh)
{
    native.answer = [](const QVariantMap &args) {
        const QString auth = args.value("headers").toMap().value("authorization").toString();
        // Decides by the token and not by a call count, because the order in which the three
        // requests and their retries arrive is not fixed.
        return auth == u"Bearer access-2" ? okAnswer(200, R"({"data":"fresh"})") : unauthorized();
    };
    // Keeps the refresh running long enough for the other refused requests to join it.
    tokens->refreshDelayMs = 30;
    // QCoro tasks start when they are created, so all three requests are running before the first
    // is awaited.
    auto a = api.get(QStringLiteral("/a"));
    auto b = api.post(QStringLiteral("/b"));
    auto c = api.download(QStringLiteral("/c"));
    EXPECT_EQ(jsonText(runUntil(std::move(a))), "\"fresh\"");
    EXPECT_EQ(jsonText(runUntil(std::move(b))), "\"fresh\"");
    // A download hands over the raw body, so the envelope that the JSON calls unwrap is still
    // there.
    EXPECT_EQ(runUntil(std::move(c)).bytes, QByteArray(R"({"data":"fresh"})"));
    EXPECT_EQ(tokens->refreshCalls, 3) << "each rejected request asks once";
    EXPECT_EQ(tokens->refreshesPerformed, 1) << "and they share one refresh";
    // Three first attempts and three retries.
    EXPECT_EQ(native.calls.size(), 6);
}

// With neither token nor user, requests fail locally with the same code and status that a refusal
// by the service could have.
TEST_F(ApiClientTest, WithoutASessionNothingIsSent)
{
    tokens->token.reset();
    tokens->userId.reset();
    // The unary plus turns each lambda into a plain function pointer. Without it the two would
    // have different types and could not share one initializer list.
    for (auto *task : {+[](ApiClient &c) { return c.get(QStringLiteral("/tasks")); },
                       +[](ApiClient &c) { return c.post(QStringLiteral("/tasks")); }}) {
        const ApiException e = failureOf(task(api));
        EXPECT_EQ(e.code(), u"AUTH_REQUIRED");
        EXPECT_EQ(e.message(), u"请先登录。");
        EXPECT_EQ(e.httpStatus(), 401);
    }
    const ApiException d = failureOf(api.download(QStringLiteral("/e")));
    EXPECT_EQ(d.code(), u"AUTH_REQUIRED");
    EXPECT_TRUE(native.calls.isEmpty());
    EXPECT_FALSE(runUntil(OfflineCache::read(QStringLiteral("anonymous|/tasks"))));

    // Peeks, seeds and forgets do nothing either.
    api.seedCache(QStringLiteral("/tasks"), json(R"([1])"));
    runUntil(api.forgetCached(QStringLiteral("/tasks")));
    EXPECT_TRUE(api.peek(QStringLiteral("/tasks")).isNone());
    EXPECT_FALSE(runUntil(OfflineCache::read(QStringLiteral("anonymous|/tasks"))));
}

TEST_F(ApiClientTest, SuccessfulGetsAreCachedPerUserAndClearTheOfflineFlag)
{
    serve(R"([{"id":"t1"}])");
    OfflineState::markOffline(); // set, but nothing cached yet: the GET goes to the network
    const JsonBody r = runUntil(api.get(QStringLiteral("/tasks"), {{QStringLiteral("view"), QStringLiteral("all")}}));
    EXPECT_EQ(jsonText(r), R"([{"id":"t1"}])");
    EXPECT_FALSE(OfflineState::isOffline());
    EXPECT_EQ(native.calls.size(), 1);

    // The GET returns without waiting for its cache entry, so the test polls until peek sees it.
    ASSERT_TRUE(waitUntil([&] { return !api.peek(QStringLiteral("/tasks"), {{"view", "all"}}).isNone(); }));
    EXPECT_EQ(jsonText(api.peek(QStringLiteral("/tasks"), {{"view", "all"}})), R"([{"id":"t1"}])");
    const auto stored = runUntil(OfflineCache::read(QStringLiteral("u1|/tasks?view=all")));
    ASSERT_TRUE(stored);
    // Same path and query, other user: the key now begins with "u2|", so the first user's data
    // stays out of reach.
    tokens->userId = QStringLiteral("u2");
    EXPECT_TRUE(api.peek(QStringLiteral("/tasks"), {{"view", "all"}}).isNone());
}

TEST_F(ApiClientTest, OfflineGetsAreAnsweredFromTheCacheWithoutTheNetwork)
{
    // Fixes the time before the entry is written, so that the time reported with the cached answer
    // can be compared to the millisecond.
    ManualClock clock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'740'816'930'123)));
    runUntil(OfflineCache::write(QStringLiteral("u1|/tasks/1"), json(R"({"id":"t1"})")));
    OfflineState::markOffline();

    const JsonBody r = runUntil(api.get(QStringLiteral("/tasks/1")));
    EXPECT_EQ(jsonText(r), R"({"id":"t1"})");
    EXPECT_TRUE(native.calls.isEmpty());
    // An answer from the cache says nothing about the service, so the flag stays set.
    EXPECT_TRUE(OfflineState::isOffline());
    ASSERT_TRUE(OfflineState::cachedAt().value());
    EXPECT_EQ(OfflineState::cachedAt().value()->toMSecsSinceEpoch(), 1'740'816'930'123);

    // Changes and downloads are refused at once.
    const ApiException post = failureOf(api.post(QStringLiteral("/tasks"), boost::json::object{}));
    EXPECT_EQ(post.code(), u"OFFLINE_READ_ONLY");
    EXPECT_EQ(post.message(), u"当前离线只读：联网后才能修改。");
    EXPECT_EQ(post.httpStatus(), 503);
    const ApiException del = failureOf(api.del(QStringLiteral("/tasks/1")));
    EXPECT_EQ(del.code(), u"OFFLINE_READ_ONLY");
    const ApiException download = failureOf(api.download(QStringLiteral("/tasks/1/export")));
    EXPECT_EQ(download.message(), u"当前离线只读：联网后才能导出。");
    EXPECT_EQ(download.httpStatus(), 503);
    EXPECT_TRUE(native.calls.isEmpty());
    // The refusals come before the session is asked for a token, so being offline cannot start a
    // refresh.
    EXPECT_EQ(tokens->ensureCalls, 0);
}

// Here the client begins online, so the GET is really sent and the cache is used after its
// failure.
TEST_F(ApiClientTest, AnUnreachableServiceFallsBackToTheCache)
{
    ManualClock clock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'740'816'930'123)));
    LogCapture log;
    runUntil(OfflineCache::write(QStringLiteral("u1|/tasks/1"), json(R"({"id":"t1"})")));
    serve("{}", {QStringLiteral("/tasks/1"), QStringLiteral("/tasks/2")});

    // The entry stands in for the failed request: the caller gets data and no exception, and the
    // offline flag is the sign that it may be old.
    EXPECT_EQ(jsonText(runUntil(api.get(QStringLiteral("/tasks/1")))), R"({"id":"t1"})");
    EXPECT_TRUE(OfflineState::isOffline());
    ASSERT_TRUE(OfflineState::cachedAt().value());
    // The logged time is that of the entry, the same instant as the clock's 1'740'816'930'123 ms
    // written as UTC.
    EXPECT_TRUE(log.find(QStringLiteral("离线只读：使用缓存 /tasks/1（2025-03-01T08:15:30.123Z）")))
        << log.joined().toStdString();

    // Not cached: the failure, and offline without changing the shown time.
    const ApiException e = failureOf(api.get(QStringLiteral("/tasks/2")));
    EXPECT_EQ(e.code(), u"NETWORK_REFUSED");
    EXPECT_TRUE(OfflineState::isOffline());
    EXPECT_TRUE(OfflineState::cachedAt().value());
}

// A change has no cached substitute, so its failure reaches the caller and also sets the flag.
TEST_F(ApiClientTest, ANetworkFailureOfAChangeMakesTheClientReadOnly)
{
    native.answer = [](const QVariantMap &) { return failedAnswer(QStringLiteral("connection timed out"), 4); };
    const ApiException first = failureOf(api.post(QStringLiteral("/tasks"), boost::json::object{}));
    EXPECT_EQ(first.code(), u"NETWORK_TIMEOUT");
    EXPECT_TRUE(OfflineState::isOffline());
    // No cached data has been shown yet, so there is no time to report.
    EXPECT_FALSE(OfflineState::cachedAt().value());

    const ApiException next = failureOf(api.post(QStringLiteral("/tasks"), boost::json::object{}));
    EXPECT_EQ(next.code(), u"OFFLINE_READ_ONLY");
    // The second change was refused locally; had it been sent, there would be two calls.
    EXPECT_EQ(native.calls.size(), 1);
}

TEST_F(ApiClientTest, ServiceErrorsNeitherGoOfflineNorUseTheCache)
{
    // With this entry present, a wrong fallback would make the GET succeed, and failureOf would
    // have no exception to take.
    runUntil(OfflineCache::write(QStringLiteral("u1|/tasks/1"), json(R"({"id":"stale"})")));
    // One proper error envelope and one page that is not JSON, as a gateway might send. Both prove
    // that something answered, so neither counts as a network failure.
    const std::vector<QVariant> answers = {
        okAnswer(404, R"({"error":{"code":"TASK_NOT_FOUND","message":"m"}})"),
        okAnswer(502, "<html/>", {{QStringLiteral("content-type"), QStringLiteral("text/html")}}),
    };
    for (const QVariant &answer : answers) {
        native.answer = [answer](const QVariantMap &) { return answer; };
        const ApiException e = failureOf(api.get(QStringLiteral("/tasks/1")));
        EXPECT_FALSE(e.isNetwork()) << e.code().toStdString();
        EXPECT_FALSE(OfflineState::isOffline());
        const ApiException c = failureOf(api.post(QStringLiteral("/tasks/1")));
        EXPECT_FALSE(OfflineState::isOffline());
    }
}

TEST_F(ApiClientTest, HealthIsNeverCachedAndProbesWithoutAToken)
{
    serve(R"({"status":"ok"})");
    runUntil(api.get(QStringLiteral("/health")));
    api.seedCache(QStringLiteral("/health"), json("1"));
    // Absence can't be waited for, so this gives a mistaken background write time to land before
    // the check.
    runFor(20);
    EXPECT_FALSE(runUntil(OfflineCache::read(QStringLiteral("u1|/health"))));
    EXPECT_TRUE(api.peek(QStringLiteral("/health")).isNone());

    // Set by hand to show that the probe is sent even while offline, when an ordinary change would
    // be refused.
    OfflineState::markOffline();
    runUntil(api.probe());
    ASSERT_EQ(native.calls.size(), 2);
    EXPECT_FALSE(native.headersOf(1).contains("authorization"));
    EXPECT_TRUE(OfflineState::isOffline()) << "the probe leaves the flag to its caller";

    // An unreachable /health while online: the failure, and offline.
    OfflineState::markOnline();
    serve("{}", {QStringLiteral("/health")});
    EXPECT_EQ(failureOf(api.get(QStringLiteral("/health"))).code(), u"NETWORK_REFUSED");
    EXPECT_TRUE(OfflineState::isOffline());
    EXPECT_EQ(failureOf(api.probe()).code(), u"NETWORK_REFUSED");
}

// The option cuts both ways: the answer is not written to the cache, and an existing entry is not
// used, neither while offline nor after a failure.
TEST_F(ApiClientTest, AGetOutsideTheCacheIsNeitherStoredNorAnsweredFromIt)
{
    const QString ice = QStringLiteral("/transfer/ice-servers");
    const ApiClient::GetOptions uncached{.offlineCache = false};
    serve(R"({"secret":"fresh"})");
    EXPECT_EQ(jsonText(runUntil(api.get(ice, {}, uncached))), R"({"secret":"fresh"})");
    // A cached GET after it: once its entry is there, the first one's would be too.
    runUntil(api.get(QStringLiteral("/tasks")));
    ASSERT_TRUE(waitUntil([&] { return !api.peek(QStringLiteral("/tasks")).isNone(); }));
    EXPECT_FALSE(runUntil(OfflineCache::read(QStringLiteral("u1|/transfer/ice-servers"))));
    EXPECT_TRUE(api.peek(ice).isNone());

    // Offline with an entry for the path: sent anyway, and an unreachable
    // service fails it where a cached GET would be answered.
    runUntil(OfflineCache::write(QStringLiteral("u1|/transfer/ice-servers"), json(R"({"secret":"stale"})")));
    OfflineState::markOffline();
    serve("{}", {ice});
    const ApiException e = failureOf(api.get(ice, {}, uncached));
    EXPECT_EQ(e.code(), u"NETWORK_REFUSED");
    EXPECT_TRUE(OfflineState::isOffline());
    // Two GETs sent while online and this one sent while offline. The ordinary GET that follows is
    // answered from the entry.
    EXPECT_EQ(native.calls.size(), 3);
    EXPECT_EQ(jsonText(runUntil(api.get(ice))), R"({"secret":"stale"})") << "the entry is there";

    // A service that answers again answers it, and the client is online.
    serve(R"({"secret":"fresh"})");
    EXPECT_EQ(jsonText(runUntil(api.get(ice, {}, uncached))), R"({"secret":"fresh"})");
    EXPECT_FALSE(OfflineState::isOffline());
}

// The path is matched as a prefix of the key, so forgetting "/tasks/1" also drops its queries, its
// subpaths and "/tasks/10". The user part keeps u2's entry.
TEST_F(ApiClientTest, ForgetCachedDropsEveryVariantOfThePathForThisUserOnly)
{
    const QStringList keys{"u1|/tasks/1",          "u1|/tasks/1?view=x", "u1|/tasks/10",
                           "u1|/tasks/1/timeline", "u1|/tasks/2",        "u2|/tasks/1"};
    for (const QString &k : keys)
        runUntil(OfflineCache::write(k, json("1")));
    runUntil(api.forgetCached(QStringLiteral("/tasks/1")));
    QStringList left;
    for (const QString &k : keys) {
        if (OfflineCache::peek(k))
            left << k;
    }
    EXPECT_EQ(left, (QStringList{"u1|/tasks/2", "u2|/tasks/1"}));
}

// The query is given as b, a when seeding and as a, b when peeking, yet both reach the key
// "?a=1&b=2": names are sorted for the key.
TEST_F(ApiClientTest, SeedCacheAndPeekUseTheSignedInUser)
{
    runUntil(OfflineCache::ensureLoaded());
    api.seedCache(QStringLiteral("/tasks/9"), json(R"({"id":"t9"})"), {{"b", "2"}, {"a", "1"}});
    // seedCache returns nothing to await, so the test polls for the entry.
    ASSERT_TRUE(waitUntil([] { return OfflineCache::peek(QStringLiteral("u1|/tasks/9?a=1&b=2")).has_value(); }));
    EXPECT_EQ(jsonText(api.peek(QStringLiteral("/tasks/9"), {{"a", "1"}, {"b", "2"}})), R"({"id":"t9"})");
    // The query is part of the key; without it the lookup misses.
    EXPECT_TRUE(api.peek(QStringLiteral("/tasks/9")).isNone());
}

TEST_F(ApiClientTest, DownloadsRetryOnceAfterA401)
{
    LogCapture log;
    int calls = 0;
    native.answer = [&](const QVariantMap &) {
        return ++calls == 1 ? unauthorized()
                            : okAnswer(200, "x",
                                       {{QStringLiteral("content-disposition"),
                                         QStringLiteral("attachment; filename=\"a.ndjson\"")}});
    };
    // Follows the same refresh and retry as the JSON calls, but with its own log text; the file
    // name comes from the second answer.
    const DownloadResult r = runUntil(api.download(QStringLiteral("/tasks/1/audit-export")));
    EXPECT_EQ(r.bytes, QByteArray("x"));
    EXPECT_EQ(r.fileName, QStringLiteral("a.ndjson"));
    ASSERT_EQ(native.calls.size(), 2);
    EXPECT_EQ(bearerOf(native.headersOf(1)), u"Bearer access-2");
    EXPECT_TRUE(log.find(QStringLiteral("下载被 401 拒绝，尝试刷新会话后重试：AUTH_INVALID_TOKEN")));
    EXPECT_FALSE(OfflineState::isOffline());

    // A network failure of a download does not touch the offline flag.
    native.answer = [](const QVariantMap &) { return failedAnswer(QStringLiteral("connection refused"), 1); };
    EXPECT_EQ(failureOf(api.download(QStringLiteral("/e"))).code(), u"NETWORK_REFUSED");
    EXPECT_FALSE(OfflineState::isOffline());
}

// The temporary client is destroyed at the end of this statement while the answer is still 20 ms
// away. The running request must therefore hold what it needs by itself and not reach back into
// the client.
TEST_F(ApiClientTest, TheClientMayGoAwayWhileARequestRuns)
{
    native.delayMs = 20;
    auto task = std::make_unique<ApiClient>(tokens, transport)->get(QStringLiteral("/tasks"));
    EXPECT_EQ(jsonText(runUntil(std::move(task))), R"({"ok":true})");
}

} // namespace
} // namespace orvane::test
