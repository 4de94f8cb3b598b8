#pragma once

#include "core/config/app_config.h"
#include "core/errors/api_exception.h"
#include "core/json/json_body.h"
#include "core/networking/download_result.h"
#include "core/networking/http_headers.h"
#include "core/networking/native_url_session_client.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <boost/json.hpp>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class AppLogger;

// A JSON null counts as no value, as an empty body does.
JsonBody noneIfNull(JsonBody body);

// What ApiTransport::send takes beside the method and path.
struct ApiSendOptions {
    // Sent as JSON text with "content-type: application/json; charset=utf-8".
    std::optional<boost::json::value> body;
    // Added after "accept: application/json", which they may replace.
    HttpHeaders headers;
    // Replaces the query of the resolved URL when not empty.
    QueryParams query;
    QSet<int> successStatuses{200, 201, 204};
};

// The HTTP layer under the API client and the authentication resource. It
// knows the service's conventions and nothing of sessions: it resolves a path
// against the API base, encodes a JSON body, bounds the wait, sends the
// request through the native client, decodes the JSON answer, unwraps the
// success envelope's `data` member, and turns an error envelope, an HTTP
// status or a transport failure into an ApiException. One log line per request.
//
// Nothing is retried here. Requests run concurrently; the transport keeps no
// per-request state, and a request in flight keeps what it needs alive, so the
// transport may be destroyed while requests are running.
class ApiTransport {
public:
    using SendOptions = ApiSendOptions;

    // requestTimeoutMs bounds the wait for the response; the native client
    // delivers the body together with it, so no separate wait for the body is needed.
    ApiTransport(AppConfig config, std::shared_ptr<const NativeUrlSessionClient> client,
                 qint64 requestTimeoutMs = 20'000);
    ApiTransport(AppConfig config, std::shared_ptr<const NativeUrlSessionClient> client, qint64 requestTimeoutMs,
                 AppLogger &logger);

    const AppConfig &config() const;

    // The result value: the `data` member of a success object that has one,
    // else the whole decoded body; none for an empty body or a JSON null.
    // Fails with ApiException: a network code (isNetwork) for transport
    // failures, INVALID_RESPONSE for a non-empty body that is not JSON (any
    // status), else the service's error envelope or the status's code.
    QCoro::Task<JsonBody> send(QString method, QString path, SendOptions options = {}) const;

    // GET of `path` (no query) that succeeds only with status 200.
    QCoro::Task<DownloadResult> download(HttpHeaders headers, QString path) const;

    // Nothing to release; the provider calls it when it disposes the transport.
    void close() {}

    // Decodes a response body by its content type (UTF-8 for a JSON type
    // without charset, the named charset, else Latin-1) and parses it as JSON;
    // none when it is empty after trimming white space. Throws
    // JsonParseException for text that is not JSON.
    static JsonBody decodeBody(const QByteArray &bytes, const std::optional<QString> &contentType);

    // The ApiException for a non-success status and its decoded body.
    static ApiException errorFromEnvelope(int status, const JsonBody &body);

    // The code used for a status without a readable error envelope.
    static QString codeForStatus(int status);

    // The file name of a content-disposition header: filename*=UTF-8''…
    // (percent-decoded), else filename="…", else filename=…; none otherwise.
    // A filename* value that does not decode (a malformed escape or invalid
    // UTF-8) is passed over in favour of the plainer forms.
    static std::optional<QString> fileNameFromContentDisposition(const std::optional<QString> &header);

private:
    struct State;
    std::shared_ptr<const State> m_state;
};

} // namespace orvane
