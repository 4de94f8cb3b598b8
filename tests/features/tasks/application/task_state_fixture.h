/*
 * Prepares one space with a signed-in owner, a member with a session of its own and a first task,
 * then gives tests the means to open controllers and change data behind their backs. Changes go
 * into the service's store directly or through a repository, and reach the controllers as
 * websocket events once connectRealtime has run. Opened controllers live as long as their
 * subscriptions in watches. Tests move two kinds of time separately: settle runs the event loop,
 * while clock.advance releases held answers and debounce waits.
 */
#pragma once

// The task controllers in a container of their own over the real fake
// service: HTTP through the native channel, the realtime websocket through the
// native host, a second member who changes tasks, and a manual clock declared
// before the service so that delayed answers wait for the test.

#include "core/auth/auth_providers.h"
#include "core/offline/offline_cache.h"
#include "core/offline/offline_state.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_sync_controller.h"
#include "core/realtime/realtime_test_support.h"
#include "core/wiring/api_client_provider.h"
#include "features/feature_fixture.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tasks/api/task_repository.h"
#include "features/tasks/application/task_detail_controller.h"
#include "features/tasks/application/task_overview_controllers.h"
#include "features/tasks/application/task_registration.h"

namespace orvane::test {

using namespace orvane::tasks;

// The text is read as UTF-8 because callers pass Chinese literals, which Latin-1 would garble; the
// kinds are plain ASCII.
inline FakeItem fakeItem(const char *kind, const char *text)
{
    FakeItem i;
    i.kind = QString::fromLatin1(kind);
    i.text = QString::fromUtf8(text);
    return i;
}

class TaskStateTest : public TempHomeTest {
protected:
    // The order matters: the space needs the owner, addTask reads spaceId and both accounts, and
    // the overrides use the session and api that signInOwner fills in.
    void SetUp() override
    {
        signInOwner(channels, service, {owner, transport, session, api});
        member = &service.accounts().createAccount(QStringLiteral("m@example.cn"), QStringLiteral("password-1"),
                                                   QStringLiteral("成员"));
        // A separate session over the same transport makes the service see these calls as the
        // member's, while api stays the owner's.
        memberSession = std::make_shared<AccountSession>();
        memberSession->token = service.accounts().issueTokens(member->id).accessToken;
        memberSession->userId = member->id;
        memberRepo = std::make_shared<TaskRepository>(std::make_shared<ApiClient>(memberSession, transport));

        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        service.store().addMember(*service.store().space(spaceId), member->id, QStringLiteral("MEMBER"),
                                  member->displayName);
        taskId = addTask();

        rtSession->token = session->token;
        rtSession->currentToken = session->token;
        container.override(apiClientProvider, api);
        container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(owner->id));
        const auto cfg = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        container.override(realtimeEnvironmentProvider, [this, cfg](Ref &) {
            RealtimeEnvironment env;
            env.userId = owner->id;
            env.config = cfg;
            env.session = rtSession;
            return env;
        });
        registerTaskProviders(container.registry());
    }
    void TearDown() override
    {
        // Subscriptions go first, and the short run lets the work of closing controllers finish
        // while the service still exists. The cache and the offline state are static, so they are
        // reset to keep one test's pages out of the next.
        watches.clear();
        runFor(20);
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    // Writes to the store without an HTTP request, so request counts stay as they are. Item 0 is
    // the precondition, 1 and 2 are actions and 3 is the final confirmation; tests address them by
    // these indexes.
    QString addTask(const char *title = "发布新版")
    {
        FakeTask t;
        t.orvaneId = spaceId;
        t.title = QString::fromUtf8(title);
        t.createdBy = owner->id;
        t.assigneeIds = {owner->id, member->id};
        t.items = {fakeItem("PRECONDITION", "备份"), fakeItem("ACTION", "部署"), fakeItem("ACTION", "验证"),
                   fakeItem("FINAL_CONFIRMATION", "确认")};
        return service.store().addTask(t, owner->id).id;
    }
    // Gives a reference into the store, so edits take effect at once. An id that is not empty must
    // exist, because the result is dereferenced unchecked.
    FakeTask &task(const QString &id = {}) { return *service.store().task(id.isEmpty() ? taskId : id); }
    QString itemId(int i) { return task().items[i].id; }

    // Starts the realtime service and waits until it is connected.
    void connectRealtime()
    {
        rt = container.read(realtimeServiceProvider);
        ASSERT_TRUE(rt);
        ASSERT_TRUE(waitUntil([&] { return rt->status().phase == RealtimePhase::connected; }, 5000));
        settle();
    }
    void settle(int ms = 30) { runFor(ms); }

    TaskDetailController *openDetail(const QString &id)
    {
        watches.push_back(container.watch(taskDetailProvider(id)));
        return container.notifier(taskDetailProvider(id));
    }
    // The subscription is stored before the notifier is fetched. The returned pointer is not owned
    // and is good only while watches holds that entry.
    TaskListController *openList(const TaskListQuery &q)
    {
        watches.push_back(container.watch(taskListProvider(q)));
        return container.notifier(taskListProvider(q));
    }
    static bool loaded(TaskDetailController *c)
    {
        // A snapshot that is still being synced does not count as loaded. The snapshot is tested
        // first, so the state's value is read only when there is one.
        return c->currentSnapshot().has_value() && !c->state().value().syncing;
    }
    int taskGets(const QString &id = {}) const
    {
        return service.requestCount("/tasks/" + (id.isEmpty() ? taskId : id), "GET");
    }
    // The request counters are running totals, so tests take a baseline and compare against it.
    int listGets() const { return service.requestCount("/orvanes/" + spaceId + "/tasks", "GET"); }
    int timelineGets(const QString &id = {}) const
    {
        return service.requestCount("/tasks/" + (id.isEmpty() ? taskId : id) + "/timeline", "GET");
    }
    // A realtime frame of this task that the store never made.
    void sendTaskFrame(qint64 sequence, const char *type, boost::json::object payload = {})
    {
        // The ids start at 90000, so sequence 12 becomes "90012" and stays clear of the ids near
        // 5000 that a timeline test gives its own events.
        boost::json::object frame{{"kind", "task_event"},
                                  {"eventId", std::to_string(90000 + sequence)},
                                  {"orvaneId", spaceId.toStdString()},
                                  {"taskId", taskId.toStdString()},
                                  {"itemId", nullptr},
                                  {"sequence", sequence},
                                  {"taskVersion", task().taskVersion},
                                  {"type", type},
                                  {"occurredAt", "2026-03-07T09:05:00Z"},
                                  {"actorUserId", member->id.toStdString()},
                                  {"payload", std::move(payload)}};
        service.realtime().sendTo(service.realtime().latestOpenId(), frame);
    }

    ManualClock clock;
    ScopedChannelRegistry channels;
    NativeWebSocketHost host{channels.registry};
    FakeService service;
    FakeAccount *owner = nullptr;
    FakeAccount *member = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<AccountSession> memberSession;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<TaskRepository> memberRepo;
    std::shared_ptr<FakeRealtimeSession> rtSession = std::make_shared<FakeRealtimeSession>();
    std::shared_ptr<RealtimeService> rt;
    QString spaceId;
    QString taskId;
    ProviderContainer container;
    // Declared last and so destroyed first: subscriptions end before the container, and the
    // container before the service.
    std::vector<Subscription> watches;
};

} // namespace orvane::test
