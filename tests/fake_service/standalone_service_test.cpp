#include "fake_service_fixture.h"

#include <QProcess>
#include <QRegularExpression>

namespace orvane::test {
namespace {

class StandaloneServiceTest : public ::testing::Test {
protected:
    ~StandaloneServiceTest() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

TEST_F(StandaloneServiceTest, PrintsItsBaseUrlAndServesTheDemoAccount)
{
    process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), {"--port", "0", "--token-lifetime", "120"});
    ASSERT_TRUE(process.waitForStarted(5000));
    QString baseUrl;
    const QRegularExpression line(QStringLiteral("^Orvane fake service: (http://127\\.0\\.0\\.2:\\d+/api/v1)$"),
                                  QRegularExpression::MultilineOption);
    QByteArray output;
    ASSERT_TRUE(waitUntil([&] {
        output += process.readAllStandardOutput();
        const auto m = line.match(QString::fromUtf8(output));
        if (m.hasMatch())
            baseUrl = m.captured(1);
        return !baseUrl.isEmpty();
    })) << output.toStdString();

    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(QUrl(baseUrl + "/auth/login"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply =
        nam.post(request, QByteArray(R"({"email":"demo@orvane.test","password":"orvane-demo-2024"})"));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const auto session = boost::json::parse(reply->readAll().toStdString()).at("data");
    EXPECT_EQ(session.at("accessTokenExpiresIn"), 120);
    delete reply;

    // Requests are logged by path, never with their query.
    EXPECT_TRUE(waitUntil([&] {
        output += process.readAllStandardOutput();
        return output.contains("POST /auth/login 200");
    }));
}

TEST_F(StandaloneServiceTest, RefusesAddressesOutsideLoopback)
{
    process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), {"--host", "0.0.0.0"});
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_TRUE(process.readAllStandardError().contains("loopback"));
}

} // namespace
} // namespace orvane::test
