#pragma once

#include "core/errors/api_exception.h"
#include "core/json/json_body.h"
#include "core/logging/app_logger.h"
#include "core/networking/access_token_provider.h"
#include "core/networking/latch.h"
#include "core/networking/native_http_channel.h"
#include "core/platform/platform_channels.h"
#include "core/time/clock.h"
#include "support/log_capture.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

namespace orvane::test {

// The native side of orvane/native_http_probe as a test scripts it: records
// every call and answers with `answer`, after `delayMs` on the process-wide
// clock when that is set.
class ScriptedNativeHttp {
public:
    using Answer = std::function<QVariant(const QVariantMap &args)>;

    explicit ScriptedNativeHttp(ChannelRegistry &registry)
    {
        registry.setMethodHandler(nativeHttpChannelName(), [this](QString method, QVariantMap args) {
            return respond(this, std::move(method), std::move(args));
        });
    }

    Answer answer;
    qint64 delayMs = 0;
    QList<QVariantMap> calls;
    int finished = 0; // calls answered (also after the caller gave up)

    QVariantMap headersOf(int call) const { return calls.value(call).value(QStringLiteral("headers")).toMap(); }

private:
    static QCoro::Task<QVariant> respond(ScriptedNativeHttp *self, QString method, QVariantMap args)
    {
        if (method != u"request")
            notImplemented(nativeHttpChannelName(), method);
        self->calls.append(args);
        if (self->delayMs > 0) {
            auto wait = sleepFor(self->delayMs);
            co_await wait;
        }
        ++self->finished;
        if (!self->answer)
            co_return QVariant();
        co_return self->answer(args);
    }
};

// The "ok" answer of the native side.
inline QVariant okAnswer(int status, const QByteArray &body,
                         const QVariantMap &headers = {
                             {QStringLiteral("content-type"), QStringLiteral("application/json; charset=utf-8")}})
{
    return QVariantMap{{QStringLiteral("status"), QStringLiteral("ok")},
                       {QStringLiteral("httpStatus"), status},
                       {QStringLiteral("headers"), headers},
                       {QStringLiteral("bodyBytes"), body}};
}

inline QVariant failedAnswer(const QString &message, int code)
{
    return QVariantMap{{QStringLiteral("status"), QStringLiteral("error")},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("domain"), QStringLiteral("QNetworkReply")},
                       {QStringLiteral("code"), code}};
}

// A signed-in session for the API client. The refresh is single-flight, as
// the session manager's is: concurrent callers share one refresh, which takes
// refreshDelayMs on the process-wide clock.
class FakeSession : public AccessTokenProvider {
public:
    std::optional<QString> token = QStringLiteral("access-1");
    std::optional<QString> userId = QStringLiteral("u1");
    QString nextToken = QStringLiteral("access-2");
    std::optional<ApiException> refreshFailure;
    qint64 refreshDelayMs = 5;

    int ensureCalls = 0;
    int refreshCalls = 0;       // how often the client asked for a refresh
    int refreshesPerformed = 0; // how many refreshes actually ran

    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds margin) override
    {
        ++ensureCalls;
        lastMargin = margin;
        // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        std::optional<QString> copy = token;
        co_return copy;
    }

    QCoro::Task<QString> refreshAccessToken() override
    {
        ++refreshCalls;
        if (!m_inflight) {
            auto latch = std::make_shared<Latch>();
            m_inflight = latch;
            ++refreshesPerformed;
            auto wait = sleepFor(refreshDelayMs);
            co_await wait;
            if (!refreshFailure)
                token = nextToken;
            m_inflight.reset();
            latch->set();
        } else {
            auto latch = m_inflight;
            if (!latch->isSet()) {
                auto done = qCoro(latch.get(), &Latch::fired);
                co_await done;
            }
        }
        if (refreshFailure)
            throw *refreshFailure;
        QString copy = *token;
        co_return copy;
    }

    std::optional<QString> currentUserId() const override { return userId; }

    std::chrono::seconds lastMargin{0};

private:
    std::shared_ptr<Latch> m_inflight;
};

// The task's failure as an ApiException; fails the test when it succeeds or fails otherwise.
template <typename T> ApiException failureOf(QCoro::Task<T> task, int timeoutMs = 10000);

} // namespace orvane::test

#include "support/run_until.h"

namespace orvane::test {

template <typename T> ApiException failureOf(QCoro::Task<T> task, int timeoutMs)
{
    try {
        runUntil(std::move(task), timeoutMs);
    } catch (const ApiException &e) {
        return e;
    } catch (const std::exception &e) {
        ADD_FAILURE() << "unexpected failure: " << e.what();
        return ApiException(QStringLiteral("UNEXPECTED"), QString::fromUtf8(e.what()));
    }
    ADD_FAILURE() << "the task succeeded";
    return ApiException(QStringLiteral("NONE"), QString());
}

// The body's value as compact JSON text, "none" when there is none.
inline std::string jsonText(const JsonBody &body)
{
    return body.isNone() ? std::string("none") : body.toJsonText();
}

inline std::string nativeOf(const ApiException &e)
{
    if (!e.details())
        return {};
    const boost::json::value *v = e.details()->if_contains("native");
    return v && v->is_string() ? std::string(v->get_string()) : std::string();
}

} // namespace orvane::test
