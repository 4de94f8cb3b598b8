/*
 * Carries out one HTTP exchange and turns its outcome into a result or an ApiException. Both send
 * and download build a request, run it under the time limit and, when no answer comes, classify
 * the failure and remove secrets from it. After that send decodes the body by its Content-Type and
 * unwraps data, while download hands back the raw bytes with a file name; unwanted statuses become
 * errors through errorFromEnvelope. Nothing is retried and no session is known here, so
 * authorization arrives as a ready header.
 */
#include "core/networking/api_transport.h"

#include "core/errors/network_failure.h"
#include "core/json/json_convert.h"
#include "core/json/json_format_exception.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/logging/redact.h"
#include "core/networking/with_timeout.h"
#include "core/time/clock.h"

#include <QStringDecoder>

namespace orvane {

struct ApiTransport::State {
    AppConfig config;
    std::shared_ptr<const NativeUrlSessionClient> client;
    qint64 timeoutMs;
    AppLogger *logger;
};

ApiTransport::ApiTransport(AppConfig config, std::shared_ptr<const NativeUrlSessionClient> client,
                           qint64 requestTimeoutMs)
    : ApiTransport(std::move(config), std::move(client), requestTimeoutMs, AppLogger::instance())
{}

ApiTransport::ApiTransport(AppConfig config, std::shared_ptr<const NativeUrlSessionClient> client,
                           qint64 requestTimeoutMs, AppLogger &logger)
    : m_state(std::make_shared<const State>(State{std::move(config), std::move(client), requestTimeoutMs, &logger}))
{}

const AppConfig &ApiTransport::config() const
{
    return m_state->config;
}

JsonBody noneIfNull(JsonBody body)
{
    if (body.isNone() || body.value().isNull())
        return {};
    return body;
}

namespace {

QString utf8(boost::json::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<JsonObject> objectOf(const JsonBody &body)
{
    if (body.isNone())
        return std::nullopt;
    JsonObject object;
    if (body.value().element().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    return object;
}

// A member of another type counts as absent and not as an error, so a numeric requestId is simply
// dropped.
std::optional<QString> textMember(JsonObject object, std::string_view key)
{
    const JsonValue v = field(object, key);
    std::string_view text;
    if (v.isMissing() || v.element().get(text) != simdjson::SUCCESS)
        return std::nullopt;
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A classified failure with every description it carries cleared of secrets
// (a failing URL's query holds tokens and signatures).
ApiException redacted(const ApiException &e)
{
    std::optional<boost::json::object> details;
    if (e.details())
        details = *e.details();
    if (details) {
        if (boost::json::value *native = details->if_contains("native"); native && native->is_string()) {
            // The native text inside details is cleaned as well as the message. The string_view
            // points into clean, which has to live until the assignment has copied it.
            const QByteArray clean = redactSecrets(utf8(native->get_string())).toUtf8();
            *native = boost::json::string_view(clean.constData(), size_t(clean.size()));
        }
    }
    return ApiException(e.code(), redactSecrets(e.message()), e.httpStatus(), e.requestId(), std::move(details),
                        e.isNetwork());
}

bool isAsciiWhitespace(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
            return false;
    }
    return true;
}

struct ContentType {
    QString mediaType; // lower case
    std::optional<QString> charset;
};

ContentType parseContentType(const std::optional<QString> &header)
{
    ContentType out;
    if (!header)
        return out;
    const QStringList parts = header->split(u';');
    out.mediaType = parts.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        const qsizetype eq = part.indexOf(u'=');
        if (eq <= 0)
            continue;
        if (part.left(eq).trimmed().compare(u"charset", Qt::CaseInsensitive) != 0)
            continue;
        QString value = part.mid(eq + 1).trimmed();
        // Turns a quoted "UTF-8" into UTF-8. The size test keeps a lone quote, which is both first
        // and last character, from counting as a pair.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // The loop goes on, so with two charset parameters the last one counts.
        out.charset = value.trimmed();
    }
    return out;
}

bool isJsonType(const QString &mediaType)
{
    return mediaType == u"application/json" || mediaType.endsWith(u"+json");
}

bool isUtf8Name(const QString &charset)
{
    const QString c = charset.toLower();
    return c == u"utf-8" || c == u"utf8";
}

JsonBody parseUtf8(const QByteArray &bytes)
{
    // An empty array counts as whitespace too, so a response without a body, a 204 for example,
    // gives none instead of a parse error.
    if (isAsciiWhitespace(bytes))
        return {};
    return JsonBody::parse(bytes);
}

JsonBody parseText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return {};
    return JsonBody::parse(text.toUtf8());
}

// Strict %XX decoding; nothing for a malformed escape or bytes that are not UTF-8.
std::optional<QString> percentDecodeUtf8(const QString &text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        // An escape needs two more bytes: for %4 the index 0 + 2 reaches the size 2 and fails, for
        // %41 it stays below 3.
        if (i + 2 >= in.size())
            return std::nullopt;
        const int hi = hex(in[i + 1]);
        const int lo = hex(in[i + 2]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        // %E4 gives 14 * 16 + 4 = 228. The index then moves to the second digit, and the loop's
        // own step goes past it.
        out.append(char(hi * 16 + lo));
        i += 2;
    }
    // Decoded over all bytes at once, since one character may be spread over several escapes:
    // %E4%BD%A0 is a single one. Stateless makes a sequence cut off at the end an error instead of
    // a wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(out);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

// The text after `marker` up to the first `stop` or the end; nothing when the marker is absent.
std::optional<QString> after(const QString &text, QStringView marker, QChar stop)
{
    const qsizetype at = text.indexOf(marker);
    if (at < 0)
        return std::nullopt;
    const qsizetype from = at + marker.size();
    const qsizetype end = text.indexOf(stop, from);
    return text.mid(from, end < 0 ? -1 : end - from);
}

} // namespace

// Used by errorFromEnvelope when the body gives no readable code. Statuses without a case, such as
// 409 or 500, end as INTERNAL_ERROR.
QString ApiTransport::codeForStatus(int status)
{
    switch (status) {
    case 400:
    case 422:
        return QStringLiteral("VALIDATION_FAILED");
    case 401:
        return QStringLiteral("AUTH_REQUIRED");
    case 403:
        return QStringLiteral("AUTH_PERMISSION_DENIED");
    case 404:
        return QStringLiteral("NOT_FOUND");
    case 405:
        return QStringLiteral("METHOD_NOT_ALLOWED");
    case 413:
        return QStringLiteral("PAYLOAD_TOO_LARGE");
    case 415:
        return QStringLiteral("UNSUPPORTED_MEDIA_TYPE");
    case 429:
        return QStringLiteral("RATE_LIMITED");
    case 501:
        return QStringLiteral("NOT_IMPLEMENTED");
    case 503:
        return QStringLiteral("DEPENDENCY_UNAVAILABLE");
    default:
        return QStringLiteral("INTERNAL_ERROR");
    }
}

ApiException ApiTransport::errorFromEnvelope(int status, const JsonBody &body)
{
    if (const std::optional<JsonObject> object = objectOf(body)) {
        JsonObject error;
        const JsonValue errorValue = field(*object, "error");
        if (!errorValue.isMissing() && errorValue.element().get(error) == simdjson::SUCCESS) {
            try {
                QString code = jsonString(field(error, "code"), "error.code");
                QString message = jsonString(field(error, "message"), "error.message");
                std::optional<boost::json::object> details;
                JsonObject detailsObject;
                const JsonValue detailsValue = field(error, "details");
                // details may be absent or of any type: when it is not an object it is left out,
                // and the code and message still count.
                if (!detailsValue.isMissing() && detailsValue.element().get(detailsObject) == simdjson::SUCCESS)
                    details = toBoostObject(detailsObject);
                return ApiException(std::move(code), std::move(message), status, textMember(*object, "requestId"),
                                    std::move(details), false);
            } catch (const JsonFormatException &) {
                // Not a readable envelope: fall back to the status.
            }
        }
    }
    // Reached for no body, a body that is not an object, and an error whose code or message cannot
    // be read. Status 429 then gives RATE_LIMITED with the number in the message.
    return ApiException(codeForStatus(status), QStringLiteral("请求失败（HTTP %1）").arg(status), status);
}

JsonBody ApiTransport::decodeBody(const QByteArray &bytes, const std::optional<QString> &contentType)
{
    const ContentType type = parseContentType(contentType);
    // Without a charset, JSON types are read as UTF-8 and others, a missing header included, as
    // Latin-1, where each byte is one character and decoding cannot fail. The text is parsed as
    // JSON either way.
    if (!type.charset)
        return isJsonType(type.mediaType) ? parseUtf8(bytes) : parseText(QString::fromLatin1(bytes));
    if (isUtf8Name(*type.charset))
        return parseUtf8(bytes);
    QStringDecoder decoder(type.charset->toLatin1().constData(), QStringDecoder::Flag::Stateless);
    // A charset name unknown to Qt gets the same Latin-1 reading. A known one whose bytes do not
    // fit throws below, and send reports that as INVALID_RESPONSE.
    if (!decoder.isValid())
        return parseText(QString::fromLatin1(bytes));
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw JsonParseException(QStringLiteral("the body is not valid ") + *type.charset);
    return parseText(text);
}

std::optional<QString> ApiTransport::fileNameFromContentDisposition(const std::optional<QString> &header)
{
    if (!header || header->trimmed().isEmpty())
        return std::nullopt;
    const QString &text = *header;
    // The extended form goes first, as it can carry any Unicode name. If its escapes do not
    // decode, the plain forms below still get their turn.
    if (const auto extended = after(text, u"filename*=UTF-8''", u';')) {
        if (auto decoded = percentDecodeUtf8(extended->trimmed()))
            return decoded;
    }
    if (const qsizetype at = text.indexOf(u"filename=\""); at >= 0) {
        // 10 is the length of the marker including its quote. Searching for the closing quote
        // keeps a semicolon inside the name: "a;b.txt" comes out whole, where the unquoted form
        // below would stop after a.
        const qsizetype from = at + 10;
        const qsizetype end = text.indexOf(u'"', from);
        if (end >= 0)
            return text.mid(from, end - from).trimmed();
    }
    if (const auto plain = after(text, u"filename=", u';'))
        return plain->trimmed();
    return std::nullopt;
}

QCoro::Task<JsonBody> ApiTransport::send(QString method, QString path, SendOptions options) const
{
    // From here the coroutine uses only this copy, so the transport may be destroyed while the
    // request runs.
    const std::shared_ptr<const State> s = m_state;
    method = method.toUpper();
    const QUrl uri = s->config.resolve(path, options.query);
    const qint64 started = Clock::instance().monotonicMs();

    HttpRequest request;
    request.method = method;
    request.url = uri;
    request.headers.set(QStringLiteral("accept"), QStringLiteral("application/json"));
    // Caller headers are set after accept and before content-type, so a caller can replace accept
    // while a body is still labelled as JSON.
    for (const auto &[name, value] : options.headers.entries())
        request.headers.set(name, value);
    if (options.body) {
        request.headers.set(QStringLiteral("content-type"), QStringLiteral("application/json; charset=utf-8"));
        request.body = QByteArray::fromStdString(writeJson(*options.body));
    }

    HttpResponse response;
    std::exception_ptr failure;
    try {
        auto sent = s->client->send(std::move(request));
        // A timeout arrives as an exception like any other failure and is classified together with
        // them below.
        auto bounded = withTimeout(std::move(sent), s->timeoutMs);
        response = co_await bounded;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const ApiException e = redacted(NetworkFailure::classify(failure, uri));
        // Only the path is logged, as the query of uri can carry tokens; the description is
        // redacted because it may quote the URL.
        s->logger->error(QStringLiteral("HTTP 失败 ") + method + u' ' + path + QStringLiteral(" code=") + e.code(),
                         redactSecrets(NetworkFailure::describe(failure)));
        throw e;
    }

    const qint64 ms = Clock::instance().monotonicMs() - started;
    JsonBody decoded;
    try {
        // Decoded before the status is looked at, because error answers carry their envelope in
        // the body. A body that does not parse ends as INVALID_RESPONSE whatever the status.
        decoded = decodeBody(response.body, response.headers.value(u"content-type"));
    } catch (...) {
        s->logger->error(QStringLiteral("响应不是合法 JSON：") + method + u' ' + path,
                         NetworkFailure::describe(std::current_exception()));
        throw ApiException(QStringLiteral("INVALID_RESPONSE"), QStringLiteral("服务端返回了无法解析的数据"));
    }

    const QString line = QStringLiteral("HTTP ") + QString::number(response.statusCode) + u' ' + method + u' ' + path +
                         u' ' + QString::number(ms) + QStringLiteral("ms");
    if (options.successStatuses.contains(response.statusCode)) {
        if (const std::optional<JsonObject> object = objectOf(decoded)) {
            s->logger->debug(line, textMember(*object, "requestId"));
            // Tests for a missing member, not for null: {"data":null} gives none, while an object
            // without data, such as {"id":1}, is returned whole.
            if (!field(*object, "data").isMissing())
                co_return noneIfNull(decoded.member("data"));
            co_return decoded;
        }
        s->logger->debug(line);
        co_return noneIfNull(decoded);
    }

    const ApiException e = errorFromEnvelope(response.statusCode, decoded);
    s->logger->warn(line + QStringLiteral(" code=") + e.code(), std::nullopt, std::nullopt, e.requestId());
    throw e;
}

QCoro::Task<DownloadResult> ApiTransport::download(HttpHeaders headers, QString path) const
{
    const std::shared_ptr<const State> s = m_state;
    const QUrl uri = s->config.resolve(path);
    const qint64 started = Clock::instance().monotonicMs();

    HttpRequest request;
    request.method = QStringLiteral("GET");
    request.url = uri;
    request.headers.set(QStringLiteral("accept"), QStringLiteral("application/x-ndjson, application/json"));
    for (const auto &[name, value] : headers.entries())
        request.headers.set(name, value);

    HttpResponse response;
    std::exception_ptr failure;
    try {
        auto sent = s->client->send(std::move(request));
        auto bounded = withTimeout(std::move(sent), s->timeoutMs);
        response = co_await bounded;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        const ApiException e = redacted(NetworkFailure::classify(failure, uri));
        s->logger->error(QStringLiteral("HTTP 失败 GET ") + path + QStringLiteral(" code=") + e.code(),
                         redactSecrets(NetworkFailure::describe(failure)));
        throw e;
    }

    const qint64 ms = Clock::instance().monotonicMs() - started;
    // Taken from the header because the bytes of a downloaded file are not parsed for a requestId.
    const std::optional<QString> requestId = response.headers.value(u"x-request-id");
    // Other 2xx statuses count as errors too: a 206, for one, would hold only part of the file.
    if (response.statusCode == 200) {
        s->logger->debug(QStringLiteral("HTTP 200 GET ") + path + u' ' + QString::number(ms) +
                             QStringLiteral("ms bytes=") + QString::number(response.body.size()),
                         requestId);
        co_return DownloadResult{response.body,
                                 fileNameFromContentDisposition(response.headers.value(u"content-disposition"))};
    }

    JsonBody decoded;
    try {
        // Only an error body is parsed, and one that is not JSON is dropped so that
        // errorFromEnvelope falls back to the status. A 401 keeps its status this way, which
        // ApiClient::download needs to start its refresh.
        decoded = JsonBody::parse(response.body);
    } catch (...) {
        decoded = JsonBody();
    }
    const ApiException e = errorFromEnvelope(response.statusCode, decoded);
    s->logger->warn(QStringLiteral("HTTP ") + QString::number(response.statusCode) + QStringLiteral(" GET ") + path +
                        u' ' + QString::number(ms) + QStringLiteral("ms code=") + e.code(),
                    std::nullopt, std::nullopt, e.requestId());
    throw e;
}

} // namespace orvane
