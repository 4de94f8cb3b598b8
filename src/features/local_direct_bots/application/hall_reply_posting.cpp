/*
 * Builds the requests a bot sends under its own token and puts failures into words for the user.
 * The key from hallReplyIdempotencyKey is meant to accompany a chunk through postHallChunkAsBot,
 * which lets transport failures reach its caller, while the metrics report drops them.
 * formatHallError chooses by exception type and passes raw texts to formatRawHallError, which
 * looks for known phrases. Finish reasons are not exceptions and have their own mapping in
 * modelStopNotice.
 */
#include "features/local_direct_bots/application/hall_reply_posting.h"

#include "core/actions/action_state.h"
#include "features/local_direct_bots/api/local_direct_bot_store.h"
#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QCryptographicHash>
#include <boost/json.hpp>

namespace orvane::localdirect {

QString halltext::unknownWindow(const QString &model)
{
    return QStringLiteral("未识别模型「") + model +
           QStringLiteral("」的上下文窗口容量，请在 Bot 设置中手动选择上下文窗口");
}

QString halltext::missingKey(const QString &botName)
{
    return QStringLiteral("「") + botName + QStringLiteral("」为端侧直连 Bot，当前设备未配置密钥，请在 Bot 设置中补填");
}

// The newlines keep neighbouring parts apart: trigger "m1" with chunk 12 and trigger "m11" with
// chunk 2 would otherwise hash the same text. The chunk's text is not part of the key, so a retry
// with different wording still has the same one.
QString hallReplyIdempotencyKey(const QString &botId, const QString &triggerId, int chunkIndex)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArrayView("orvane.hall-reply\n"));
    h.addData(botId.toUtf8());
    h.addData(QByteArrayView("\n"));
    h.addData(triggerId.toUtf8());
    h.addData(QByteArrayView("\n"));
    h.addData(QByteArray::number(chunkIndex));
    const QByteArray digest = h.result();
    // A byte of 200 gives 200 mod 36 = 20, the digit "k". The quint8 cast below matters because
    // char may be signed, and a negative remainder would index before the array.
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString key = QStringLiteral("ld_");
    // 20 of the digest's 32 bytes, each reduced to one base-36 digit (the
    // slight bias of 256 mod 36 does not matter for a key).
    for (int i = 0; i < 20; ++i)
        key.append(QLatin1Char(kDigits[quint8(digest[i]) % 36]));
    return key;
}

QCoro::Task<> postHallChunkAsBot(std::shared_ptr<const ApiTransport> transport, QString botToken,
                                 QString conversationId, QString text, QString replyToId, QString idempotencyKey)
{
    ApiSendOptions options;
    boost::json::object body;
    body["kind"] = "TEXT";
    body["text"] = text.toStdString();
    if (!replyToId.isEmpty())
        body["replyToId"] = replyToId.toStdString();
    options.body = std::move(body);
    // Trimmed because stray spaces or a line break around a stored token would otherwise end up in
    // the header value.
    options.headers.set(QStringLiteral("authorization"), QStringLiteral("Bearer ") + botToken.trimmed());
    options.headers.set(QStringLiteral("idempotency-key"), idempotencyKey);
    options.successStatuses = {201};
    // Encoding keeps the id a single path segment: "a/b" becomes "a%2Fb".
    const QString path = QStringLiteral("/conversations/") +
                         QString::fromLatin1(QUrl::toPercentEncoding(conversationId)) + QStringLiteral("/messages");
    const QString method = QStringLiteral("POST");
    const JsonBody answer = co_await transport->send(method, path, options);
    Q_UNUSED(answer);
}

QCoro::Task<> reportBotMetricsAsBot(std::shared_ptr<const ApiTransport> transport, QString botToken,
                                    bots::BotRuntimeMetrics metrics)
{
    // Without a token or transport there is nothing to report with, so the call ends quietly.
    if (botToken.trimmed().isEmpty() || !transport)
        co_return;
    ApiSendOptions options;
    options.body = metrics.toJson();
    options.headers.set(QStringLiteral("authorization"), QStringLiteral("Bearer ") + botToken.trimmed());
    options.successStatuses = {200, 201, 204};
    try {
        const QString method = QStringLiteral("POST");
        const QString path = QStringLiteral("/bot/metrics");
        const JsonBody answer = co_await transport->send(method, path, options);
        Q_UNUSED(answer);
    } catch (...) {
        // A metrics report never surfaces a failure.
    }
}

namespace {

// Tries each prefix once, in list order. "Exception: FormatException: x" becomes "x", but
// "FormatException: Exception: x" keeps "Exception: x".
QString stripPrefixes(QString text)
{
    text = text.trimmed();
    for (const char *prefix :
         {"Bad state: ", "Exception: ", "ClientException: ", "FormatException: ", "TimeoutException: "}) {
        const QString p = QString::fromLatin1(prefix);
        if (text.startsWith(p))
            text = text.mid(p.size()).trimmed();
    }
    return text;
}

// Plain substring search; the text and the phrases must both be lowercase already.
bool containsAny(const QString &lower, std::initializer_list<const char *> phrases)
{
    for (const char *p : phrases)
        if (lower.contains(QLatin1String(p)))
            return true;
    return false;
}

bool isTlsFailure(const QString &lower)
{
    return containsAny(lower, {"ssl", "tls", "certificate", "handshake"});
}

} // namespace

// The first matching group wins. Matching uses the lowercase copy, but an unrecognised message is
// returned in its own case and language, without its prefixes. The "not found" test also requires
// a leading "host ", so other "not found" messages pass through unchanged.
QString formatRawHallError(const QString &raw)
{
    const QString cleaned = stripPrefixes(raw);
    const QString lower = cleaned.toLower();
    // Qt Network names a failed lookup "Host … not found".
    if (containsAny(lower, {"failed host lookup", "nodename nor servname", "unable to resolve host"}) ||
        (lower.startsWith(QLatin1String("host ")) && lower.contains(QLatin1String("not found"))))
        return QStringLiteral("无法解析接口域名，请检查接口地址与网络");
    if (containsAny(lower, {"connection refused", "failed to connect"}))
        return QStringLiteral("无法连接到目标服务，请检查接口地址与端口");
    if (containsAny(lower, {"connection closed", "broken pipe", "remote host closed"}))
        return QStringLiteral("连接意外中断，请稍后重试");
    return cleaned.isEmpty() ? QStringLiteral("请求失败，请稍后重试") : cleaned;
}

// The handlers run from specific to general. LocalDirectLlmError derives from std::runtime_error,
// so moving the std::exception handler above it would lose the handling by kind.
QString formatHallError(const std::exception_ptr &error)
{
    if (!error)
        return QStringLiteral("请求失败，请稍后重试");
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.userMessage();
    } catch (const LocalDirectLlmError &e) {
        using Kind = LocalDirectLlmError::Kind;
        // A timeout usually carries a finished sentence, shown as it stands; the general one
        // serves only when it is blank.
        if (e.kind() == Kind::timeout) {
            const QString m = e.message().trimmed();
            return m.isEmpty() ? QStringLiteral("请求超时，请检查网络或接口地址") : m;
        }
        if (e.kind() == Kind::socket)
            return QStringLiteral("网络连接失败，请检查网络或接口地址");
        // Limited to transport failures, so a provider's reply that merely mentions a certificate
        // is not reported as a failed secure connection.
        if (e.kind() == Kind::transport && isTlsFailure(e.message().toLower()))
            return QStringLiteral("安全连接失败，请检查接口地址与证书");
        return formatRawHallError(e.message());
    } catch (const LocalDirectStoreError &e) {
        return formatRawHallError(e.message());
    } catch (const std::exception &e) {
        return formatRawHallError(QString::fromUtf8(e.what()));
    } catch (...) {
        return QStringLiteral("请求失败，请稍后重试");
    }
}

// Nothing is thrown here: the text is wrapped in an ApiException only because ActionFeedback takes
// an exception pointer.
void reportHallNotice(const QString &text)
{
    ActionFeedback::reportError(std::make_exception_ptr(ApiException(QString::fromLatin1(kHallNoticeCode), text)));
}

// Matches parts of the lowercased reason, so "MAX_TOKENS" gives the length notice. "stop" and any
// unknown reason give none. Policy phrases are tested first and win if a reason contains both
// kinds.
std::optional<QString> modelStopNotice(const QString &finishReason)
{
    const QString reason = finishReason.trimmed().toLower();
    if (reason.isEmpty())
        return std::nullopt;
    if (containsAny(reason, {"safety", "block", "content_filter", "prohibited", "recitation", "spii", "blocklist"}))
        return halltext::policyNotice;
    if (containsAny(reason, {"length", "max_tokens", "max_output"}))
        return halltext::lengthNotice;
    return std::nullopt;
}

} // namespace orvane::localdirect
