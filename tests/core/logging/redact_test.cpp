#include "core/logging/redact.h"

#include <gtest/gtest.h>

#include <random>

using namespace orvane;

namespace {

struct Case {
    const char *input;
    const char *expected;
};

void expectTable(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        const QString input = QString::fromUtf8(c.input);
        SCOPED_TRACE(c.input);
        const QString once = redactSecrets(input);
        EXPECT_EQ(once.toStdString(), std::string(c.expected));
        EXPECT_EQ(redactSecrets(once), once) << "a second pass must change nothing";
    }
}

} // namespace

TEST(RedactSecretsTest, UrlsKeepSchemeHostAndPathOnly)
{
    expectTable({
        {"实时连接：wss://api.orvane.cn/api/v1/realtime?token=abc&since=5",
         "实时连接：wss://api.orvane.cn/api/v1/realtime?…"},
        {"GET https://api.orvane.cn/api/v1/orvanes/o1/invites?cursor=c9 失败（HTTP 500）",
         "GET https://api.orvane.cn/api/v1/orvanes/o1/invites?… 失败（HTTP 500）"},
        {"下载失败 https://files.example.com/a/b.png?X-Amz-Signature=9f&X-Amz-Credential=AK%2F1#top",
         "下载失败 https://files.example.com/a/b.png?…"},
        {"回调 http://127.0.0.2:8080/cb#access_token=t1", "回调 http://127.0.0.2:8080/cb#…"},
        {"ws://user:pw@host:9/p?x=1", "ws://***@host:9/p?…"},
        {"（详见 https://h/x?a=1）", "（详见 https://h/x?…）"},
        {"see (https://h/x?a=1).", "see (https://h/x?…)."},
        {"HTTPS://H/X?A=1", "HTTPS://H/X?…"},
        {R"({"url":"https:\/\/h\/upload?sig=abc"})", R"({"url":"https:\/\/h\/upload?…"})"},
        {"打开 https://orvane.cn/legal/terms，谢谢", "打开 https://orvane.cn/legal/terms，谢谢"},
        {"a https://h/one?x=1 and wss://h/two?y=2 end", "a https://h/one?… and wss://h/two?… end"},
    });
}

TEST(RedactSecretsTest, CredentialsInHeadersAndAssignments)
{
    expectTable({
        {"authorization: Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9.c2lnbmF0dXJl", "authorization: ***"},
        {"Authorization: Basic dXNlcjpwYXNz", "Authorization: ***"},
        {"请求头 {authorization: Bearer abc.def, content-type: application/json}",
         "请求头 {authorization: ***, content-type: application/json}"},
        {"使用 Bearer ovt_3kd9Q2 调用接口", "使用 Bearer *** 调用接口"},
        {"/realtime?token=abc&since=5", "/realtime?token=***&since=5"},
        {"grant_type=refresh_token&refresh_token=r-123", "grant_type=refresh_token&refresh_token=***"},
        // Punctuation belongs to a password: ";next" may be the rest of it.
        {"apiKey=sk-123 key=k1 secret=s3 password=p@ss;next", "apiKey=*** key=*** secret=*** password=***"},
        {"access_token=a1，重试", "access_token=***，重试"},
        {"{accessToken: a.b.c, refreshToken: 'r1', user: u1}", "{accessToken: ***, refreshToken: ***, user: u1}"},
        {"x-api-key: sk-ant-999", "x-api-key: ***"},
    });
}

TEST(RedactSecretsTest, JsonMembers)
{
    expectTable({
        {R"({"accessToken":"a.b.c","refreshToken":"r","user":{"id":"u1"}})",
         R"({"accessToken":"***","refreshToken":"***","user":{"id":"u1"}})"},
        {R"({"email":"a@b.cn", "password": "密码 123"})", R"({"email":"a@b.cn", "password": "***"})"},
        {R"({"apiKey":"sk-x","maxOutputTokens":4096,"tokenPrefix":"ovt_ab","apiKeyMask":"sk-…x"})",
         R"({"apiKey":"***","maxOutputTokens":4096,"tokenPrefix":"ovt_ab","apiKeyMask":"sk-…x"})"},
        {R"({"token":"ab\"cd","next":1})", R"({"token":"***","next":1})"},
        {R"(body="{\"botToken\":\"bt-1\",\"name\":\"n\"}")", R"(body="{\"botToken\":\"***\",\"name\":\"n\"}")"},
        {R"({"password":123456,"token":null})", R"({"password":***,"token":null})"},
        {R"({"authorization":"Bearer zzz"})", R"({"authorization":"***"})"},
    });
}

TEST(RedactSecretsTest, BareJsonWebToken)
{
    expectTable({
        {"令牌 eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnMTIz 无效", "令牌 *** 无效"},
    });
}

TEST(RedactSecretsTest, OrdinaryTextPassesUntouched)
{
    const char *lines[] = {
        "客户端日志初始化完成：/home/u/Library/Application Support/orvane_client/logs/client.log",
        "当前离线，只能查看本机保存的内容，联网后才能修改。",
        "任务 42 已确认：前置条件 → 执行条目 → 最终确认",
        "日志写入失败：No space left on device",
        "令牌刷新失败（网络错误），保留本地会话",
        "token: 已过期",
        "max_tokens=4096 input_tokens=12 tokenPrefix=ovt_ab",
        "idempotency-key=3f1c0d2e-8a4b-4c61-9d7e-0a1b2c3d4e5f",
        "时间 12:30:05，共 3 条；id=t1 status=done",
        "Bearer 令牌缺失",
        "",
    };
    for (const char *line : lines) {
        const QString text = QString::fromUtf8(line);
        EXPECT_EQ(redactSecrets(text), text) << line;
    }
}

TEST(RedactSecretsTest, NonAsciiPathsKeepNoQuery)
{
    expectTable({
        {"下载失败 https://oss.example/附件/报告.pdf?X-Amz-Credential=AK%2F1&X-Amz-Signature=9f",
         "下载失败 https://oss.example/附件/报告.pdf?…"},
        // Qt's own wording for a failed transfer.
        {"Error transferring https://oss.example/附件/报告.pdf?X-Amz-Credential=…&X-Amz-Signature=… - server replied: "
         "Forbidden",
         "Error transferring https://oss.example/附件/报告.pdf?… - server replied: Forbidden"},
        {"打开 https://h/文档/说明?sig=1。然后", "打开 https://h/文档/说明?…。然后"},
    });
}

TEST(RedactSecretsTest, FormsOfNamedSecrets)
{
    expectTable({
        {R"(token="S1" next)", R"(token="***" next)"},
        {R"(token='S1' next)", R"(token='***' next)"},
        {R"({'password': 'S1', 'user': 'u'})", R"({'password': '***', 'user': 'u'})"},
        {R"(QMap(("accessToken", QVariant(QString, "S1"))("user", QVariant(QString, "u"))))",
         R"(QMap(("accessToken", QVariant(QString, "***"))("user", QVariant(QString, "u"))))"},
        {R"(QHash(("refreshToken", "S1")))", R"(QHash(("refreshToken", "***")))"},
        {"auth.token=S1 x=1", "auth.token=*** x=1"},
        {"config.key=S1", "config.key=***"},
        {"token = S1 and more", "token = *** and more"},
        {"run --token S1 --verbose", "run --token *** --verbose"},
        {"run --api-key=S1", "run --api-key=***"},
        {"Bearer: S1 next", "Bearer: *** next"},
        {"redirect=%2Fcb%3Ftoken%3DS1%26next%3D1", "redirect=%2Fcb%3Ftoken%3D***%26next%3D1"},
        {"password=p;rest x", "password=*** x"},
        {R"({"token:":"S1"})", R"({"token:":"***"})"},
        {R"({"msg":"token:","b":"S1"})", R"({"msg":"token:","b":"S1"})"},
        {"{\"token\":\"unterminated S1\nnext", "{\"token\":\"***\nnext"},
        // Found by fuzzing: what a second pass would have joined to the value.
        {"token:\"S1\"tail:\\/x next", "token:*** next"},
        {"eyJzdWIi9OJM0.icSJ9.Bearer:S1", "***:***"},
    });
}

TEST(RedactSecretsTest, StrayQuotesGluedUrlsAndPunctuatedValues)
{
    expectTable({
        // A stray quote earlier in the text.
        {R"(a"b {"token":"S"})", R"(a"b {"token":"***"})"},
        {R"("x token="S")", R"("x token="***")"},
        {R"("x QMap(("botToken", QVariant(QString, "S"))))", R"("x QMap(("botToken", QVariant(QString, "***"))))"},
        {R"(响应 "{"accessToken":"S"}")", R"(响应 "{"accessToken":"***"}")"},
        // A name glued to the end of a URL.
        {"https://ok.example/]bearer S", "https://ok.example/]bearer ***"},
        {"(https://a.example/x)Bearer S", "(https://a.example/x)Bearer ***"},
        {"https://ok.example/]x-api-key : S", "https://ok.example/]x-api-key : ***"},
        {"https://h/x?a=1]bearer S", "https://h/x?… ***"},
        {"https://h/x?q=sometoken next", "https://h/x?… next"},
        // A path template, then a query.
        {"https://h.example/api/{id}?q=S", "https://h.example/api/{id}?…"},
        {"https://h.example/api/{id}/x", "https://h.example/api/{id}/x"},
        {R"(https://h/x\?token=S)", R"(https://h/x\?…)"},
        {"{url: https://h/x?a=1}", "{url: https://h/x?…}"},
        // A URL in the path of another one.
        {"https://a/https://b/x?token=S", "https://a/https://b/x?…"},
        // Punctuation inside a value.
        {"botToken: Qz,YF(?2:S", "botToken: ***"},
        {"{token: a)b, user: u}", "{token: ***, user: u}"},
        {"(token: abc)。", "(token: ***)。"},
        // A name after a name: each masks its own value.
        {"Bearer Bearer S", "Bearer Bearer ***"},
        {"Bearer token=S", "Bearer token=***"},
        {"Bearer a=b", "Bearer ***"},
        {"Bearer botToken: S", "Bearer botToken: ***"},
        {"token: botToken: S", "token: botToken: ***"},
    });
}

// A bare value runs to the end of its token: a blank, the end of the line, or
// a quote or bracket closing one that was opened before the value. Quotes,
// angles and brackets inside the secret are the secret's.
TEST(RedactSecretsTest, BareValuesAreMaskedToTheEndOfTheirToken)
{
    expectTable({
        {"api_key=Qz%<L([C)-u-] next", "api_key=*** next"},
        {"id_token: Qz%>R?{=K=p1", "id_token: ***"},
        {"token=ab\"cd'ef`gh x", "token=*** x"},
        {"password: p<q>r'", "password: ***"},
        // A bracket belongs to a "=" value, closing or not.
        {"(token=a)b) next", "(token=*** next"},
        // Quotes and angles that close one opened before the value end it.
        {"<token=abc> next", "<token=***> next"},
        {"'token=abc' next", "'token=***' next"},
        {"`token: abc` next", "`token: ***` next"},
    });
}

// Texts of the shapes that once recursed per URL or rescanned the rest of the
// text for each one: they finish, and nothing planted in them is left.
TEST(RedactSecretsTest, MegabyteInputsFinish)
{
    QString urls;
    for (int i = 0; i < 60000; ++i)
        urls += QStringLiteral("https://");
    const QString withQuery = urls + QStringLiteral("?token=S3cr3tV");
    EXPECT_FALSE(redactSecrets(withQuery).contains(QStringLiteral("S3cr3tV")));
    const QString glued = urls + QStringLiteral("h/x)Bearer S3cr3tV");
    EXPECT_FALSE(redactSecrets(glued).contains(QStringLiteral("S3cr3tV")));

    QString mixed;
    while (mixed.size() < 1'000'000)
        mixed += QStringLiteral("a\"b https://h/{id}/x\\\"y token: Qz,S3cr3tV ");
    const QString once = redactSecrets(mixed);
    EXPECT_FALSE(once.contains(QStringLiteral("S3cr3tV")));
    EXPECT_EQ(redactSecrets(once), once);
}

TEST(RedactSecretsTest, LongValuesAreMaskedAndTheRestOfTheLineToo)
{
    for (const int length : {30000, 70000}) {
        const std::string secret(size_t(length), 'x');
        const std::string escaped = "\\\"password\\\":\\\"" + secret + "\\\"";
        const std::string line =
            R"({"refreshToken":")" + secret + R"(","body":")" + escaped + R"(","accessToken":"later"})";
        const QString once = redactSecrets(QString::fromStdString(line));
        EXPECT_EQ(once.toStdString(), R"({"refreshToken":"***","body":"\"password\":\"***\"","accessToken":"***"})");
        EXPECT_EQ(redactSecrets(once), once);
    }
}

// Random secrets wrapped in every form, with random text around them: none is
// left, and a second pass changes nothing.
TEST(RedactSecretsTest, PropertyNoSecretSurvivesAnyForm)
{
    struct Form {
        const char *before;
        const char *after;
        const char *alphabet; // what the secret may hold in this form
    };
    const char *ascii = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~+/";
    const char *punctuated = "abcXYZ0189-._~+/;:!@#$%^*()[]{},?=";
    // Angles too, where no URL is glued before the name (a URL ends at an angle).
    const char *angled = "abcXYZ0189-._~+/;:!@#$%^*()[]{},?=<>";
    const char *quotedText = "abc XYZ 0189-._~+/;:!@#$%^*()[]{},?=&<>";
    const Form forms[] = {
        {"token=", "", punctuated},
        {"access_token = ", "", punctuated},
        {"auth.refresh_token=", "", punctuated},
        {"token=\"", "\"", quotedText},
        {"token='", "'", quotedText},
        {"{\"accessToken\":\"", "\"}", quotedText},
        {"{\"accessToken\": \"", "\", \"user\": 1}", quotedText},
        {"{\\\"botToken\\\":\\\"", "\\\"}", quotedText},
        {"{'password': '", "'}", quotedText},
        {"QMap((\"accessToken\", QVariant(QString, \"", "\")))", quotedText},
        {"--token ", "", punctuated},
        {"Bearer ", "", ascii},
        {"Bearer: ", "", ascii},
        {"authorization: Bearer ", "", ascii},
        {"x-api-key: ", "", ascii},
        {"clientSecret: ", ", next", ascii},
        {"botToken: ", "", punctuated},
        {"secret: ", "; next", punctuated},
        {"token%3D", "%26a%3D1", ascii},
        {"https://h/附件/a.pdf?X-Amz-Signature=", "", "abcXYZ0189-_~+/%"},
        {"wss://user:", "@h/p", "abc0189-._~"},
        {"{\"token:\":\"", "\"}", quotedText},
        {"{\"password\":", "}", "0123456789"},
        {"api_key=", "", angled},
        {"id_token: ", "", angled},
    };
    // Glued right before the form: a stray quote, the end of a URL.
    const QString glue[] = {QString(), QStringLiteral("a\"b "), QStringLiteral("https://ok.example/]"),
                            QStringLiteral("(https://a.example/x)")};
    const QString surroundings[] = {
        QStringLiteral("日志 "), QStringLiteral("请求失败："), QStringLiteral(" ok"), QStringLiteral("，重试"),
        QStringLiteral("a=1 "),  QStringLiteral(" b: 2"),      QStringLiteral("\n"),  QString()};

    std::mt19937 rng(20261226);
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int round = 0; round < 1200; ++round) {
        const Form &form = forms[size_t(round) % std::size(forms)];
        const std::string alphabet = form.alphabet;
        std::string secret = "Q7";
        const size_t length = 6 + pick(round % 50 == 0 ? 40000 : 40);
        while (secret.size() < length)
            secret += alphabet[pick(alphabet.size())];
        const QString prefix = surroundings[pick(std::size(surroundings))];
        const QString suffix = surroundings[pick(std::size(surroundings))];
        const QString middle = glue[pick(form.alphabet == angled ? 2 : std::size(glue))] +
                               QString::fromUtf8(form.before) + QString::fromStdString(secret) +
                               QString::fromUtf8(form.after);
        // Text around a form is separated from it, as words are.
        const QString text = prefix + (prefix.isEmpty() ? QString() : QStringLiteral(" ")) + middle +
                             (suffix.isEmpty() ? QString() : QStringLiteral(" ")) + suffix;
        const QString once = redactSecrets(text);
        SCOPED_TRACE(text.left(200).toStdString());
        EXPECT_FALSE(once.contains(QString::fromStdString(secret))) << once.left(300).toStdString();
        // Nothing of the secret is left beyond its first two characters.
        EXPECT_FALSE(once.contains(QString::fromStdString(secret.substr(2, 6)))) << once.left(300).toStdString();
        EXPECT_EQ(redactSecrets(once), once);
    }
}
