// The development service as a developer starts it: the standalone binary as a
// child process. Sign in as the demo account, list its spaces and tasks with
// the client's repositories, confirm an item and receive the task event.
#include "features/feature_fixture.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/tasks/api/task_repository.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QWebSocket>

using namespace orvane;
using namespace orvane::test;

namespace {

class DemoServiceTest : public TempHomeTest {
protected:
    ~DemoServiceTest() override
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(5000);
        }
        OfflineCache::resetForTesting();
    }
    QProcess process;
    ScopedChannelRegistry channels;
};

TEST_F(DemoServiceTest, SignInListConfirmAndReceiveTheTaskEvent)
{
    OfflineCache::resetForTesting();
    OfflineState::markOnline();
    DesktopNetworkPrefs::bypassProxy().set(true);
    registerNativeHttpChannel(channels.registry);

    // The demo password is made anew at every start unless one is given.
    process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY), {"--port", "0", "--demo-password", "orvane-demo-2024"});
    ASSERT_TRUE(process.waitForStarted(5000));
    QByteArray output;
    QString baseUrl;
    const QRegularExpression line(QStringLiteral("^Orvane fake service: (http://\\S+/api/v1)$"),
                                  QRegularExpression::MultilineOption);
    // The service hashes its demo passwords before it prints anything: seconds
    // in the sanitized build, and several times that beside the whole suite.
    ASSERT_TRUE(waitUntil(
        [&] {
            output += process.readAllStandardOutput();
            baseUrl = line.match(QString::fromUtf8(output)).captured(1);
            return !baseUrl.isEmpty() && output.contains("demo space:");
        },
        90000))
        << output.toStdString();
    EXPECT_TRUE(output.contains("demo account: demo@orvane.test"));

    // Sign in as the demo account.
    QNetworkAccessManager nam;
    nam.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest login(QUrl(baseUrl + "/auth/login"));
    login.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = nam.post(login, QByteArray(R"({"email":"demo@orvane.test","password":"orvane-demo-2024"})"));
    ASSERT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    const auto data = boost::json::parse(reply->readAll().toStdString()).at("data");
    delete reply;
    auto session = std::make_shared<AccountSession>();
    session->token = QString::fromStdString(std::string(data.at("accessToken").as_string()));
    session->userId = QString::fromStdString(std::string(data.at("user").at("id").as_string()));

    auto transport =
        std::make_shared<ApiTransport>(AppConfig::parse(baseUrl), std::make_shared<NativeUrlSessionClient>());
    auto api = std::make_shared<ApiClient>(session, transport);
    runUntil(OfflineCache::ensureLoaded());
    OrvaneRepository spaces(api);
    TaskRepository tasks(api);

    const QList<OrvaneSummary> mine = runUntil(spaces.list());
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine[0].role, OrvaneRole::owner);
    const OrvaneDetail detail = runUntil(spaces.detail(mine[0].id));
    EXPECT_GE(detail.members.size(), 4);
    EXPECT_TRUE(
        std::any_of(detail.members.begin(), detail.members.end(), [](const OrvaneMember &m) { return m.isBot(); }));

    TaskListOptions all;
    all.scope = TaskListScope::deleted; // the recycle bin: one voided, one deleted
    const TaskListPage bin = runUntil(tasks.list(mine[0].id, TaskView::all, all));
    ASSERT_EQ(bin.items.size(), 2);
    EXPECT_EQ(std::count_if(bin.items.begin(), bin.items.end(), [](const TaskListItem &r) { return r.isCancelled(); }),
              1);
    EXPECT_EQ(std::count_if(bin.items.begin(), bin.items.end(),
                            [](const TaskListItem &r) { return r.deletedAt.has_value() && r.purgeAt.has_value(); }),
              1);
    const TaskListPage page = runUntil(tasks.search(mine[0].id, QString()));
    QSet<ExecutionStatus> states;
    for (const TaskListItem &row : page.items)
        states.insert(row.executionStatus);
    EXPECT_EQ(states, (QSet<ExecutionStatus>{ExecutionStatus::notStarted, ExecutionStatus::inProgress,
                                             ExecutionStatus::completed}));
    const auto open = std::find_if(page.items.begin(), page.items.end(), [](const TaskListItem &r) {
        return r.executionStatus == ExecutionStatus::notStarted && !r.isCancelled();
    });
    ASSERT_NE(open, page.items.end());
    const TaskSnapshot task = runUntil(tasks.get(open->id));
    ASSERT_EQ(task.preconditions().size(), 1);
    EXPECT_EQ(task.items.last().kind, ItemKind::finalConfirmation);

    // The websocket of the demo account.
    QWebSocket socket;
    QStringList frames;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &t) { frames.append(t); });
    QUrl ws(baseUrl + "/realtime");
    ws.setScheme(QStringLiteral("ws"));
    ws.setQuery(QStringLiteral("token=") + session->token);
    socket.open(ws);
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));

    const TaskItemView first = task.preconditions().first();
    const ConfirmationResult result = runUntil(tasks.confirm(task.id, first.id, {}, first.currentVersion));
    EXPECT_EQ(result.eventSequence, task.lastEventSequence + 1);
    std::optional<boost::json::object> event;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QString &f : frames) {
                const auto v = boost::json::parse(f.toStdString());
                if (v.as_object().at("kind") == "task_event")
                    event = v.as_object();
            }
            return event.has_value();
        },
        5000));
    EXPECT_EQ(event->at("type"), "ITEM_CONFIRMED");
    EXPECT_EQ(event->at("taskId"), boost::json::value(task.id.toStdString()));
    EXPECT_EQ(event->at("itemId"), boost::json::value(first.id.toStdString()));
    EXPECT_EQ(event->at("sequence").as_int64(), result.eventSequence);
    EXPECT_EQ(runUntil(tasks.get(task.id)).executionStatus, ExecutionStatus::inProgress);
    socket.close();
    runFor(20);
}

} // namespace
