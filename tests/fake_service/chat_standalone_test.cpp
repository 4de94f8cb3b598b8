/*
 * Starts the service binary as a child process and judges it from outside, by its printed lines,
 * exit code, HTTP answers and websocket frames. Both tests ask for port 0, gather standard output
 * in a buffer and poll it until a wanted line appears. The first test takes the service's address
 * from that output, signs in with the password it set on the command line, and uses the access
 * token for both the conversation list and the websocket.
 */
#include "fake_service_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QWebSocket>

namespace orvane::test {
namespace {

// The development service as a child process with the demo chat and the live poster.
TEST(ChatStandalone, TheDemoHallIsSeededAndTheLivePosterWritesIntoIt)
{
    // If an ASSERT returns early, the QProcess destructor kills the child, so no service outlives
    // its test.
    QProcess process;
    process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY),
                  {"--port", "0", "--chat-live", "--demo-password", "live-demo-pass-1"});
    ASSERT_TRUE(process.waitForStarted(5000));
    // Reading drains the pipe and a line may come in pieces, so the output is accumulated. It also
    // lets a later awaitLine call match a line that was already read during an earlier one.
    QByteArray output;
    // The sanitized service hashes its demo passwords before it prints its
    // address: under a full parallel run that can take most of a minute.
    const auto awaitLine = [&](const QString &pattern) {
        // The multiline option lets ^ and $ match at line breaks inside the whole buffer, not just
        // at its ends.
        const QRegularExpression line(pattern, QRegularExpression::MultilineOption);
        QString found;
        // The result of the wait is not used: on a timeout the string stays empty, and the
        // caller's check fails and prints the output.
        waitUntil(
            [&] {
                output += process.readAllStandardOutput();
                const auto m = line.match(QString::fromUtf8(output));
                if (m.hasMatch())
                    found = m.captured(1);
                return !found.isEmpty();
            },
            90000);
        return found;
    };
    const QString base = awaitLine(QStringLiteral("^Orvane fake service: (http://\\S+/api/v1)$"));
    ASSERT_FALSE(base.isEmpty()) << output.toStdString();
    // awaitLine returns the first capture group, so the whole line is put in parentheses; a
    // pattern without a group would run into the timeout.
    EXPECT_FALSE(awaitLine(QStringLiteral("^(chat live: .* every 5 s)$")).isEmpty()) << output.toStdString();

    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    const auto call = [&](const QByteArray &method, const QString &path, const QByteArray &body, const QString &token) {
        QNetworkRequest request(QUrl(base + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty())
            request.setRawHeader("authorization", "Bearer " + token.toUtf8());
        std::unique_ptr<QNetworkReply> reply(nam.sendCustomRequest(request, method, body));
        waitUntil([&] { return reply->isFinished(); });
        return boost::json::parse(reply->readAll().toStdString());
    };
    const QString token = QString::fromStdString(
        std::string(call("POST", "/auth/login", R"({"email":"demo@orvane.test","password":"live-demo-pass-1"})", {})
                        .at("data")
                        .at("accessToken")
                        .as_string()));

    const boost::json::array conversations = call("GET", "/conversations", {}, token).at("data").at("items").as_array();
    // Points into the conversations array, which must stay alive and unchanged while the pointer
    // is used, down to the websocket check.
    const boost::json::value *hall = nullptr;
    for (const auto &c : conversations) {
        if (c.at("kind") == "ORVANE")
            hall = &c;
    }
    ASSERT_NE(hall, nullptr);
    EXPECT_GE(hall->at("lastSeq").as_int64(), 300);
    EXPECT_GT(hall->at("unreadCount").as_int64(), 0);
    EXPECT_GE(conversations.size(), 2u); // the hall and a direct chat

    // A post arrives over the websocket within the poster's interval.
    QWebSocket ws;
    QStringList frames;
    QObject::connect(&ws, &QWebSocket::textMessageReceived, [&](const QString &t) { frames.append(t); });
    // Only the scheme changes and the /api/v1 path stays. The replacement works in place, so it is
    // made on a copy of the const base.
    ws.open(QUrl(QString(base).replace("http://", "ws://") + "/realtime?token=" + token));
    const auto posted = [&] {
        for (const QString &f : frames) {
            const boost::json::value v = boost::json::parse(f.toStdString());
            if (v.at("kind") == "chat_message" && v.at("conversationId") == hall->at("id"))
                return true;
        }
        return false;
    };
    // With a post every 5 s, 12 s leaves room for two intervals (10 s) and some delay.
    EXPECT_TRUE(waitUntil(posted, 12000)) << frames.join('\n').toStdString();

    process.terminate();
    process.waitForFinished(5000);
}

// --hall-messages sets the demo hall's length; what is no count is refused
// before the service starts.
TEST(ChatStandalone, HallMessagesSetsTheDemoHallsLengthAndRefusesWhatIsNoCount)
{
    for (const char *bad : {"-1", "many", "1000001"}) {
        QProcess process;
        process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), {"--port", "0", "--hall-messages", bad});
        // A refused value must end the process by itself; one that went on to serve would still be
        // running after 30 s and fail here.
        ASSERT_TRUE(process.waitForFinished(30000)) << bad;
        EXPECT_EQ(process.exitCode(), 2) << bad;
        EXPECT_TRUE(process.readAllStandardError().contains("--hall-messages")) << bad;
    }

    QProcess process;
    process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY),
                  {"--port", "0", "--hall-messages", "1200", "--demo-password", "long-hall-pass-1"});
    ASSERT_TRUE(process.waitForStarted(5000));
    QByteArray output;
    const QRegularExpression line(QStringLiteral("^demo hall: (\\d+) messages$"), QRegularExpression::MultilineOption);
    QString count;
    waitUntil(
        [&] {
            output += process.readAllStandardOutput();
            // Without a match the captured text is empty, so the polling goes on with no separate
            // check.
            count = line.match(QString::fromUtf8(output)).captured(1);
            return !count.isEmpty();
        },
        90000);
    EXPECT_EQ(count, QStringLiteral("1200")) << output.toStdString();
    process.terminate();
    process.waitForFinished(5000);
}

} // namespace
} // namespace orvane::test
