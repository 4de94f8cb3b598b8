// The development service as a developer starts it: the standalone binary as a
// child process. Sign in as the demo account, list its spaces and tasks with
// the client's repositories, confirm an item and receive the task event; and
// restart it under a client that kept what it saw of the first start.
#include "core/auth/auth_providers.h"
#include "core/providers/provider_container.h"
#include "core/realtime/realtime_providers.h"
#include "core/wiring/api_client_provider.h"
#include "features/feature_fixture.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_registration.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>

using namespace orvane;
using namespace orvane::test;

namespace {

// The address the standalone service prints once its demo data is made, or
// "" when it printed none in time; what it printed is added to `output`.
QString serviceAddress(QProcess &process, QByteArray &output)
{
    const QRegularExpression line(QStringLiteral("^Orvane fake service: (http://\\S+/api/v1)$"),
                                  QRegularExpression::MultilineOption);
    QString baseUrl;
    // The service hashes its demo passwords before it prints anything: seconds
    // in the sanitized build, and several times that beside the whole suite.
    const bool printed = waitUntil(
        [&] {
            output += process.readAllStandardOutput();
            baseUrl = line.match(QString::fromUtf8(output)).captured(1);
            return !baseUrl.isEmpty() && output.contains("demo space:");
        },
        90000);
    return printed ? baseUrl : QString();
}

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
    const QString baseUrl = serviceAddress(process, output);
    ASSERT_FALSE(baseUrl.isEmpty()) << output.toStdString();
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

// One start of the standalone service with an accounts file, on a fixed port
// (the client's cache is the same for both starts only at the same address),
// signed in as the demo account.
struct DemoStart {
    DemoStart(const QString &accounts, quint16 port)
    {
        process.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY),
                      {"--port", QString::number(port), "--accounts", accounts, "--demo-password", "orvane-demo-2024"});
        EXPECT_TRUE(process.waitForStarted(5000));
        QByteArray output;
        baseUrl = serviceAddress(process, output);
        EXPECT_FALSE(baseUrl.isEmpty()) << output.toStdString();
        QNetworkAccessManager nam;
        nam.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest login(QUrl(baseUrl + "/auth/login"));
        login.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> reply(
            nam.post(login, QByteArray(R"({"email":"demo@orvane.test","password":"orvane-demo-2024"})")));
        EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
        const auto data = boost::json::parse(reply->readAll().toStdString()).at("data");
        token = QString::fromStdString(std::string(data.at("accessToken").as_string()));
        userId = QString::fromStdString(std::string(data.at("user").at("id").as_string()));
    }
    ~DemoStart()
    {
        process.terminate();
        process.waitForFinished(5000);
    }
    QProcess process;
    QString baseUrl;
    QString token;
    QString userId;
};

// The demo task that is under way, as the client lists it.
TaskListItem launchTask(const TaskRepository &tasks, const QString &spaceId)
{
    const TaskListPage page = runUntil(tasks.search(spaceId, QString()));
    const auto row = std::find_if(page.items.begin(), page.items.end(),
                                  [](const TaskListItem &r) { return r.title == QStringLiteral("新版官网上线"); });
    EXPECT_NE(row, page.items.end());
    return row == page.items.end() ? TaskListItem() : *row;
}

TEST_F(DemoServiceTest, ARestartShowsTheServicesTasksToAClientThatKeptTheFirstStartsCache)
{
    OfflineCache::resetForTesting();
    OfflineState::markOnline();
    DesktopNetworkPrefs::bypassProxy().set(true);
    registerNativeHttpChannel(channels.registry);
    runUntil(OfflineCache::ensureLoaded());
    QTemporaryDir dir;
    const QString accounts = dir.filePath(QStringLiteral("fake-service-accounts.json"));
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
        port = probe.serverPort();
    }
    auto session = std::make_shared<AccountSession>();
    std::shared_ptr<ApiClient> api;
    const auto connect = [&](const DemoStart &start) {
        session->token = start.token;
        session->userId = start.userId;
        api = std::make_shared<ApiClient>(session,
                                          std::make_shared<ApiTransport>(AppConfig::parse(start.baseUrl),
                                                                         std::make_shared<NativeUrlSessionClient>()));
    };

    // The first start: the second action of the launch is confirmed, and the
    // client keeps the task as it then stood.
    QString spaceId, firstTaskId, itemText;
    {
        DemoStart first(accounts, port);
        connect(first);
        TaskRepository tasks(api);
        spaceId = runUntil(OrvaneRepository(api).list()).value(0).id;
        firstTaskId = launchTask(tasks, spaceId).id;
        const TaskSnapshot task = runUntil(tasks.get(firstTaskId));
        const TaskItemView open = task.items[2];
        ASSERT_FALSE(open.isDone());
        itemText = open.content.text;
        runUntil(tasks.confirm(task.id, open.id, {}, open.currentVersion));
        ASSERT_TRUE(runUntil(tasks.get(firstTaskId)).items[2].isDone());
        ASSERT_TRUE(tasks.peekGet(firstTaskId)->items[2].isDone());
    }

    // The second start made its demo anew: the same space, and the launch
    // under an id of its own, with that action open.
    DemoStart second(accounts, port);
    connect(second);
    TaskRepository tasks(api);
    ASSERT_EQ(runUntil(OrvaneRepository(api).list()).value(0).id, spaceId);
    const QString taskId = launchTask(tasks, spaceId).id;
    EXPECT_NE(taskId, firstTaskId);
    EXPECT_FALSE(tasks.peekGet(taskId).has_value()) << "the client holds no snapshot of this start's task";

    // The detail page shows the service's task, and the action and the final
    // confirmation then go through.
    ProviderContainer container;
    container.override(apiClientProvider, api);
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(second.userId));
    container.override(realtimeEnvironmentProvider, [](Ref &) { return RealtimeEnvironment(); });
    registerTaskProviders(container.registry());
    const Subscription watch = container.watch(tasks::taskDetailProvider(taskId));
    tasks::TaskDetailController *detail = container.notifier(tasks::taskDetailProvider(taskId));
    ASSERT_TRUE(waitUntil([&] { return detail->currentSnapshot() && !detail->state().value().syncing; }));
    const TaskSnapshot shown = *detail->currentSnapshot();
    EXPECT_FALSE(detail->state().value().fromCache);
    ASSERT_EQ(shown.items[2].content.text, itemText);
    EXPECT_FALSE(shown.items[2].isDone());
    runUntil(tasks.confirm(taskId, shown.items[2].id, {}, shown.items[2].currentVersion));
    const TaskItemView last = shown.items.last();
    EXPECT_GT(runUntil(tasks.confirm(taskId, last.id, {}, last.currentVersion)).eventSequence,
              shown.lastEventSequence + 1);
    EXPECT_EQ(runUntil(tasks.get(taskId)).executionStatus, ExecutionStatus::completed);
    runFor(20);
}

} // namespace
