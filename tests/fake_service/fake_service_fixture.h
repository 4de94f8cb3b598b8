/*
 * Sends real HTTP requests to a service living in the test's own process and turns each reply into
 * a plain value that outlives it. A request has two halves, start and finish, so a test can act
 * while the answer is still pending; send and sendJson join them for the usual case. Each test has
 * its own service, which SetUp expects to be running already.
 */
#pragma once

#include "support/fake_service/fake_service.h"
#include "support/run_until.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::test {

// What a client saw of one exchange.
struct HttpResult {
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when no HTTP status was received, as with a refused connection; the error field then
    // tells what happened.
    int status = 0;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray body;

    // Returns the first match in any letter case. A missing header and an empty one look the same
    // to the caller.
    QByteArray header(const QByteArray &name) const
    {
        for (const auto &h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return {};
    }
    boost::json::value json() const
    {
        return boost::json::parse(std::string_view(body.constData(), size_t(body.size())));
    }
};

// A client-side view of the fake service through a real QNetworkAccessManager.
class FakeServiceTest : public ::testing::Test {
protected:
    FakeServiceTest() { nam.setProxy(QNetworkProxy::NoProxy); }

    void SetUp() override { ASSERT_TRUE(service->isRunning()); }

    // The reply is still in flight and belongs to the caller, who normally passes it to finish.
    // The caller's headers are set last, so a content-type among them replaces the default one.
    QNetworkReply *start(const QByteArray &method, const QString &path, const QByteArray &body = {},
                         const HeaderList &headers = {})
    {
        QNetworkRequest request(QUrl(service->baseUrl() + path));
        if (!body.isEmpty())
            request.setRawHeader("content-type", "application/json; charset=utf-8");
        for (const auto &h : headers)
            request.setRawHeader(h.first, h.second);
        return nam.sendCustomRequest(request, method, body);
    }

    // Consumes the reply: everything is copied out before the delete, so the pointer must not be
    // used afterwards. A timeout records a failure and still returns what is there.
    static HttpResult finish(QNetworkReply *reply, int timeoutMs = 5000)
    {
        EXPECT_TRUE(waitUntil([reply] { return reply->isFinished(); }, timeoutMs));
        HttpResult r;
        r.error = reply->error();
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.headers = reply->rawHeaderPairs();
        r.body = reply->readAll();
        delete reply;
        return r;
    }

    HttpResult send(const QByteArray &method, const QString &path, const QByteArray &body = {},
                    const HeaderList &headers = {})
    {
        return finish(start(method, path, body, headers));
    }

    HttpResult sendJson(const QByteArray &method, const QString &path, const boost::json::value &body,
                        const QString &bearer = {})
    {
        HeaderList headers;
        if (!bearer.isEmpty())
            headers.emplaceBack("authorization", "Bearer " + bearer.toUtf8());
        const QByteArray bytes =
            body.is_null() ? QByteArray() : QByteArray::fromStdString(boost::json::serialize(body));
        return send(method, path, bytes, headers);
    }

    QNetworkAccessManager nam;
    std::unique_ptr<FakeService> service = std::make_unique<FakeService>();
};

// Expects an error envelope such as {"error":{"code":"INTERNAL_ERROR"}}; a body of another shape
// makes the parsing or lookup throw.
inline std::string errorCode(const HttpResult &r)
{
    const auto v = r.json();
    return std::string(v.at("error").at("code").as_string());
}

} // namespace orvane::test
