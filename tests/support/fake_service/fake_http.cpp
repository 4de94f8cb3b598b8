/*
 * Reads values out of a received request and builds the answers to it. Request header names are
 * stored in lower case, so a lookup there lowers only the name asked for; response headers keep
 * the spelling they were given, so both sides are lowered. A response starts from json, text or
 * empty, and the setters return the same object so that calls can be chained.
 */
#include "support/fake_service/fake_http.h"

#include <QUrl>

namespace orvane::test {

QByteArray FakeRequest::header(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &h : headers) {
        if (h.first == lower)
            return h.second;
    }
    return {};
}

// Tells a header sent with an empty value from one that is missing, which the value from header()
// may not show.
bool FakeRequest::hasHeader(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &h : headers) {
        if (h.first == lower)
            return true;
    }
    return false;
}

// Names are compared exactly, unlike header names. A member with an empty value gives an empty
// text, not nullopt.
std::optional<QString> FakeRequest::queryValue(const QString &name) const
{
    for (const auto &q : query) {
        if (q.first == name)
            return q.second;
    }
    return std::nullopt;
}

QString FakeRequest::bearerToken() const
{
    const QByteArray value = header("authorization");
    static const QByteArray prefix = "Bearer ";
    // The prefix includes its space, so "Bearer abc" gives "abc", while a bare "Bearer" does not
    // match and gives an empty text.
    if (!value.startsWith(prefix))
        return {};
    return QString::fromUtf8(value.mid(prefix.size())).trimmed();
}

std::optional<boost::json::value> FakeRequest::json() const
{
    if (body.trimmed().isEmpty())
        return std::nullopt;
    boost::json::error_code ec;
    // With an error code the parser reports malformed input instead of throwing. A body of "null"
    // is valid JSON and gives a present value holding null, not nullopt.
    boost::json::value v = boost::json::parse(std::string_view(body.constData(), size_t(body.size())), ec);
    if (ec)
        return std::nullopt;
    return v;
}

FakeResponse &FakeResponse::withHeader(const QByteArray &name, const QByteArray &value)
{
    // Appends without looking for the name, so two calls with one name send two lines; setHeader
    // is the one that replaces.
    headers.emplaceBack(name, value);
    return *this;
}

FakeResponse &FakeResponse::setHeader(const QByteArray &name, const QByteArray &value)
{
    const QByteArray lower = name.toLower();
    // Removing comes before appending, so one line remains, at the end of the list and in the new
    // spelling.
    headers.removeIf([&](const auto &h) { return h.first.toLower() == lower; });
    headers.emplaceBack(name, value);
    return *this;
}

FakeResponse &FakeResponse::withDelay(qint64 ms)
{
    delayMs = ms;
    return *this;
}

QByteArray FakeResponse::header(const QByteArray &name) const
{
    const QByteArray lower = name.toLower();
    for (const auto &h : headers) {
        if (h.first.toLower() == lower)
            return h.second;
    }
    return {};
}

FakeResponse FakeResponse::json(int status, const boost::json::value &value)
{
    FakeResponse r;
    r.status = status;
    r.headers.emplaceBack("content-type", "application/json; charset=utf-8");
    r.body = QByteArray::fromStdString(boost::json::serialize(value));
    return r;
}

FakeResponse FakeResponse::text(int status, const QByteArray &contentType, const QByteArray &body)
{
    FakeResponse r;
    r.status = status;
    r.headers.emplaceBack("content-type", contentType);
    r.body = body;
    return r;
}

// Sets no content-type, as there is no body to label.
FakeResponse FakeResponse::empty(int status)
{
    FakeResponse r;
    r.status = status;
    return r;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 101:
        return "Switching Protocols";
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 202:
        return "Accepted";
    case 204:
        return "No Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Payload Too Large";
    case 415:
        return "Unsupported Media Type";
    case 422:
        return "Unprocessable Entity";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        // Gives a status outside the list a phrase too: 418 becomes "Status".
        return "Status";
    }
}

QString decodePathSegment(const QString &segment)
{
    // Meant for a segment already cut from its path: "a%2Fb" becomes "a/b", which could no longer
    // be told from two segments if the whole path were decoded first. A "+" stays a plus.
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

} // namespace orvane::test
