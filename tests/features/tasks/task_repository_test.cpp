// The tasks repository against the fake service: requests, cache forgetting,
// gate and version refusals, realtime events of changes, and the private,
// never-overwriting audit export file.
#include "core/storage/app_paths.h"
#include "features/feature_fixture.h"
#include "features/tasks/api/task_repository.h"

#include <QDir>
#include <QFile>
#include <QWebSocket>
#include <set>
#include <sys/stat.h>

using namespace orvane;
using namespace orvane::test;

namespace {

FakeItem item(const char *kind, const char *text)
{
    FakeItem i;
    i.kind = QString::fromLatin1(kind);
    i.text = QString::fromUtf8(text);
    return i;
}

class TaskRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        repo = std::make_shared<TaskRepository>(api);
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        member = &account("m@example.cn", "成员");
        service.store().addMember(*service.store().space(spaceId), member->id, QStringLiteral("MEMBER"),
                                  member->displayName);
        taskId = addTask();
    }

    QString addTask(const char *title = "发布新版")
    {
        FakeTask t;
        t.orvaneId = spaceId;
        t.title = QString::fromUtf8(title);
        t.createdBy = owner->id;
        t.assigneeIds = {owner->id, member->id};
        t.items = {item("PRECONDITION", "备份"), item("ACTION", "部署"), item("ACTION", "验证"),
                   item("FINAL_CONFIRMATION", "确认")};
        return service.store().addTask(t, owner->id).id;
    }
    FakeTask &task() { return *service.store().task(taskId); }
    QString itemId(int i) { return task().items[i].id; }

    std::vector<CacheKey> cacheKeys() const override
    {
        return {{"/tasks/" + taskId, {}, "task"},
                {"/tasks/" + taskId + "/timeline", {{"limit", "30"}}, "timeline"},
                {"/orvanes/" + spaceId + "/tasks", {{"view", "all"}, {"limit", "30"}}, "spaceList"},
                {"/tasks/my", {{"limit", "30"}}, "mine"}};
    }

    std::shared_ptr<TaskRepository> repo;
    QString spaceId;
    QString taskId;
    FakeAccount *member = nullptr;
};

TEST_F(TaskRepositoryTest, EveryOperationSendsItsRequestAndForgetsItsCaches)
{
    const std::set<std::string> all{"task", "timeline", "spaceList", "mine"};
    const std::set<std::string> taskAndMine{"task", "timeline", "mine"};
    QString confirmation;
    QString created;
    QString removed;
    const auto version = [&](int i) { return task().items[i].version; };
    const std::vector<RequestRow> rows = {
        {"get", [&] { runUntil(repo->get(taskId)); }, "GET", [&] { return "/tasks/" + taskId; }, "", "none", {}},
        {"list mine",
         [&] { runUntil(repo->list(spaceId, TaskView::mine)); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/tasks"; },
         "view=mine&limit=30",
         "none",
         {}},
        {"list the recycle bin",
         [&] {
             TaskListOptions o;
             o.scope = TaskListScope::deleted;
             runUntil(repo->list(spaceId, TaskView::all, o));
         },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/tasks"; },
         "view=all&limit=30&scope=deleted",
         "none",
         {}},
        {"list across spaces, defaults",
         [&] { runUntil(repo->listMy()); },
         "GET",
         [] { return QStringLiteral("/tasks/my"); },
         "limit=30",
         "none",
         {}},
        {"list direct receipts",
         [&] {
             MyTaskListOptions o;
             o.kind = QStringLiteral("direct");
             o.scope = TaskListScope::receipts;
             o.cursor = QStringLiteral("20");
             runUntil(repo->listMy(o));
         },
         "GET",
         [] { return QStringLiteral("/tasks/my"); },
         "kind=direct&limit=30&cursor=20&scope=receipts",
         "none",
         {}},
        {"search",
         [&] { runUntil(repo->search(spaceId, QStringLiteral("发布 新版"))); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/tasks"; },
         "q=%E5%8F%91%E5%B8%83%20%E6%96%B0%E7%89%88&scope=all&limit=50",
         "none",
         {}},
        {"overview",
         [&] { runUntil(repo->overview(spaceId)); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/tasks/overview"; },
         "",
         "none",
         {}},
        {"timeline",
         [&] { runUntil(repo->timeline(taskId, 9)); },
         "GET",
         [&] { return "/tasks/" + taskId + "/timeline"; },
         "limit=30&beforeSequence=9",
         "none",
         {}},
        {"create",
         [&] {
             CreateTaskRequest r;
             r.title = QStringLiteral("新任务");
             r.items = {{QStringLiteral("a"), ItemKind::action, {std::nullopt, QStringLiteral("做"), {}}, {}}};
             created = runUntil(repo->create(spaceId, r)).id;
         },
         "POST",
         [&] { return "/orvanes/" + spaceId + "/tasks"; },
         "",
         R"({"title":"新任务","assigneeIds":[],"allowOtherMembersEdit":false,"priority":"NORMAL","visibility":"PUBLIC",)"
         R"("items":[{"key":"a","kind":"ACTION","content":{"contentSchemaVersion":1,"text":"做"}}]})",
         {"spaceList", "mine"}},
        {"update the title",
         [&] {
             TaskRepository::TaskChange c;
             c.expectedTaskVersion = task().taskVersion;
             c.title = QStringLiteral("发布 2.0");
             runUntil(repo->updateTask(taskId, c));
         },
         "PATCH", [&] { return "/tasks/" + taskId; }, "", R"({"expectedTaskVersion":1,"title":"发布 2.0"})", all},
        {"confirm without evidence", [&] { runUntil(repo->confirm(taskId, itemId(0), {}, version(0))); }, "POST",
         [&] { return "/tasks/" + taskId + "/items/" + itemId(0) + "/confirm"; }, "", R"({"expectedItemVersion":1})",
         taskAndMine},
        {"confirm with evidence",
         [&] { runUntil(repo->confirm(taskId, itemId(1), {QStringLiteral("att_1")}, version(1))); }, "POST",
         [&] { return "/tasks/" + taskId + "/items/" + itemId(1) + "/confirm"; }, "",
         R"({"expectedItemVersion":1,"attachmentIds":["att_1"]})", taskAndMine},
        {"revoke",
         [&] {
             confirmation = task().items[1].confirmations[0].id;
             runUntil(repo->revoke(taskId, confirmation));
         },
         "POST", [&] { return "/tasks/" + taskId + "/confirmations/" + confirmation + "/revoke"; }, "", "none",
         taskAndMine},
        {"add an item",
         [&] {
             runUntil(repo->addItem(taskId, {std::nullopt, QStringLiteral("补充"), {}}, ItemKind::action));
         },
         "POST", [&] { return "/tasks/" + taskId + "/items"; }, "",
         R"({"kind":"ACTION","content":{"contentSchemaVersion":1,"text":"补充"}})", all},
        {"edit an item",
         [&] {
             runUntil(
                 repo->editItem(taskId, itemId(2), {QStringLiteral("标题"), QStringLiteral("改"), {}}, version(2)));
         },
         "PATCH", [&] { return "/tasks/" + taskId + "/items/" + itemId(2); }, "",
         R"({"expectedItemVersion":1,"content":{"contentSchemaVersion":1,"title":"标题","text":"改"}})", all},
        {"set dependencies", [&] { runUntil(repo->setDependencies(taskId, itemId(2), {itemId(1)})); }, "PUT",
         [&] { return "/tasks/" + taskId + "/items/" + itemId(2) + "/dependencies"; }, "",
         "{\"dependsOn\":[\"" + itemId(1).toStdString() + "\"]}", all},
        {"reorder",
         [&] {
             runUntil(repo->reorder(taskId, {itemId(3), itemId(2), itemId(1)}, ItemKind::action));
         },
         "POST", [&] { return "/tasks/" + taskId + "/items/reorder"; }, "", "", all},
        {"delete an item",
         [&] {
             removed = itemId(1);
             runUntil(repo->deleteItem(taskId, removed));
         },
         "DELETE", [&] { return "/tasks/" + taskId + "/items/" + removed; }, "", "none", all},
        {"cancel with a blank reason", [&] { runUntil(repo->cancel(taskId, QStringLiteral("   "))); }, "POST",
         [&] { return "/tasks/" + taskId + "/cancel"; }, "", "{}", all},
        {"delete", [&] { runUntil(repo->deleteTask(taskId)); }, "DELETE", [&] { return "/tasks/" + taskId; }, "",
         "none", taskAndMine},
        {"restore", [&] { runUntil(repo->restore(taskId)); }, "POST", [&] { return "/tasks/" + taskId + "/restore"; },
         "", "none", all},
    };
    expectRequests(rows);
}

TEST_F(TaskRepositoryTest, GateVersionAndPermissionRefusalsForgetNothing)
{
    seedAll();
    struct Case {
        const char *name;
        std::function<QCoro::Task<ConfirmationResult>()> run;
        const char *code;
    };
    const std::vector<Case> cases = {
        {"action before the preconditions", [&] { return repo->confirm(taskId, itemId(1), {}, 1); },
         "PRECONDITIONS_INCOMPLETE"},
        {"final before the actions", [&] { return repo->confirm(taskId, itemId(3), {}, 1); },
         "FINAL_CONFIRMATION_NOT_READY"},
        {"stale item version", [&] { return repo->confirm(taskId, itemId(0), {}, 7); }, "ITEM_VERSION_CONFLICT"},
        {"unknown item", [&] { return repo->confirm(taskId, QStringLiteral("nope"), {}, 1); }, "ITEM_NOT_FOUND"},
    };
    for (const Case &c : cases) {
        const ApiException e = apiFailure(c.run());
        EXPECT_EQ(e.code(), QString::fromLatin1(c.code)) << c.name;
        EXPECT_TRUE(forgotten().empty()) << c.name;
    }
    runUntil(repo->confirm(taskId, itemId(0), {}, 1));
    EXPECT_EQ(apiFailure(repo->confirm(taskId, itemId(0), {}, 1)).code(),
              QStringLiteral("CONFIRMATION_ALREADY_EXISTS"));
    TaskRepository::TaskChange stale;
    stale.expectedTaskVersion = 1;
    stale.title = QStringLiteral("x");
    EXPECT_EQ(apiFailure(repo->updateTask(taskId, stale)).code(), QStringLiteral("TASK_VERSION_CONFLICT"));

    const FakeAccount &stranger = account("s@example.cn", "路人");
    signInAs(stranger);
    EXPECT_EQ(apiFailure(repo->get(taskId)).code(), QStringLiteral("TASK_NOT_FOUND"));
    signInAs(*member);
    EXPECT_EQ(apiFailure(repo->deleteTask(taskId)).code(), QStringLiteral("AUTH_PERMISSION_DENIED"));
}

TEST_F(TaskRepositoryTest, AConfirmationWalksTheGatePathAndIsPublishedAsATaskEvent)
{
    QWebSocket socket;
    QStringList frames;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &t) { frames.append(t); });
    socket.open(QUrl(service.realtimeUrl() + "?token=" + session->token));
    ASSERT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000));

    const TaskSnapshot before = runUntil(repo->get(taskId));
    EXPECT_EQ(before.executionStatus, ExecutionStatus::notStarted);
    EXPECT_TRUE(before.items[0].canConfirm);
    EXPECT_FALSE(before.items[1].canConfirm);

    const ConfirmationResult result = runUntil(repo->confirm(taskId, itemId(0), {}, 1));
    EXPECT_EQ(result.eventSequence, before.lastEventSequence + 1);
    ASSERT_TRUE(waitUntil(
        [&] {
            return std::any_of(frames.begin(), frames.end(), [](const QString &f) { return f.contains("task_event"); });
        },
        5000));
    const auto frame =
        std::find_if(frames.begin(), frames.end(), [](const QString &f) { return f.contains("task_event"); });
    const boost::json::object event = boost::json::parse(frame->toStdString()).as_object();
    EXPECT_EQ(event.at("type"), "ITEM_CONFIRMED");
    EXPECT_EQ(event.at("taskId"), boost::json::value(taskId.toStdString()));
    EXPECT_EQ(event.at("itemId"), boost::json::value(itemId(0).toStdString()));
    EXPECT_EQ(event.at("sequence").as_int64(), result.eventSequence);

    for (int i = 1; i < 4; ++i)
        runUntil(repo->confirm(taskId, itemId(i), {}, 1));
    const TaskSnapshot after = runUntil(repo->get(taskId));
    EXPECT_EQ(after.executionStatus, ExecutionStatus::completed);
    EXPECT_TRUE(after.gates.finalReady);
    const TimelinePage timeline = runUntil(repo->timeline(taskId));
    ASSERT_FALSE(timeline.events.isEmpty());
    EXPECT_EQ(timeline.events.first().type, QStringLiteral("TASK_COMPLETED"));
    EXPECT_EQ(runUntil(repo->eventsAfter(taskId, before.lastEventSequence)).size(), 5);
    socket.close();
}

TEST_F(TaskRepositoryTest, EventsAfterAcceptsAListOrAnObjectAndMalformedAnswersAreInvalid)
{
    const std::string event =
        R"({"eventId":"e1","sequence":4,"taskVersion":2,"type":"ITEM_ADDED","occurredAt":"2026-03-01T08:00:00Z","payload":{},"summary":{}})";
    service.on("GET", QStringLiteral("/tasks/{id}/events"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse("[" + event + "]")); });
    EXPECT_EQ(runUntil(repo->eventsAfter(taskId, 3)).size(), 1);
    EXPECT_EQ(last().rawQuery, QByteArray("afterSequence=3"));
    service.on("GET", QStringLiteral("/tasks/{id}/events"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"events":[)" + event + "]}")); });
    EXPECT_EQ(runUntil(repo->eventsAfter(taskId, 3)).size(), 1);
    service.on("GET", QStringLiteral("/tasks/{id}/events"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"events":[1]})")); });
    EXPECT_TRUE(apiFailure(repo->eventsAfter(taskId, 3)).message().contains("events[0]"));
    service.on("GET", QStringLiteral("/tasks/{id}"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"id":"t"})")); });
    const ApiException e = apiFailure(repo->get(taskId));
    EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
    EXPECT_FALSE(repo->peekGet(taskId));
}

TEST_F(TaskRepositoryTest, PeeksFindExactlyTheFirstPageTheyWouldFetch)
{
    TaskListOptions twenty;
    twenty.limit = 20;
    runUntil(repo->list(spaceId, TaskView::all, twenty));
    runFor(20);
    EXPECT_TRUE(repo->peekList(spaceId, TaskView::all, twenty));
    EXPECT_FALSE(repo->peekList(spaceId, TaskView::all));
    TaskListOptions paged = twenty;
    paged.cursor = QStringLiteral("20");
    runUntil(repo->list(spaceId, TaskView::mine, paged));
    runFor(20);
    EXPECT_FALSE(repo->peekList(spaceId, TaskView::mine, twenty));
    EXPECT_FALSE(repo->peekGet(QStringLiteral("a/b")));
    EXPECT_EQ(apiFailure(repo->get(QStringLiteral("../orvanes"))).code(), QStringLiteral("INVALID_ID"));
    runUntil(repo->get(taskId)); // a readable task id still works
}

class AuditExportTest : public FeatureTest {};

TEST_F(AuditExportTest, SafeFileNames)
{
    EXPECT_EQ(TaskRepository::safeFileName(QStringLiteral("../../x.json"), "t1"), QStringLiteral("x.json.ndjson"));
    EXPECT_EQ(TaskRepository::safeFileName(QStringLiteral("审计.ndjson"), "t1"), QStringLiteral("__.ndjson"));
    EXPECT_EQ(TaskRepository::safeFileName(QStringLiteral("a\\b\\.."), "t/1"), QStringLiteral("audit-t_1.ndjson"));
    EXPECT_TRUE(TaskRepository::safeFileName(std::nullopt, "t1").startsWith(QStringLiteral("audit-t1-")));
    const QString longName = TaskRepository::safeFileName(QString(130, QLatin1Char('a')), "t1");
    EXPECT_TRUE(longName.startsWith(QString(100, QLatin1Char('a')) + QLatin1Char('-')));
    EXPECT_TRUE(longName.endsWith(QStringLiteral(".ndjson")));
}

TEST_F(AuditExportTest, FallbackTakesTheNextFreeNameAndIsPrivate)
{
    const QString folder =
        AppPaths::homeDirectory() + QStringLiteral("/Library/Application Support/orvane_client/exports");
    ASSERT_TRUE(QDir().mkpath(folder));
    writeFile(folder + "/audit-t1.ndjson", "base");
    writeFile(folder + "/audit-t1-1.ndjson", "one");
    const AuditExportDownload download{QByteArray("{\"a\":1}\n"), QStringLiteral("audit-t1.ndjson")};
    const AuditExportResult result = runUntil(TaskRepository::writeAuditFallback("t1", download));
    EXPECT_EQ(result.path, folder + "/audit-t1-2.ndjson");
    EXPECT_EQ(result.byteCount, 8);
    EXPECT_TRUE(result.usedFallback);
    EXPECT_EQ(readFile(result.path), download.bytes);
    EXPECT_EQ(readFile(folder + "/audit-t1.ndjson"), QByteArray("base"));
    EXPECT_EQ(fileMode(folder), 0700);
    EXPECT_EQ(fileMode(result.path), 0600);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 3); // no partial file left
}

TEST_F(AuditExportTest, AFileCreatedInBetweenIsNeverOverwritten)
{
    // Many writers at once for the same name: each gets its own file and no
    // file, including one made by somebody else meanwhile, is replaced.
    const QString folder =
        AppPaths::homeDirectory() + QStringLiteral("/Library/Application Support/orvane_client/exports");
    const AuditExportDownload download{QByteArray("x"), QStringLiteral("same.ndjson")};
    QSet<QString> paths;
    for (int i = 0; i < 5; ++i) {
        if (i == 2)
            writeFile(folder + "/same-3.ndjson", "theirs");
        paths.insert(TaskRepository::writeAuditFallbackNow("t1", download).path);
    }
    EXPECT_EQ(paths.size(), 5);
    EXPECT_FALSE(paths.contains(folder + "/same-3.ndjson"));
    EXPECT_EQ(readFile(folder + "/same-3.ndjson"), QByteArray("theirs"));
}

TEST_F(AuditExportTest, DownloadGivesTheSafeName)
{
    auto repo = std::make_shared<TaskRepository>(api);
    const QString spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
    FakeTask t;
    t.orvaneId = spaceId;
    t.title = QStringLiteral("T");
    t.createdBy = owner->id;
    t.items = {item("ACTION", "a"), item("FINAL_CONFIRMATION", "f")};
    const QString id = service.store().addTask(t, owner->id).id;
    const AuditExportDownload d = runUntil(repo->downloadAudit(id));
    EXPECT_EQ(d.fileName, "audit-" + id + ".ndjson");
    EXPECT_TRUE(d.bytes.contains("TASK_PUBLISHED"));
}

} // namespace
