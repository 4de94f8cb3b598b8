/*
 * Runs provider requests over Qt's network stack, either as a stream whose events are handed to a
 * sink as they arrive or as one call that collects a bounded body. Each call object reports its
 * end once, through a done signal, after its result fields are set; destroying it early aborts the
 * request without that signal. In a stream, bytes pass through the line reader, each payload is
 * parsed as JSON, and the protocol's handler turns it into deltas. Timers, network signals and
 * callbacks can all end a call, so the done flag is tested again after each step that may have
 * done so.
 */
#include "features/local_direct_bots/api/local_direct_http_calls.h"

#include <QNetworkRequest>
#include <boost/json.hpp>

namespace orvane::localdirect {

namespace json = boost::json;

// Sets apart the errors reported under the socket kind; every other network error counts as
// transport.
LocalDirectLlmError::Kind transportFailureKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return LocalDirectLlmError::Kind::socket;
    default:
        return LocalDirectLlmError::Kind::transport;
    }
}

namespace {

QNetworkRequest makeRequest(const QUrl &url, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Providers are never followed elsewhere: the key stays with the endpoint it was meant for.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

int statusOf(QNetworkReply *reply)
{
    // Gives 0 when no status line has arrived, which the plain call uses to tell a failed
    // connection from an HTTP error.
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

// ---- streamed call ----

SseCall::SseCall(QNetworkAccessManager *http, LocalDirectHttpRequest request, LocalDirectProtocol protocol,
                 DeltaSink sink, std::chrono::milliseconds sendTimeout, std::chrono::milliseconds idleTimeout)
    : m_http(http), m_request(std::move(request)), m_handler(makeEventHandler(protocol)), m_sink(std::move(sink)),
      m_sendTimeout(sendTimeout), m_idleTimeout(idleTimeout),
      m_reader([this](std::string_view payload) { onPayload(payload); }, [this] { m_idleTimer.start(); })
{
    // The header timer limits the wait for a response and the idle timer the silence within the
    // stream. The reader's callback restarts the idle timer without an argument, so its interval
    // must be set here.
    m_headerTimer.setSingleShot(true);
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(m_idleTimeout);
    connect(&m_headerTimer, &QTimer::timeout, this,
            [this] { failWith(LocalDirectLlmError::Kind::timeout, llmtext::connectTimeout); });
    connect(&m_idleTimer, &QTimer::timeout, this,
            [this] { failWith(LocalDirectLlmError::Kind::timeout, llmtext::idleTimeout); });
}

SseCall::~SseCall()
{
    m_done = true;
    if (m_reply) {
        // Disconnecting comes first because abort() emits finished at once, which would run a slot
        // on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void SseCall::start()
{
    // This path emits done before start() returns, so listeners must be connected before the call
    // is started.
    if (!m_http) {
        end(std::make_exception_ptr(
            LocalDirectLlmError(LocalDirectLlmError::Kind::transport, QStringLiteral("HTTP client closed"))));
        return;
    }
    m_reply = m_http->post(makeRequest(m_request.url, m_request.headers), m_request.body);
    // The body is not needed once it is handed over; large image payloads go at once.
    m_request.body = QByteArray();
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &SseCall::onHeaders);
    connect(m_reply, &QNetworkReply::readyRead, this, &SseCall::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &SseCall::onFinished);
    // The caller closed its HTTP client, which takes the request with it.
    connect(m_reply, &QObject::destroyed, this, [this] {
        // Cleared first so that end() does not abort or schedule deletion of a reply that is
        // already being destroyed.
        m_reply = nullptr;
        if (!m_done)
            end(std::make_exception_ptr(
                LocalDirectLlmError(LocalDirectLlmError::Kind::transport, QStringLiteral("Operation canceled"))));
    });
    m_headerTimer.start(m_sendTimeout);
}

void SseCall::cancel()
{
    if (m_done)
        return;
    // Set before end(), which emits done. A cancelled call carries no error, so this flag is what
    // separates it from a completed one.
    m_cancelled = true;
    end(nullptr);
}

// The one way out for success, failure and cancellation; the first caller wins and later ones
// return at once.
void SseCall::end(std::exception_ptr error)
{
    if (m_done)
        return;
    m_done = true;
    m_error = error;
    m_headerTimer.stop();
    m_idleTimer.stop();
    if (m_reply) {
        // The member is cleared and the signals cut before abort(), whose immediate finished
        // signal would otherwise re-enter onFinished(). Deletion is deferred because this often
        // runs inside a signal of the same reply.
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    emit done();
}

void SseCall::failWith(LocalDirectLlmError::Kind kind, const QString &message, int status)
{
    end(std::make_exception_ptr(LocalDirectLlmError(kind, message, status)));
}

void SseCall::onHeaders()
{
    // Also called from the read and finish slots, so the status is known before any body byte is
    // judged. It takes effect once, and without a status it leaves things as they are for a later
    // call.
    if (m_headers || !m_reply)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_headers = true;
    m_status = status.toInt();
    m_headerTimer.stop();
    if (m_status >= 200 && m_status < 300)
        m_idleTimer.start(m_idleTimeout);
    else
        m_headerTimer.start(m_sendTimeout); // the error body, within the same limit
}

void SseCall::onReadyRead()
{
    if (m_done || !m_reply)
        return;
    onHeaders();
    if (!m_headers)
        return;
    if (m_status < 200 || m_status >= 300) {
        // Reads no more than the space left under the limit, so the kept error body cannot grow
        // past it.
        const QByteArray chunk = m_reply->read(kMaxErrorBodyBytes - m_errorBody.size());
        m_errorBody.append(chunk);
        if (m_errorBody.size() >= kMaxErrorBodyBytes) {
            // Enough to explain the failure; the rest is not read.
            failWith(LocalDirectLlmError::Kind::http, extractErrorMessage(m_errorBody, m_status), m_status);
        }
        return;
    }
    // Feeding the reader can run the sink or fail the call, and either may clear the reply, so all
    // conditions are tested again for each chunk of up to 64 KiB.
    while (!m_done && m_reply && m_reply->bytesAvailable() > 0) {
        const QByteArray chunk = m_reply->read(64 * 1024);
        const SseLineReader::Result r = m_reader.feed(chunk);
        if (m_done)
            return;
        if (r == SseLineReader::Result::lineTooLong)
            return failWith(LocalDirectLlmError::Kind::format, llmtext::lineTooLong);
        if (r == SseLineReader::Result::malformedUtf8)
            return failWith(LocalDirectLlmError::Kind::format, llmtext::malformedText);
    }
}

void SseCall::onPayload(std::string_view payload)
{
    if (m_done)
        return;
    boost::system::error_code ec;
    unsigned char buffer[4096];
    // Small payloads are parsed in the stack buffer and larger ones spill to the heap. All of it
    // is released on return, so a handler must copy whatever it keeps.
    json::monotonic_resource resource(buffer, sizeof buffer);
    const json::value v = json::parse(json::string_view(payload.data(), payload.size()), ec, &resource);
    // Payloads that are not JSON objects are passed over without ending the stream, for example
    // the "[DONE]" marker.
    if (ec || !v.is_object())
        return;
    try {
        // One payload may yield several deltas, and the sink may cancel on the first; the test
        // holds back the rest.
        m_handler->handle(v.get_object(), [this](const LocalDirectStreamDelta &d) {
            if (!m_done)
                m_sink(d);
        });
    } catch (const ProviderStreamError &e) {
        failWith(LocalDirectLlmError::Kind::provider, e.message());
    } catch (const std::exception &) {
        // One payload of an unexpected shape is skipped.
    }
}

void SseCall::onFinished()
{
    if (m_done || !m_reply)
        return;
    onHeaders();
    // Must precede the error test below: Qt also reports an error for statuses such as 404, and
    // the response body explains more than its error string.
    if (m_headers && (m_status < 200 || m_status >= 300)) {
        m_errorBody.append(m_reply->read(kMaxErrorBodyBytes - m_errorBody.size()));
        return failWith(LocalDirectLlmError::Kind::http, extractErrorMessage(m_errorBody, m_status), m_status);
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        return end(std::make_exception_ptr(
            LocalDirectLlmError(transportFailureKind(m_reply->error()), m_reply->errorString())));
    }
    // The order matters from here: drain the remaining bytes, let the reader deal with an
    // unfinished last line, let the handler give its closing deltas, then end without an error.
    onReadyRead();
    if (m_done)
        return;
    const SseLineReader::Result r = m_reader.finish();
    if (r == SseLineReader::Result::lineTooLong)
        return failWith(LocalDirectLlmError::Kind::format, llmtext::lineTooLong);
    if (r == SseLineReader::Result::malformedUtf8)
        return failWith(LocalDirectLlmError::Kind::format, llmtext::malformedText);
    if (m_done)
        return;
    m_handler->finish([this](const LocalDirectStreamDelta &d) {
        if (!m_done)
            m_sink(d);
    });
    end(nullptr);
}

// ---- plain call ----

PlainCall::PlainCall(QNetworkAccessManager *http, Method method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
                     QByteArray body, std::chrono::milliseconds timeout, qsizetype maxBody, QHttpMultiPart *multipart)
    : m_http(http), m_method(method), m_url(std::move(url)), m_headers(std::move(headers)),
      m_requestBody(std::move(body)), m_multipart(multipart), m_timeout(timeout), m_maxBody(maxBody)
{
    m_timer.setSingleShot(true);
    // One timer covers the whole call and is not restarted by arriving data.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        finish();
    });
}

PlainCall::~PlainCall()
{
    m_done = true;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // Until start() gives the multipart body to the reply it has no parent, so a call that was not
    // started has to delete it.
    if (m_multipart && !m_multipart->parent())
        delete m_multipart.data();
}

void PlainCall::start()
{
    const QNetworkRequest request = makeRequest(m_url, m_headers);
    if (m_method == Method::get)
        m_reply = m_http->get(request);
    else if (m_multipart)
        m_reply = m_http->post(request, m_multipart);
    else
        m_reply = m_http->post(request, m_requestBody);
    // The reply reads the body while uploading, so the two share one lifetime and are deleted
    // together.
    if (m_multipart)
        m_multipart->setParent(m_reply);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] {
        if (!m_reply || m_done)
            return;
        // Asks for one byte more than the limit allows, so a body of exactly the limit passes and
        // a longer one is noticed. With a limit of 100 and 60 bytes held, at most 41 are read.
        m_body.append(m_reply->read(m_maxBody + 1 - m_body.size()));
        if (m_body.size() > m_maxBody) {
            m_tooLarge = true;
            finish();
        }
    });
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        if (!m_reply || m_done)
            return;
        m_body.append(m_reply->read(m_maxBody + 1 - m_body.size()));
        if (m_body.size() > m_maxBody)
            m_tooLarge = true;
        m_status = statusOf(m_reply);
        // An HTTP error such as 404 has a status and is left for the caller to judge by it; only a
        // failure without any status is recorded as a transport error.
        if (m_status == 0 && m_reply->error() != QNetworkReply::NoError) {
            m_transportError = m_reply->errorString();
            m_transportKind = transportFailureKind(m_reply->error());
        }
        finish();
    });
    m_timer.start(m_timeout);
}

// Callers set the timeout, size or transport fields first, because done is emitted from here. The
// status is taken only when the reply finishes, so a timeout or an early size stop leaves it
// unset.
void PlainCall::finish()
{
    if (m_done)
        return;
    m_done = true;
    m_timer.stop();
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    emit done();
}

} // namespace orvane::localdirect
