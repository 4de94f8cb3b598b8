/*
 * Sends requests through ApiTransport and NativeUrlSessionClient to a scripted channel handler.
 * The tests look at both directions: the arguments that reach the channel, and how an answer, a
 * failure or a missing reply becomes a JsonBody, a DownloadResult or an ApiException. Tests that
 * depend on time create a ManualClock before the request and move it by hand, so waits of up to a
 * minute cost nothing. The last suite calls the static parser for file names directly and needs no
 * fixture.
 */
#include "net_test_support.h"

#include "core/config/app_config.h"
#include "core/networking/api_transport.h"
#include "core/networking/native_url_session_client.h"
#include "support/fake_channels.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

namespace orvane::test {
namespace {

// Answer headers with just a content type, whose charset decides how the body bytes are decoded.
QVariantMap contentType(const char *value)
{
    return {{QStringLiteral("content-type"), QString::fromUtf8(value)}};
}

// Uses the transport without a client above it, so no session, cache or offline flag takes part;
// headers such as the bearer token come from the test itself.
class ApiTransportTest : public TempHomeTest {
protected:
    // The preference is shared by the whole process and one test turns it on, so it is reset on
    // both sides of each test.
    void SetUp() override { DesktopNetworkPrefs::bypassProxy().set(false); }
    void TearDown() override { DesktopNetworkPrefs::bypassProxy().set(false); }

    // Passes the method in lower case on purpose: the transport must upper-case it, which the
    // tests on channel arguments and log lines check.
    QCoro::Task<JsonBody> get(const QString &path, ApiSendOptions options = {})
    {
        return transport->send(QStringLiteral("get"), path, std::move(options));
    }

    ScopedChannelRegistry channels;
    // Registers on the registry above it, so that member has to be built first and destroyed last.
    ScriptedNativeHttp native{channels.registry};
    AppConfig config = AppConfig::parse(QStringLiteral("https://api.example.test/api/v1"));
    std::shared_ptr<ApiTransport> transport =
        std::make_shared<ApiTransport>(config, std::make_shared<NativeUrlSessionClient>());
};

// One table covers decoding, unwrapping and error mapping. A case with a result expects success,
// and one with an empty result expects an exception.
TEST_F(ApiTransportTest, UnwrapsSuccessEnvelopesAndMapsErrorBodies)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        QVariantMap headers;
        std::string result;    // compact JSON, "none", or empty when an error is expected
        const char *code = ""; // expected error code
        QString message = {};  // expected error message (when given)
        // Compared in each failing case, so nullopt is itself an expectation: the exception must
        // carry no HTTP status. The message, in contrast, is compared only when one is given.
        std::optional<int> httpStatus = std::nullopt;
        std::optional<QString> requestId = std::nullopt;
    };
    const QVariantMap json = contentType("application/json; charset=utf-8");
    // In the charset cases, byte E9 is é in Latin-1 and must come out as C3 A9, while C3 A9 in
    // JSON without a charset is already UTF-8. A body that can't be parsed gives INVALID_RESPONSE
    // without a status, even for a 502, whereas an empty 502 body keeps its status and gets a code
    // derived from it.
    const std::vector<Case> cases = {
        {"204 with an empty body", 204, "", {}, "none"},
        {"blank body", 200, " \r\n\t", json, "none"},
        {"data null", 200, R"({"data":null})", json, "none"},
        {"data member", 200, R"({"requestId":"r1","data":{"id":"t1"}})", json, R"({"id":"t1"})"},
        {"object without data", 200, R"({"id":"t1","n":2})", json, R"({"id":"t1","n":2})"},
        {"list", 200, R"([1,{"a":2}])", json, R"([1,{"a":2}])"},
        {"scalar", 201, R"("done")", json, R"("done")"},
        {"JSON without charset is UTF-8", 200, "{\"data\":\"caf\xc3\xa9 \xe5\xb2\x9a\"}",
         contentType("application/json"), "\"caf\xc3\xa9 \xe5\xb2\x9a\""},
        {"text without charset is Latin-1", 200, "{\"data\":\"caf\xe9\"}", contentType("text/plain"),
         "\"caf\xc3\xa9\""},
        {"named charset", 200, "{\"data\":\"caf\xe9\"}", contentType("application/json; charset=ISO-8859-1"),
         "\"caf\xc3\xa9\""},
        {"502 HTML page", 502, "<html><body>Bad Gateway</body></html>", contentType("text/html"), "",
         "INVALID_RESPONSE", QStringLiteral("服务端返回了无法解析的数据"), std::nullopt},
        {"200 that is not JSON", 200, "{\"data\":", json, "", "INVALID_RESPONSE", {}, std::nullopt},
        {"invalid UTF-8 in a JSON body", 200, "{\"data\":\"\xff\"}", json, "", "INVALID_RESPONSE", {}, std::nullopt},
        {"502 empty", 502, "", {}, "", "INTERNAL_ERROR", QStringLiteral("请求失败（HTTP 502）"), 502},
        {"404 whose code is not text", 404, R"({"error":{"code":5}})", json, "", "NOT_FOUND",
         QStringLiteral("请求失败（HTTP 404）"), 404},
        {"422 without an envelope", 422, R"({"message":"bad"})", json, "", "VALIDATION_FAILED", {}, 422},
        {"503 without an envelope", 503, "", {}, "", "DEPENDENCY_UNAVAILABLE", {}, 503},
        {"401 envelope kept", 401,
         R"({"requestId":"req-9","error":{"code":"AUTH_INVALID_TOKEN","message":"expired","details":{"hint":"x"}}})",
         json, "", "AUTH_INVALID_TOKEN", QStringLiteral("expired"), 401, QStringLiteral("req-9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Capturing by reference is enough, since each request finishes before the loop moves to
        // the next case.
        native.answer = [&](const QVariantMap &) { return okAnswer(c.status, c.body, c.headers); };
        if (c.result.empty()) {
            const ApiException e = failureOf(get(QStringLiteral("/x")));
            EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
            if (!c.message.isEmpty()) {
                // Checked only where the table names a text; several cases fix the code and the
                // status alone.
                EXPECT_EQ(e.message(), c.message);
            }
            EXPECT_EQ(e.httpStatus(), c.httpStatus);
            EXPECT_EQ(e.requestId(), c.requestId);
            // An unreadable or unsuccessful answer still came from something that was reached.
            // ApiClient relies on this distinction to decide whether to go offline.
            EXPECT_FALSE(e.isNetwork());
        } else {
            EXPECT_EQ(jsonText(runUntil(get(QStringLiteral("/x")))), c.result);
        }
    }
}

// The details must reach the caller as structured JSON and not as text, since they hold the fields
// that were rejected.
TEST_F(ApiTransportTest, ErrorEnvelopeCarriesItsDetails)
{
    native.answer = [](const QVariantMap &) {
        // The two raw literals are joined into a single body by the compiler.
        return okAnswer(409, R"({"requestId":"r2","error":{"code":"TASK_VERSION_CONFLICT","message":"m",)"
                             R"("details":{"fields":[{"path":"name","messages":["x"]}]}}})");
    };
    const ApiException e = failureOf(get(QStringLiteral("/tasks/1")));
    ASSERT_TRUE(e.details());
    // Comparing serialized text also checks the order of members, which Boost.JSON keeps as
    // parsed.
    EXPECT_EQ(boost::json::serialize(*e.details()), R"({"fields":[{"path":"name","messages":["x"]}]})");
    EXPECT_TRUE(e.isVersionConflict());
}

TEST_F(ApiTransportTest, OnlyTheCallersSuccessStatusesSucceed)
{
    native.answer = [](const QVariantMap &) { return okAnswer(200, R"({"data":{"id":"a"}})"); };
    ApiSendOptions options;
    // Replaces the accepted statuses, so a well-formed 200 now counts as a failure. Its body has
    // no error member, so the code falls back to INTERNAL_ERROR while the status 200 is kept.
    options.successStatuses = {201};
    const ApiException e = failureOf(transport->send(QStringLiteral("POST"), QStringLiteral("/a"), options));
    EXPECT_EQ(e.code(), u"INTERNAL_ERROR");
    EXPECT_EQ(e.httpStatus(), 200);
}

TEST_F(ApiTransportTest, BuildsTheChannelArgumentsFromTheRequest)
{
    // An empty 204 is enough, as this test is about what is sent and not about what comes back.
    native.answer = [](const QVariantMap &) { return okAnswer(204, ""); };

    ApiSendOptions withBody;
    withBody.body = boost::json::object{{"title", "审计"}, {"n", 1}};
    // The order given here is kept in the URL, view before q, and the space becomes %20 and not a
    // plus sign.
    withBody.query = {{QStringLiteral("view"), QStringLiteral("mine")}, {QStringLiteral("q"), QStringLiteral("a b")}};
    withBody.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer t"));
    // Spelled with a capital to meet the transport's own lower-case accept; header names must be
    // compared without regard to case.
    withBody.headers.set(QStringLiteral("Accept"), QStringLiteral("text/csv"));
    runUntil(transport->send(QStringLiteral("post"), QStringLiteral("/tasks"), withBody));
    runUntil(get(QStringLiteral("/tasks/1")));
    // Switched on between two requests of the same transport, so the value has to be read for each
    // request and not once at construction.
    DesktopNetworkPrefs::bypassProxy().set(true);
    runUntil(get(QStringLiteral("/tasks/2")));

    ASSERT_EQ(native.calls.size(), 3);
    const QVariantMap post = native.calls[0];
    EXPECT_EQ(post.value("url").toString(), u"https://api.example.test/api/v1/tasks?view=mine&q=a%20b");
    EXPECT_EQ(post.value("method").toString(), u"POST");
    // The body travels as UTF-8 bytes with its members in the order they were written.
    EXPECT_EQ(post.value("bodyBytes").toByteArray(), QByteArray(R"({"title":"审计","n":1})"));
    const QVariantMap headers = native.headersOf(0);
    EXPECT_EQ(headers.value("content-type").toString(), u"application/json; charset=utf-8");
    EXPECT_EQ(headers.value("Authorization").toString(), u"Bearer t");
    // The caller's accept replaces the default one: one field, not two.
    EXPECT_EQ(headers.value("accept").toString(), u"text/csv");
    EXPECT_FALSE(headers.contains("Accept"));
    // While the preference is off, the argument is left out altogether and not sent as false.
    EXPECT_FALSE(post.contains("bypassProxy"));

    const QVariantMap plainGet = native.calls[1];
    EXPECT_EQ(plainGet.value("method").toString(), u"GET");
    // Compares the whole map, so a GET without a body must not bring a content type or any other
    // extra field.
    EXPECT_EQ(native.headersOf(1), (QVariantMap{{QStringLiteral("accept"), QStringLiteral("application/json")}}));
    EXPECT_FALSE(plainGet.contains("bodyBytes"));
    EXPECT_FALSE(plainGet.contains("bypassProxy"));

    EXPECT_EQ(native.calls[2].value("bypassProxy"), QVariant(true));
}

// Each kind of failure on the native side must end in a network code with no HTTP status, because
// no answer arrived.
TEST_F(ApiTransportTest, TransportFailuresBecomeNetworkCodes)
{
    struct Case {
        const char *name;
        std::function<QVariant(const QVariantMap &)> answer;
        const char *code;
        // Expected original description, kept beside the code for diagnosis. In the cases with a
        // number it ends in the domain and that number, as in "(QNetworkReply/1)".
        std::string native;
    };
    // The last three cases leave something out: the words and the number, the whole answer, or a
    // normal return, where the handler throws. The thrown one has no number and must still be told
    // apart as a TLS failure.
    const std::vector<Case> cases = {
        {"refused", [](const QVariantMap &) { return failedAnswer(QStringLiteral("connection refused"), 1); },
         "NETWORK_REFUSED", "connection refused (QNetworkReply/1)"},
        {"timed out", [](const QVariantMap &) { return failedAnswer(QStringLiteral("connection timed out"), 4); },
         "NETWORK_TIMEOUT", "connection timed out (QNetworkReply/4)"},
        {"TLS", [](const QVariantMap &) { return failedAnswer(QStringLiteral("TLS handshake: expired"), 6); },
         "NETWORK_TLS_FAILED", "TLS handshake: expired (QNetworkReply/6)"},
        {"DNS", [](const QVariantMap &) { return failedAnswer(QStringLiteral("failed host lookup"), 3); },
         "NETWORK_DNS_FAILED", "failed host lookup (QNetworkReply/3)"},
        {"failure without words",
         [](const QVariantMap &) {
             // With no description, domain or number, a default text is used and both places in
             // the brackets stay blank, which gives "(/)".
             return QVariant(QVariantMap{{"status", "error"}});
         },
         "NETWORK_UNREACHABLE", "网络请求失败 (/)"},
        {"no answer", [](const QVariantMap &) { return QVariant(); }, "NETWORK_UNREACHABLE", "原生网络层没有返回结果"},
        {"host error",
         [](const QVariantMap &) -> QVariant {
             // This body only throws, so the lambda spells out its return type; otherwise it would
             // be deduced as void and not fit the table's function type.
             throw PlatformException(QStringLiteral("NSURLErrorDomain"), QStringLiteral("secure connection failed"));
         },
         "NETWORK_TLS_FAILED", "NSURLErrorDomain · secure connection failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        native.answer = c.answer;
        const ApiException e = failureOf(get(QStringLiteral("/x")));
        EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
        EXPECT_TRUE(e.isNetwork());
        EXPECT_FALSE(e.httpStatus());
        EXPECT_EQ(nativeOf(e), c.native);
        // The details name the host alone, without scheme, path or query.
        EXPECT_EQ(std::string(e.details()->at("host").as_string()), "api.example.test");
    }
}

// With the handler gone, the channel has nobody to answer it. That has to surface as an ordinary
// network failure and not as another type of exception.
TEST_F(ApiTransportTest, MissingNativeHandlerIsATransportFailure)
{
    channels.registry.removeMethodHandler(nativeHttpChannelName());
    const ApiException e = failureOf(get(QStringLiteral("/x")));
    EXPECT_EQ(e.code(), u"NETWORK_UNREACHABLE");
    EXPECT_TRUE(e.isNetwork());
}

// A description may quote a signed URL, for example after a redirect, so its query must be gone
// before the text reaches the exception or the log.
TEST_F(ApiTransportTest, FailureDescriptionsLoseTheirQueryStrings)
{
    LogCapture log;
    native.answer = [](const QVariantMap &) {
        return failedAnswer(
            QStringLiteral("connection refused: https://cdn.example.test/f.ndjson?X-Sig=s3cr3t&token=abc"), 1);
    };
    const ApiException e = failureOf(get(QStringLiteral("/exports/1")));
    EXPECT_EQ(e.code(), u"NETWORK_REFUSED");
    const std::string native = nativeOf(e);
    // The address up to the question mark is kept, so the description still tells which server
    // failed.
    EXPECT_NE(native.find("https://cdn.example.test/f.ndjson"), std::string::npos) << native;
    EXPECT_EQ(native.find("s3cr3t"), std::string::npos) << native;
    EXPECT_EQ(native.find("abc"), std::string::npos) << native;
    // what() builds its own text, so it is checked apart from the details.
    EXPECT_EQ(QString::fromUtf8(e.what()).contains(u"s3cr3t"), false);

    const auto line = log.find(QStringLiteral("HTTP 失败 GET /exports/1 code=NETWORK_REFUSED"));
    ASSERT_TRUE(line) << log.joined().toStdString();
    EXPECT_EQ(line->type, QtCriticalMsg);
    EXPECT_FALSE(log.joined().contains(u"s3cr3t"));
}

TEST_F(ApiTransportTest, LogsOneLinePerRequest)
{
    // Time stands still unless the test moves it, which makes each logged duration exactly 0ms.
    ManualClock clock;
    LogCapture log;
    // Picks the answer by the end of the URL, so one handler serves the four outcomes.
    native.answer = [](const QVariantMap &args) {
        const QString url = args.value("url").toString();
        if (url.endsWith(u"/ok"))
            return okAnswer(200, R"({"requestId":"r1","data":1})");
        if (url.endsWith(u"/missing"))
            return okAnswer(404, R"({"requestId":"r2","error":{"code":"TASK_NOT_FOUND","message":"gone"}})");
        if (url.endsWith(u"/html"))
            return okAnswer(502, "<html/>", contentType("text/html"));
        return failedAnswer(QStringLiteral("connection refused"), 1);
    };
    runUntil(get(QStringLiteral("/ok")));
    failureOf(transport->send(QStringLiteral("DELETE"), QStringLiteral("/missing")));
    failureOf(get(QStringLiteral("/html")));
    failureOf(get(QStringLiteral("/down")));

    const std::vector<LogCapture::Line> lines = log.all();
    // Stops here on a wrong count, as the checks below index the lines directly.
    ASSERT_EQ(lines.size(), 4u) << log.joined().toStdString();
    // The level follows the outcome: debug for success, warning for an error the service
    // explained, critical for an unreadable answer or a failed connection.
    EXPECT_EQ(lines[0].type, QtDebugMsg);
    EXPECT_EQ(lines[0].text, u"HTTP 200 GET /ok 0ms");
    EXPECT_EQ(lines[1].type, QtWarningMsg);
    EXPECT_EQ(lines[1].text, u"HTTP 404 DELETE /missing 0ms code=TASK_NOT_FOUND");
    EXPECT_EQ(lines[2].type, QtCriticalMsg);
    // The unreadable answer is reported in place of the usual "HTTP 502" line, so the request
    // still yields a single entry.
    EXPECT_TRUE(lines[2].text.startsWith(u"响应不是合法 JSON：GET /html")) << lines[2].text.toStdString();
    EXPECT_EQ(lines[3].type, QtCriticalMsg);
    // One entry may span several lines of text: the cause follows the summary after a line break.
    EXPECT_TRUE(lines[3].text.startsWith(u"HTTP 失败 GET /down code=NETWORK_REFUSED\n  error: connection refused"))
        << lines[3].text.toStdString();
}

// The native answer is due at 60 s, far beyond the limit, so the failure can come only from a
// timer on this side.
TEST_F(ApiTransportTest, WaitsTwentySecondsForTheResponse)
{
    ManualClock clock;
    native.delayMs = 60'000;
    native.answer = [](const QVariantMap &) { return okAnswer(200, R"({"data":1})"); };
    auto task = get(QStringLiteral("/slow"));
    // One millisecond short of the limit; the next step reaches 20,000 ms exactly.
    clock.advance(19'999);
    ASSERT_EQ(native.calls.size(), 1);
    clock.advance(1);
    const ApiException e = failureOf(std::move(task));
    EXPECT_EQ(e.code(), u"NETWORK_TIMEOUT");
    EXPECT_TRUE(e.isNetwork());
    // The late answer is dropped without harm.
    clock.advance(40'000);
    EXPECT_EQ(native.finished, 1);
}

TEST_F(ApiTransportTest, TheChannelGivesUpAfterTwentyFiveSeconds)
{
    ManualClock clock;
    native.delayMs = 60'000;
    native.answer = [](const QVariantMap &) { return okAnswer(200, R"({"data":1})"); };
    // The third argument raises the transport's own wait to 120 s, so that the channel's shorter
    // limit is the one that ends the request.
    ApiTransport patient(config, std::make_shared<NativeUrlSessionClient>(), 120'000);
    auto task = patient.send(QStringLiteral("GET"), QStringLiteral("/slow"));
    // 24,999 and 1 add up to the 25,000 ms at which the channel stops waiting.
    clock.advance(24'999);
    clock.advance(1);
    const ApiException e = failureOf(std::move(task));
    EXPECT_EQ(e.code(), u"NETWORK_TIMEOUT");
    // Goes on to 65,000 ms, past the native answer at 60,000, to show that the late reply does no
    // harm here either.
    clock.advance(40'000);
    EXPECT_EQ(native.finished, 1);
}

TEST_F(ApiTransportTest, DownloadReturnsBytesAndFileName)
{
    ManualClock clock;
    LogCapture log;
    native.answer = [](const QVariantMap &) {
        // Two lines of eight bytes each, newline included, which gives the bytes=16 in the log
        // line below.
        return okAnswer(200, "{\"a\":1}\n{\"a\":2}\n",
                        {{QStringLiteral("content-type"), QStringLiteral("application/x-ndjson")},
                         {QStringLiteral("X-Request-Id"), QStringLiteral("req-7")},
                         {QStringLiteral("content-disposition"),
                          QStringLiteral("attachment; filename*=UTF-8''%E5%AE%A1%E8%AE%A1.ndjson")}});
    };
    HttpHeaders headers{{QStringLiteral("authorization"), QStringLiteral("Bearer t")}};
    const DownloadResult r = runUntil(transport->download(headers, QStringLiteral("/tasks/1/audit-export")));
    EXPECT_EQ(r.bytes, QByteArray("{\"a\":1}\n{\"a\":2}\n"));
    // The percent-encoded bytes E5 AE A1 and E8 AE A1 are the UTF-8 form of the two characters.
    EXPECT_EQ(r.fileName, QStringLiteral("审计.ndjson"));

    ASSERT_EQ(native.calls.size(), 1);
    EXPECT_EQ(native.calls[0].value("method").toString(), u"GET");
    // The default accept for downloads names JSON as well, because errors arrive as JSON
    // envelopes.
    EXPECT_EQ(native.headersOf(0).value("accept").toString(), u"application/x-ndjson, application/json");
    EXPECT_EQ(native.headersOf(0).value("authorization").toString(), u"Bearer t");
    EXPECT_TRUE(log.find(QStringLiteral("HTTP 200 GET /tasks/1/audit-export 0ms bytes=16")));
}

// Unlike send, a download takes no other 2xx status as success, since its caller expects a file.
TEST_F(ApiTransportTest, DownloadSucceedsOnlyWithStatus200)
{
    struct Case {
        const char *name;
        int status;
        QByteArray body;
        const char *code; // empty: success
        qsizetype bytes = 0;
    };
    // An error body that can't be read does not hide the status here: 403 with HTML gives
    // AUTH_PERMISSION_DENIED, where send would report INVALID_RESPONSE.
    const std::vector<Case> cases = {
        {"200 empty", 200, "", "", 0},
        {"201 is an error", 201, R"({"data":{}})", "INTERNAL_ERROR"},
        {"404 envelope", 404, R"({"requestId":"r","error":{"code":"TASK_NOT_FOUND","message":"m"}})", "TASK_NOT_FOUND"},
        {"403 not JSON", 403, "<html/>", "AUTH_PERMISSION_DENIED"},
        {"500 invalid UTF-8", 500, "\xff\xfe", "INTERNAL_ERROR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        native.answer = [&](const QVariantMap &) { return okAnswer(c.status, c.body); };
        if (*c.code == '\0') {
            const DownloadResult r = runUntil(transport->download({}, QStringLiteral("/e")));
            EXPECT_EQ(r.bytes.size(), c.bytes);
            // The answer has no content-disposition header, so the name stays unset and the choice
            // is left to the caller.
            EXPECT_FALSE(r.fileName);
        } else {
            const ApiException e = failureOf(transport->download({}, QStringLiteral("/e")));
            EXPECT_EQ(e.code(), QString::fromUtf8(c.code));
            // The status is kept in each failing case, the 201 included.
            EXPECT_EQ(e.httpStatus(), c.status);
        }
    }
}

// Feeds header values straight to the static parser; nullopt as input stands for a missing header,
// and nullopt as a result for no usable name.
TEST(ContentDispositionTest, FileNames)
{
    struct Case {
        std::optional<QString> header;
        std::optional<QString> name;
    };
    // In " a%20b.txt " the outer spaces are trimmed before decoding, so the encoded space inside
    // survives. %ZZ is not hexadecimal, %FF is never valid in UTF-8, and a lone %E5 starts a
    // sequence of three bytes that never ends. Such values give no name unless a plain filename
    // follows.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("attachment"), std::nullopt},
        {QStringLiteral("attachment; filename*=UTF-8''%E5%AE%A1%E8%AE%A1.ndjson"), QStringLiteral("审计.ndjson")},
        {QStringLiteral("attachment; filename*=UTF-8'' a%20b.txt ; size=3"), QStringLiteral("a b.txt")},
        {QStringLiteral("attachment; filename=\"audit 2025.ndjson\""), QStringLiteral("audit 2025.ndjson")},
        {QStringLiteral("attachment; filename=\" padded \""), QStringLiteral("padded")},
        {QStringLiteral("attachment; filename=plain.csv; x=1"), QStringLiteral("plain.csv")},
        {QStringLiteral("attachment; filename=last.csv"), QStringLiteral("last.csv")},
        // The extended form wins over the plain one.
        {QStringLiteral("attachment; filename=\"a.txt\"; filename*=UTF-8''b%2Etxt"), QStringLiteral("b.txt")},
        // Patterns are case-sensitive.
        {QStringLiteral("attachment; FILENAME=\"a.txt\""), std::nullopt},
        {QStringLiteral("attachment; filename*=utf-8''x.txt"), std::nullopt},
        // A filename* that does not decode falls back to the plainer forms.
        {QStringLiteral("attachment; filename*=UTF-8''%E5%ZZ.txt; filename=\"fallback.txt\""),
         QStringLiteral("fallback.txt")},
        {QStringLiteral("attachment; filename*=UTF-8''%FF.txt"), std::nullopt},
        {QStringLiteral("attachment; filename*=UTF-8''%E5"), std::nullopt},
    };
    for (const Case &c : cases) {
        // Names the failing header in the output, with a placeholder where there is none.
        SCOPED_TRACE(c.header.value_or(QStringLiteral("<none>")).toStdString());
        EXPECT_EQ(ApiTransport::fileNameFromContentDisposition(c.header), c.name);
    }
}

} // namespace
} // namespace orvane::test
