#pragma once

// One HTTP exchange with a model provider, on Qt Network: a streamed call
// read line by line with a header timer and an idle timer, and a plain call
// with one timer and a bounded body. Both end with done(); what went wrong is
// in error(). A model client coroutine owns the object and awaits done().

#include "features/local_direct_bots/data/local_direct_protocols.h"
#include "features/local_direct_bots/data/local_direct_sse.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>

namespace orvane::localdirect {

// What a failed reply without an HTTP status counts as: a failure of the
// network underneath (no route, the network session lost) is a socket
// failure; a failed lookup, a refused or broken connection and the rest are
// failures of the HTTP client, told apart by their messages.
LocalDirectLlmError::Kind transportFailureKind(QNetworkReply::NetworkError error);

// Stops a running stream: the request is aborted and nothing more is delivered.
class LocalDirectStreamCancel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void cancel()
    {
        if (m_cancelled)
            return;
        m_cancelled = true;
        emit cancelled();
    }
    bool isCancelled() const { return m_cancelled; }
signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

class SseCall : public QObject {
    Q_OBJECT
public:
    SseCall(QNetworkAccessManager *http, LocalDirectHttpRequest request, LocalDirectProtocol protocol, DeltaSink sink,
            std::chrono::milliseconds sendTimeout, std::chrono::milliseconds idleTimeout);
    ~SseCall() override;

    void start();
    void cancel();
    bool isDone() const { return m_done; }
    bool wasCancelled() const { return m_cancelled; }
    std::exception_ptr error() const { return m_error; }

signals:
    void done();

private:
    void onHeaders();
    void onReadyRead();
    void onFinished();
    void onPayload(std::string_view payload);
    void end(std::exception_ptr error);
    void failWith(LocalDirectLlmError::Kind kind, const QString &message, int status = 0);

    QNetworkAccessManager *m_http;
    LocalDirectHttpRequest m_request;
    std::unique_ptr<ProtocolEventHandler> m_handler;
    DeltaSink m_sink;
    std::chrono::milliseconds m_sendTimeout;
    std::chrono::milliseconds m_idleTimeout;
    QPointer<QNetworkReply> m_reply;
    QTimer m_headerTimer;
    QTimer m_idleTimer;
    SseLineReader m_reader;
    QByteArray m_errorBody;
    int m_status = 0;
    bool m_headers = false;
    bool m_done = false;
    bool m_cancelled = false;
    std::exception_ptr m_error;
};

// A request whose whole answer is read (up to a cap) within one time limit.
class PlainCall : public QObject {
    Q_OBJECT
public:
    enum class Method { get, post };
    // The multipart body, when given, is sent instead of body and deleted with the reply.
    PlainCall(QNetworkAccessManager *http, Method method, QUrl url, QList<QPair<QByteArray, QByteArray>> headers,
              QByteArray body, std::chrono::milliseconds timeout, qsizetype maxBody,
              QHttpMultiPart *multipart = nullptr);
    ~PlainCall() override;

    void start();
    bool isDone() const { return m_done; }
    bool timedOut() const { return m_timedOut; }
    bool tooLarge() const { return m_tooLarge; }
    // Transport failure (no HTTP status): the client's own message.
    std::optional<QString> transportError() const { return m_transportError; }
    LocalDirectLlmError::Kind transportKind() const { return m_transportKind; }
    int status() const { return m_status; }
    const QByteArray &body() const { return m_body; }

signals:
    void done();

private:
    void finish();

    QNetworkAccessManager *m_http;
    Method m_method;
    QUrl m_url;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QByteArray m_requestBody;
    QPointer<QHttpMultiPart> m_multipart;
    std::chrono::milliseconds m_timeout;
    qsizetype m_maxBody;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    QByteArray m_body;
    int m_status = 0;
    bool m_done = false;
    bool m_timedOut = false;
    bool m_tooLarge = false;
    std::optional<QString> m_transportError;
    LocalDirectLlmError::Kind m_transportKind = LocalDirectLlmError::Kind::transport;
};

} // namespace orvane::localdirect
