#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

// Header lines in the order they were sent or are to be sent.
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One request as the fake service received it.
struct FakeRequest {
    int index = 0;        // arrival order over the service's life, from 0
    int connectionId = 0; // the TCP connection it came on
    QByteArray method;    // "GET", "POST", …
    QString target;       // the request target as sent: "/api/v1/tasks/1?view=x"
    QString path;         // below the API base, still percent-encoded: "/tasks/1"; the raw path outside it
    bool belowBase = false;
    QByteArray rawQuery;                  // the query as sent, without "?"
    QList<QPair<QString, QString>> query; // decoded, in order
    HeaderList headers;                   // names in lower case, values trimmed
    QByteArray body;
    QHash<QString, QString> params; // {name} segments of the matched route, decoded

    // The first value of a header (name in any case), or a null array.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The first value of a query member, or nothing.
    std::optional<QString> queryValue(const QString &name) const;
    // The token of "authorization: Bearer <token>", or an empty text.
    QString bearerToken() const;
    // The body parsed as JSON, or nothing when it is empty or not JSON.
    std::optional<boost::json::value> json() const;
};

// An answer. The service writes exactly the status, the headers given here and
// the body; it adds only "content-length" when the headers lack it.
struct FakeResponse {
    int status = 200;
    HeaderList headers;
    QByteArray body;
    // Wait this long on the service's clock before answering (0: at once).
    qint64 delayMs = 0;

    FakeResponse &withHeader(const QByteArray &name, const QByteArray &value);
    // Replaces every header of that name (any case) by one line.
    FakeResponse &setHeader(const QByteArray &name, const QByteArray &value);
    FakeResponse &withDelay(qint64 ms);
    QByteArray header(const QByteArray &name) const;

    static FakeResponse json(int status, const boost::json::value &value);
    static FakeResponse text(int status, const QByteArray &contentType, const QByteArray &body);
    static FakeResponse empty(int status = 204);
};

// Which requests a fault applies to: a method (empty: any) and a path pattern
// below the API base in the route syntax, "/tasks/{id}" (empty: any path).
struct FaultScope {
    QByteArray method;
    QString pattern;
};
inline FaultScope everywhere()
{
    return {};
}
inline FaultScope onRoute(QByteArray method, QString pattern)
{
    return {std::move(method), std::move(pattern)};
}

enum class FaultKind {
    Delay,              // answer later (delayMs)
    Drop,               // close the connection without answering
    DropMidBody,        // send the head and half the body, then close
    ServerError,        // answer `status` (5xx) with an INTERNAL_ERROR envelope, or an empty body
    HtmlBadGateway,     // a text/html page with status 502
    JsonWithoutCharset, // the normal answer labelled "application/json" without a charset
    PlainLatin1,        // the normal answer re-encoded as Latin-1 and labelled "text/plain"
    Unauthorized,       // 401 with an AUTH_INVALID_TOKEN envelope
};

struct Fault {
    FaultKind kind = FaultKind::Delay;
    qint64 delayMs = 0;
    int status = 500;
    bool withEnvelope = true;
    int times = -1; // how many matching requests it affects; -1: until cleared
};

// The usual reason phrase of a status ("Not Found"), or "Status".
QByteArray reasonPhrase(int status);

// Decodes %XX escapes of a path segment as UTF-8 (a malformed escape stays as it is).
QString decodePathSegment(const QString &segment);

} // namespace orvane::test
