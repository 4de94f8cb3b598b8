/*
 * Builds the full request address for each provider from whatever base address was entered: a
 * host, a versioned base or an already complete endpoint. The text is trimmed or defaulted first,
 * then its ending decides which path parts are still missing, and the finished address is parsed
 * and checked for host and scheme before it is returned. The ending tests are case-sensitive and
 * rely on trailing slashes being gone. Addresses that get rebuilt from their origin keep scheme,
 * host and port but lose query, fragment and user information.
 */
#include "features/local_direct_bots/api/local_direct_endpoints.h"

#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QRegularExpression>

namespace orvane::localdirect {

namespace {

[[noreturn]] void invalidAddress()
{
    throw LocalDirectLlmError(LocalDirectLlmError::Kind::config, llmtext::invalidAddress);
}

QString stripSlashes(QString s)
{
    while (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

// Trimmed, the provider's default when blank, without trailing "/".
QString baseText(const QString &baseUrl, LocalDirectProvider provider)
{
    QString base = baseUrl.trimmed();
    if (base.isEmpty())
        base = providerDefaultBaseUrl(provider);
    return stripSlashes(base);
}

QUrl parse(const QString &text)
{
    // A bare host name such as "example.com" parses as a valid relative path, so the scheme has to
    // be tested as well.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        invalidAddress();
    return url;
}

// Checks the completed text and not just the base, so what is validated is the address that is
// returned.
QUrl finish(const QString &text)
{
    return validateEndpointUri(parse(text));
}

QString origin(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

QString anthropicRule(const QString &base)
{
    if (base.endsWith(QLatin1String("/v1/messages")) || base.endsWith(QLatin1String("/messages")))
        return base;
    if (base.endsWith(QLatin1String("/v1")))
        return base + QStringLiteral("/messages");
    return base + QStringLiteral("/v1/messages");
}

// Taken from the provider's default address, so a change of that default also moves the host tests
// below.
QString deepSeekHost()
{
    return QUrl(providerDefaultBaseUrl(LocalDirectProvider::deepseek)).host().toLower();
}

// Callers add "/models/" themselves, so an id pasted as "models/x" would otherwise repeat that
// part. With publisher set, "publishers/google/models/x" is cut down to "x" too.
QString stripModelsPrefix(QString model, bool publisher)
{
    static const QRegularExpression withPublisher(QStringLiteral("^(?:publishers/google/)?models/"));
    if (publisher)
        return model.remove(withPublisher);
    if (model.startsWith(QLatin1String("models/")))
        model.remove(0, 7);
    return model;
}

// Also encodes "/" and ":", which keeps a model id inside one path segment. The
// ":streamGenerateContent" part must therefore be added after this step.
QString encodeComponent(const QString &s)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(s));
}

} // namespace

bool isLoopbackHost(const QString &host)
{
    const QString h = host.toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1");
}

QUrl validateEndpointUri(const QUrl &uri)
{
    // Tested before the scheme, so an address without a host gets the invalid-address message even
    // when it starts with https.
    if (uri.host().trimmed().isEmpty())
        invalidAddress();
    const QString scheme = uri.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return uri;
    if (scheme == QLatin1String("http") && isLoopbackHost(uri.host()))
        return uri;
    throw LocalDirectLlmError(LocalDirectLlmError::Kind::config, llmtext::httpsOnly);
}

// Compares only the key's prefix, and only for the two Google providers. A blank key, or one with
// neither prefix, passes, so returning says nothing about whether the provider will accept it.
void assertLocalDirectKeyMatchesProvider(LocalDirectProvider provider, const QString &apiKey)
{
    const QString key = apiKey.trimmed();
    const QString vertex = QLatin1String(kGoogleVertexExpressKeyPrefix);
    const QString studio = QLatin1String(kGoogleAiStudioKeyPrefix);
    if (provider == LocalDirectProvider::googleGemini && key.startsWith(vertex))
        throw LocalDirectLlmError(
            LocalDirectLlmError::Kind::config,
            QStringLiteral("检测到 %1 开头密钥（Vertex Express），请将协议切换为「Google Vertex Express」。")
                .arg(vertex));
    if (provider == LocalDirectProvider::googleVertex && key.startsWith(studio))
        throw LocalDirectLlmError(
            LocalDirectLlmError::Kind::config,
            QStringLiteral("检测到 %1 开头密钥（AI Studio），请将协议切换为「Google AI Studio」。").arg(studio));
}

QUrl resolveAnthropicEndpoint(const QString &baseUrl)
{
    return finish(anthropicRule(baseText(baseUrl, LocalDirectProvider::anthropic)));
}

QUrl resolveDeepSeekMessagesEndpoint(const QString &baseUrl)
{
    const QString base = baseText(baseUrl, LocalDirectProvider::deepseek);
    const QUrl url = parse(base);
    // A complete endpoint is honoured even on the default host, so this test must come before the
    // host test. On that host any other path is dropped: "/v1" becomes "/anthropic/v1/messages".
    // Other hosts follow the Anthropic rule.
    if (base.endsWith(QLatin1String("/v1/messages")) || base.endsWith(QLatin1String("/messages")))
        return validateEndpointUri(url);
    if (url.host().toLower() == deepSeekHost())
        return finish(origin(url) + QStringLiteral("/anthropic/v1/messages"));
    return finish(anthropicRule(base));
}

QUrl resolveOpenAiResponsesEndpoint(const QString &baseUrl)
{
    QString base = baseText(baseUrl, LocalDirectProvider::openaiResponses);
    if (base.endsWith(QLatin1String("/chat/completions")))
        base.chop(17);
    if (base.endsWith(QLatin1String("/responses")))
        return finish(base);
    if (base.endsWith(QLatin1String("/v1")))
        return finish(base + QStringLiteral("/responses"));
    return finish(base + QStringLiteral("/v1/responses"));
}

QUrl resolveOpenAiChatEndpoint(const QString &baseUrl)
{
    const QString base = baseText(baseUrl, LocalDirectProvider::openaiCompatible);
    if (base.endsWith(QLatin1String("/chat/completions")))
        return finish(base);
    if (base.endsWith(QLatin1String("/v1")))
        return finish(base + QStringLiteral("/chat/completions"));
    return finish(base + QStringLiteral("/v1/chat/completions"));
}

QUrl resolveGeminiStreamEndpoint(const QString &baseUrl, const QString &model)
{
    QString base = baseText(baseUrl, LocalDirectProvider::googleGemini);
    QString m = model.trimmed();
    if (m.isEmpty())
        m = QStringLiteral("gemini-2.5-flash");
    m = stripModelsPrefix(m, false);
    // A base that names its version keeps it. The "alt=sse" query added below asks for server-sent
    // events.
    if (!base.endsWith(QLatin1String("/v1beta")) && !base.endsWith(QLatin1String("/v1")))
        base += QStringLiteral("/v1beta");
    return finish(base + QStringLiteral("/models/") + encodeComponent(m) +
                  QStringLiteral(":streamGenerateContent?alt=sse"));
}

// Returns the path up to the publisher, without a trailing slash, since both callers append
// "/models" to it. "/v1beta1" becomes "/v1beta1/publishers/google", while
// "/v1/publishers/google/models" only loses its last 7 characters.
QString resolveGoogleVertexPublisherPrefix(const QString &path)
{
    const QString p = stripSlashes(path);
    if (p.isEmpty())
        return QStringLiteral("/v1/publishers/google");
    if (p.endsWith(QLatin1String("/publishers/google/models")))
        return p.left(p.size() - 7);
    if (p.endsWith(QLatin1String("/publishers/google")))
        return p;
    static const QRegularExpression version(QStringLiteral("/v\\d+(?:beta\\d*)?$"));
    // A path that already names some publisher is kept as entered, unless it ends in a version
    // part such as "/v1", which still needs the Google publisher after it.
    if (!version.match(p).hasMatch() && p.contains(QLatin1String("/publishers/")))
        return p;
    return p + QStringLiteral("/publishers/google");
}

QUrl resolveGoogleVertexGenerateUri(const QString &baseUrl, const QString &model, bool streaming)
{
    const QUrl url = parse(baseText(baseUrl, LocalDirectProvider::googleVertex));
    QString m = model.trimmed();
    if (m.isEmpty())
        m = QStringLiteral("gemini-2.5-flash");
    m = stripModelsPrefix(m, true);
    // The path is taken fully encoded because the joined text is parsed again in strict mode.
    return finish(origin(url) + resolveGoogleVertexPublisherPrefix(url.path(QUrl::FullyEncoded)) +
                  QStringLiteral("/models/") + encodeComponent(m) +
                  (streaming ? QStringLiteral(":streamGenerateContent?alt=sse") : QStringLiteral(":generateContent")));
}

QUrl resolveGoogleVertexModelsUri(const QString &baseUrl)
{
    const QUrl url = parse(baseText(baseUrl, LocalDirectProvider::googleVertex));
    return finish(origin(url) + resolveGoogleVertexPublisherPrefix(url.path(QUrl::FullyEncoded)) +
                  QStringLiteral("/models?pageSize=1000"));
}

QUrl resolveDeepSeekFilesEndpoint(const QString &baseUrl)
{
    QUrl url = resolveDeepSeekMessagesEndpoint(baseUrl);
    QString path = url.path();
    // Files sit beside the messages endpoint: "/anthropic/v1/messages" becomes
    // "/anthropic/v1/files".
    if (path.endsWith(QLatin1String("/messages")))
        path = path.left(path.size() - 9) + QStringLiteral("/files");
    url.setPath(path);
    return validateEndpointUri(url);
}

QUrl resolveModelsEndpoint(LocalDirectProvider provider, const QString &baseUrl)
{
    QString base = baseText(baseUrl, provider);
    switch (provider) {
    case LocalDirectProvider::googleGemini:
        if (base.endsWith(QLatin1String("/models")))
            return finish(base);
        if (base.endsWith(QLatin1String("/v1beta")) || base.endsWith(QLatin1String("/v1")))
            return finish(base + QStringLiteral("/models"));
        return finish(base + QStringLiteral("/v1beta/models"));
    case LocalDirectProvider::googleVertex:
        return resolveGoogleVertexModelsUri(baseUrl);
    case LocalDirectProvider::deepseek: {
        const QUrl url = parse(base);
        if (url.host().toLower() == deepSeekHost())
            return finish(origin(url) + QStringLiteral("/v1/models"));
        if (base.endsWith(QLatin1String("/anthropic/v1/messages")))
            base.chop(22);
        else if (base.endsWith(QLatin1String("/anthropic")))
            base.chop(10);
        break;
    }
    default:
        break;
    }
    for (const char *suffix : {"/chat/completions", "/responses", "/messages"}) {
        if (base.endsWith(QLatin1String(suffix)))
            base.chop(qsizetype(strlen(suffix)));
    }
    // Cutting an ending can uncover another slash, which would defeat the tests that follow.
    base = stripSlashes(base);
    if (base.endsWith(QLatin1String("/models")))
        return finish(base);
    if (base.endsWith(QLatin1String("/v1")))
        return finish(base + QStringLiteral("/models"));
    return finish(base + QStringLiteral("/v1/models"));
}

QString requestModel(const LocalDirectBot &bot)
{
    const QString m = bot.model.trimmed();
    return m.isEmpty() ? providerDefaultModel(bot.provider) : m;
}

} // namespace orvane::localdirect
