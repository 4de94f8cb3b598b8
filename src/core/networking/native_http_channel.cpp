/*
 * Answers HTTP requests arriving on a platform channel by running them on one shared
 * QNetworkAccessManager. The handler starts performRequest, which checks the arguments, waits for
 * a turn from the engine, sends the request, decides on redirects itself and turns the outcome
 * into an ok or error map. Turns exist because the proxy choice is shared by the exchanges on the
 * manager; a guard gives the turn back when the coroutine ends. The reason for an abort travels
 * from the callbacks to the coroutine through a shared Exchange record.
 */
#include "core/networking/native_http_channel.h"

#include "core/errors/network_failure.h"
#include "core/logging/redact.h"
#include "core/networking/latch.h"
#include "core/time/clock.h"

#include <QCoreApplication>
#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QStringDecoder>
#include <QVariantMap>

#include <deque>
#include <memory>
#include <mutex>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace orvane {

QString nativeHttpChannelName()
{
    return QStringLiteral("orvane/native_http_probe");
}

namespace {

// Deletes through the event loop, because a QNetworkReply must not be destroyed while one of its
// own signals is still being handled.
struct LaterDeleter {
    void operator()(QObject *object) const
    {
        if (object)
            object->deleteLater();
    }
};

// Direct connections while `direct` is set, the system's proxy settings
// otherwise. Asking the system takes a round trip to its proxy resolver
// (libproxy) that costs more than a loopback request, so each answer is kept
// for a few seconds per scheme, host and port; a changed system setting
// reaches new requests within that time.
class ModeProxyFactory final : public QNetworkProxyFactory {
public:
    static constexpr qint64 kSystemAnswerLifetimeMs = 10'000;

    bool direct = false;

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        if (direct)
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        const QUrl url = query.url();
        // The path is left out, so one answer serves a whole host. A URL without an explicit port
        // gets -1, as in "https|example.org|-1".
        const QString key = url.scheme() + u'|' + url.host() + u'|' + QString::number(url.port(-1));
        const qint64 now = Clock::instance().monotonicMs();
        std::lock_guard lock(m_mutex);
        auto it = m_system.find(key);
        // An answer stored at 5'000 ms is used up to 14'999 and asked for again at 15'000. A time
        // before the stored one also counts as stale.
        if (it == m_system.end() || now - it->at >= kSystemAnswerLifetimeMs || now < it->at) {
            QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(query);
            if (proxies.isEmpty())
                proxies.append(QNetworkProxy(QNetworkProxy::NoProxy));
            it = m_system.insert(key, SystemAnswer{proxies, now});
        }
        return it->proxies;
    }

private:
    struct SystemAnswer {
        QList<QNetworkProxy> proxies;
        qint64 at = 0;
    };
    std::mutex m_mutex; // Qt may ask from its network thread too
    QHash<QString, SystemAnswer> m_system;
};

// Owns the process's one network access manager and hands out turns on it.
//
// The proxy choice belongs to the whole manager, and Qt reads it when a
// request starts and again at every redirect. So the choice changes only
// while no exchange is in flight: a request that needs the other choice
// waits for the running ones to end, and later requests queue behind it in
// order of arrival.
class NativeHttpEngine {
public:
    static NativeHttpEngine &instance()
    {
        static NativeHttpEngine engine;
        return engine;
    }

    QNetworkAccessManager *manager()
    {
        if (!m_manager) {
            // The application object deletes the manager, which clears the QPointer; a later call
            // then builds a new manager and factory. m_factory is valid only as long as m_manager
            // is.
            m_manager = new QNetworkAccessManager(QCoreApplication::instance());
            m_factory = new ModeProxyFactory;
            m_manager->setProxyFactory(m_factory); // the manager owns it
        }
        return m_manager;
    }

    // Completes when a request with this proxy choice may start.
    QCoro::Task<> acquire(bool direct)
    {
        manager();
        // A matching choice is not enough to start at once: the queue must be empty too. With a
        // proxied exchange running and a direct one waiting, a further proxied request queues
        // behind the direct one, which would otherwise be overtaken again and again.
        if (m_waiting.empty() && (m_inFlight == 0 || m_factory->direct == direct)) {
            m_factory->direct = direct;
            ++m_inFlight;
            co_return;
        }
        // Shared between the queue and this coroutine, so the latch outlives its removal from the
        // queue in pump(). When the wait ends, pump() has already set the proxy choice and counted
        // the request.
        auto turn = std::make_shared<Turn>();
        turn->direct = direct;
        m_waiting.push_back(turn);
        if (!turn->granted.isSet()) {
            auto granted = qCoro(&turn->granted, &Latch::fired);
            co_await granted;
        }
    }

    // Must be called exactly once for each completed acquire(); TurnGuard sees to that. The count
    // drops first, so that pump() can change the proxy choice when this was the last exchange.
    void release()
    {
        --m_inFlight;
        pump();
    }

private:
    struct Turn {
        bool direct = false;
        Latch granted;
    };

    // Grants turns from the front until one needs the other choice while exchanges are running.
    // With nothing in flight and direct, direct, proxied waiting, the first two start together and
    // the third waits until both have been released.
    void pump()
    {
        while (!m_waiting.empty()) {
            const std::shared_ptr<Turn> &next = m_waiting.front();
            if (m_inFlight > 0 && m_factory->direct != next->direct)
                break;
            m_factory->direct = next->direct;
            ++m_inFlight;
            // The latch is set before the pop because `next` refers to the queue's front element.
            // Waiters resume later from the event loop, so they cannot change the queue during
            // this loop.
            next->granted.set();
            m_waiting.pop_front();
        }
    }

    QPointer<QNetworkAccessManager> m_manager;
    ModeProxyFactory *m_factory = nullptr;
    int m_inFlight = 0;
    std::deque<std::shared_ptr<Turn>> m_waiting;
};

// Gives the turn back on every way out of the coroutine, early returns and exceptions included.
// Create it only after acquire() has completed, or the in-flight count goes wrong.
class TurnGuard {
public:
    explicit TurnGuard(NativeHttpEngine &engine) : m_engine(engine) {}
    ~TurnGuard() { m_engine.release(); }
    TurnGuard(const TurnGuard &) = delete;
    TurnGuard &operator=(const TurnGuard &) = delete;

private:
    NativeHttpEngine &m_engine;
};

// The message is redacted here because Qt's error texts can quote the request URL.
QVariantMap errorAnswer(QNetworkReply::NetworkError code, const QString &message)
{
    return QVariantMap{
        {QStringLiteral("status"), QStringLiteral("error")},
        {QStringLiteral("message"), redactSecrets(message)},
        {QStringLiteral("domain"), QStringLiteral("QNetworkReply")},
        {QStringLiteral("code"), int(code)},
    };
}

QVariantMap errorAnswer(QNetworkReply::NetworkError code)
{
    return errorAnswer(code, NetworkFailure::describeNetworkError(code));
}

// Header bytes as text: UTF-8 when they are valid UTF-8, else Latin-1.
QString headerText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QVariantMap okAnswer(QNetworkReply *reply, int httpStatus, const QByteArray &body)
{
    QVariantMap headers;
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        const QString key = QString::fromLatin1(name).toLower();
        const QString text = headerText(value);
        // Names are already in lower case, so "Vary: a" and "vary: b" meet under one key and give
        // "a, b".
        auto it = headers.find(key);
        if (it == headers.end())
            headers.insert(key, text);
        else
            it.value() = it.value().toString() + QStringLiteral(", ") + text;
    }
    return QVariantMap{
        {QStringLiteral("status"), QStringLiteral("ok")},
        {QStringLiteral("httpStatus"), httpStatus},
        {QStringLiteral("headers"), headers},
        {QStringLiteral("bodyBytes"), body},
    };
}

// Accepts only visible ASCII without separators, for methods and header names alike. This keeps
// spaces and line breaks out of the request line and the field names.
bool isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    static const QByteArray separators = QByteArrayLiteral("()<>@,;:\\\"/[]?={} \t");
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || separators.contains(c))
            return false;
    }
    return true;
}

// A line break inside a value would end the header line and let the rest be read as another
// header. An empty value is accepted.
bool isFieldValue(const QString &value)
{
    for (QChar c : value) {
        if (c == u'\r' || c == u'\n' || c == u'\0')
            return false;
    }
    return true;
}

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// Whether credentials meant for `from` may follow a redirect to `to`: the
// same host and port, or the same host upgraded from http to https.
bool sameSite(const QUrl &from, const QUrl &to)
{
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString a = from.scheme().toLower();
    const QString b = to.scheme().toLower();
    if (a == b)
        return effectivePort(from) == effectivePort(to);
    return a == u"http" && b == u"https";
}

// Connection and proxy failures (1-199) end an exchange even when a status
// line had arrived (a connection closed mid-body); Qt's other codes only
// restate the HTTP status (400 and 418 come as ProtocolInvalidOperationError).
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return code >= 1 && code <= 199;
}

// Shared by the coroutine and the reply's callbacks. The flags record why a reply was aborted,
// which the reply's own error code does not tell.
struct Exchange {
    // The URL of the hop last approved; relative redirect targets are resolved against it and the
    // next hop is judged from it.
    QUrl current;
    bool carriesCredentials = false;
    bool timedOut = false;
    bool insecureRedirect = false;
    bool refusedRedirect = false;
};

QCoro::Task<QVariant> performRequest(QVariantMap args, NativeHttpOptions options)
{
    // Taken before the wait for a turn, so time spent in the queue counts towards the limit.
    const qint64 started = Clock::instance().monotonicMs();

    const QUrl url(args.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        co_return errorAnswer(QNetworkReply::ProtocolUnknownError);

    const QByteArray method = args.value(QStringLiteral("method")).toString().toUpper().toLatin1();
    if (!isToken(method))
        co_return errorAnswer(QNetworkReply::ProtocolInvalidOperationError, QStringLiteral("invalid request method"));

    QNetworkRequest request(url);
    // With this policy Qt holds each redirect until redirectAllowed is emitted, so the handler
    // below must either emit it or abort.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    auto exchange = std::make_shared<Exchange>();
    exchange->current = url;
    const QVariantMap headers = args.value(QStringLiteral("headers")).toMap();
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        const QByteArray name = it.key().toLatin1();
        const QString value = it.value().toString();
        if (!isToken(name) || !isFieldValue(value))
            co_return errorAnswer(QNetworkReply::ProtocolInvalidOperationError,
                                  QStringLiteral("invalid request header"));
        request.setRawHeader(name, value.toUtf8());
        if (name.compare("authorization", Qt::CaseInsensitive) == 0)
            exchange->carriesCredentials = true;
    }

    const bool direct = args.value(QStringLiteral("bypassProxy")).toBool();
    const bool hasBody = args.contains(QStringLiteral("bodyBytes"));
    const QByteArray body = args.value(QStringLiteral("bodyBytes")).toByteArray();

    NativeHttpEngine &engine = NativeHttpEngine::instance();
    auto turn = engine.acquire(direct);
    co_await turn;
    // Declared before the reply, so on leaving the reply is given up first and the turn is
    // released last.
    TurnGuard guard(engine);

    // With a limit of 30'000 ms and 4'000 spent waiting, the exchange itself gets 26'000.
    const qint64 remaining = options.timeoutMs - (Clock::instance().monotonicMs() - started);
    if (remaining <= 0)
        co_return errorAnswer(QNetworkReply::TimeoutError);

    QNetworkAccessManager *manager = engine.manager();
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(hasBody ? manager->sendCustomRequest(request, method, body)
                                                               : manager->sendCustomRequest(request, method));
    QNetworkReply *r = reply.get();

    QObject::connect(r, &QNetworkReply::redirected, r, [r, exchange](const QUrl &target) {
        const QUrl next = exchange->current.resolved(target);
        const QString from = exchange->current.scheme().toLower();
        const QString to = next.scheme().toLower();
        // Refuses a step from https down to http and any target that is neither; http to http and
        // http to https go on to the credentials check.
        if ((to != u"http" && to != u"https") || (from == u"https" && to != u"https")) {
            exchange->insecureRedirect = true;
            r->abort();
            return;
        }
        if (exchange->carriesCredentials && !sameSite(exchange->current, next)) {
            exchange->refusedRedirect = true;
            r->abort();
            return;
        }
        exchange->current = next;
        Q_EMIT r->redirectAllowed();
    });

    // Aborting makes the reply finish, which ends the wait below. The flag is set first because
    // finished may be emitted from inside abort().
    std::unique_ptr<ClockTimer> deadline = singleShot(remaining, [r, exchange] {
        exchange->timedOut = true;
        r->abort();
    });

    // A reply that has already finished would not emit the signal again, and the wait would never
    // end.
    if (!r->isFinished()) {
        auto finished = qCoro(r, &QNetworkReply::finished);
        co_await finished;
    }
    deadline.reset();

    // The abort flags come before the reply's error, because an aborted reply reports a cancelled
    // operation, which isTransportError would count as a transport failure.
    if (exchange->timedOut)
        co_return errorAnswer(QNetworkReply::TimeoutError);
    if (exchange->insecureRedirect)
        co_return errorAnswer(QNetworkReply::InsecureRedirectError);

    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The caller gets the redirect's own status and headers, for example 302 with its location,
    // and an empty body.
    if (exchange->refusedRedirect)
        co_return okAnswer(r, status.toInt(), QByteArray());

    const QNetworkReply::NetworkError error = r->error();
    // A 404 carries an error code above 199 and a valid status, so it is answered as ok with its
    // body. A connection closed in the middle of a 200 body has code 2 and is answered as an
    // error.
    if (error != QNetworkReply::NoError && (isTransportError(error) || !status.isValid()))
        co_return errorAnswer(error, NetworkFailure::describeNetworkError(error, r->errorString()));
    co_return okAnswer(r, status.toInt(), r->readAll());
}

} // namespace

void registerNativeHttpChannel(ChannelRegistry &registry, NativeHttpOptions options)
{
    // The handler is not a coroutine itself: it hands the arguments and a copy of the options to
    // performRequest, whose frame keeps them across its waits.
    registry.setMethodHandler(nativeHttpChannelName(),
                              [options](QString method, QVariantMap args) -> QCoro::Task<QVariant> {
                                  if (method != u"request")
                                      notImplemented(nativeHttpChannelName(), method);
                                  return performRequest(std::move(args), options);
                              });
}

} // namespace orvane
