// The 本机引擎 console against the fake service: the removal flow with its
// second question after a refusal for bound bots, and the page driven by
// accessible names as an assistive client would, over a host state the
// test scripts in place of this computer's daemon.
#include "core/errors/api_exception.h"
#include "core/offline/offline_state.h"
#include "features/bots/api/bots_registration.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/local_hosts/api/local_host_registration.h"
#include "features/local_hosts/api/local_hosts_controller.h"
#include "features/local_hosts/application/console/local_host_console_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "support/fake_service/fake_local_hosts.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::localhosts;

// This computer's host as the test scripts it: the state is what the test
// shows, and the commands meant for the daemon are recorded.
class ScriptedLocalHost final : public DesktopLocalHostController {
public:
    // Static because the provider's factory creates the controller itself. It has to be set before
    // the first build, which returns a copy of it.
    static inline DesktopLocalHostRuntimeState initial;
    // Points at the running test's list, or is null between tests, when the tap drops the line.
    static inline QList<QByteArray> *commands = nullptr;

    DesktopLocalHostRuntimeState build(Ref &) override
    {
        setCommandTap([](const QByteArray &line) {
            if (commands)
                commands->push_back(line);
        });
        return initial;
    }
    void show(DesktopLocalHostRuntimeState next) { setState(std::move(next)); }
};

LocalHostRunningBot consoleBot(const char *id, const char *name, const char *status)
{
    LocalHostRunningBot b;
    b.botId = QString::fromLatin1(id);
    b.botName = QString::fromUtf8(name);
    b.status = QString::fromLatin1(status);
    b.orvaneId = QStringLiteral("o-1");
    b.orvaneName = QStringLiteral("晨星岚驿");
    b.engine = QStringLiteral("codex");
    b.workspaceAlias = QStringLiteral("orvane");
    return b;
}

// The figures here are the ones the page test reads back: one of two engines ready, one running
// bot beside a paused one, and 40 log lines. The host id matches the "h-me" record added in SetUp,
// which ties the account's record to this computer.
DesktopLocalHostRuntimeState runningState()
{
    DesktopLocalHostRuntimeState s;
    s.initialized = true;
    s.enabled = true;
    s.connected = true;
    s.hostId = QStringLiteral("h-me");
    s.displayName = QStringLiteral("我的电脑");
    s.engines = {{QStringLiteral("codex"), true, true, QStringLiteral("0.9.1"), std::nullopt},
                 {QStringLiteral("claude"), true, false, std::nullopt, std::nullopt}};
    s.workspaces = {{QStringLiteral("orvane"), QStringLiteral("/work/orvane"), QStringLiteral("scanned")},
                    {QStringLiteral("notes"), QStringLiteral("/home/me/notes"), QStringLiteral("manual")}};
    s.runningBots = {consoleBot("bot-1", "写作助手", "running"), consoleBot("bot-2", "测试助手", "paused")};
    for (int i = 1; i <= 40; ++i)
        s.logs.push_back({QStringLiteral("[host-daemon] 第 %1 行").arg(i)});
    return s;
}

// The item an assistive client finds by its accessible name, visible only.
QQuickItem *accessibleNamed(QQuickItem *under, const QString &name)
{
    // A hidden item cuts off its whole subtree, so a match inside a closed section is not found.
    if (!under || !under->isVisible())
        return nullptr;
    // An item without an accessible interface is not a match, but its children are still searched.
    // The name must be equal, not just contained.
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(under);
        a && a->text(QAccessible::Name) == name && !a->state().invisible)
        return under;
    // The search goes depth first and returns the first match, so a parent comes before a child
    // with the same name.
    for (QQuickItem *child : under->childItems())
        if (QQuickItem *found = accessibleNamed(child, name))
            return found;
    return nullptr;
}

// Runs the console in a signed-in page harness with two account hosts: "h-me", this computer, and
// "h-2", another one. The daemon is scripted and DELETE requests pass through a recording handler,
// so a test can check both what was asked on screen and what was sent.
class LocalHostConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OfflineState::markOnline();
        ScriptedLocalHost::initial = runningState();
        ScriptedLocalHost::commands = &commands;
        // Put in place before sign-in, so that no controller for a real daemon is built first.
        page.container().override(desktopLocalHostProvider, [] { return std::make_unique<ScriptedLocalHost>(); });
        registerOrvaneProviders(page.container().registry());
        bots::registerBotProviders(page.container().registry());
        registerLocalHostProviders(page.container().registry());
        ASSERT_TRUE(page.signIn());
        // The id equals the one in runningState(), so this record counts as this computer and only
        // "h-2" is listed among the others.
        fakeLocalHosts(page.service()).addHost(QStringLiteral("h-me"), QStringLiteral("我的电脑"), {{"online", true}});
        fakeLocalHosts(page.service()).addHost(QStringLiteral("h-2"), QStringLiteral("书房电脑"));
        // The resource's DELETE, seen first: its query is recorded and, while
        // `refuseUnforced`, an attempt without force is refused for bound bots
        // with a count of 0 and no bots.
        FakeService *s = &page.service();
        // Taken before on() replaces it. Looked up later, it would be the wrapper itself and the
        // call would never end.
        const FakeService::Handler resource = s->handler("DELETE", QStringLiteral("/local-hosts/{hostId}"));
        ASSERT_TRUE(resource);
        s->on("DELETE", QStringLiteral("/local-hosts/{hostId}"), [this, s, resource](const FakeRequest &r) {
            // Recorded before the refusal is thrown, so refused attempts are counted too.
            deletes.push_back(r.rawQuery);
            // Only the presence of the force parameter is checked, not its value. With
            // refuseUnforced off, the request goes straight to the fake's own handler.
            if (!r.queryValue(QStringLiteral("force")) && refuseUnforced)
                throw s->error(409, QStringLiteral("LOCAL_HOST_HAS_BOUND_BOTS"), QStringLiteral("仍绑定本地 Bot"),
                               boost::json::object{{"count", 0}, {"boundBots", boost::json::array{}}});
            return resource(r);
        });
    }
    void TearDown() override
    {
        // The list is a member of the fixture, so the static pointer must not outlive it.
        ScriptedLocalHost::commands = nullptr;
        // Undoes markOffline() also when a test stops halfway on a failed assertion.
        OfflineState::markOnline();
    }

    // Returns the controller after waiting for the account's hosts. Failures are reported with
    // EXPECT and ADD_FAILURE, as ASSERT needs a function that returns void.
    LocalHostConsoleController *openController()
    {
        // Held in the fixture so that the provider stays watched until the test ends.
        watch = page.container().watch(localHostConsoleProvider);
        auto *c = page.container().notifier(localHostConsoleProvider);
        // Mode 2 is the listed state; the removal test sees 0 once the only other host is gone.
        EXPECT_TRUE(page.waitUntil([&] { return c->view().othersMode == 2; }));
        const auto list = page.container().read(localHostsProvider);
        // Rethrowing turns the stored exception back into a type that can be caught, so a failed
        // load reports its message, and for an ApiException its code too.
        if (list.hasError())
            try {
                std::rethrow_exception(list.error());
            } catch (const ApiException &e) {
                ADD_FAILURE() << e.message().toStdString() << " " << e.code().toStdString();
            } catch (const std::exception &e) {
                ADD_FAILURE() << e.what();
            }
        return c;
    }
    // The result may be null when the QML fails to load, so callers assert on it. Waiting for the
    // "h-2" row makes sure that the hosts have arrived, not just the empty page.
    QQuickItem *loadPage()
    {
        QQuickItem *root = page.loadUrl(QUrl(QStringLiteral("qrc:/local-hosts-test/ConsoleInNavigator.qml")));
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        EXPECT_TRUE(page.waitOnScreen(QStringLiteral("remote-host-h-2")));
        return root;
    }
    QQuickItem *named(const QString &name) { return accessibleNamed(page.window().contentItem(), name); }

    // The raw query of each DELETE in order: empty for a plain attempt, "force=true" for a forced
    // one.
    QList<QByteArray> deletes;
    // Declared before page, hence destroyed after it, as are the other members its DELETE handler
    // uses.
    QList<QByteArray> commands;
    bool refuseUnforced = true;
    PageHarness page{QSize(520, 900)};
    // Declared last, so it is released before the page and its container.
    Subscription watch;
};

// Removal takes two rounds here: plain question, unforced DELETE, 409, second question, forced
// DELETE. The refusal itself says count 0 with no bots, so the 1 in the second question is a
// floor, not a number from the service.
TEST_F(LocalHostConsoleTest, ARefusalForBoundBotsWithCountZeroAsksAgainCountingOneAndDeletesForced)
{
    LocalHostConsoleController *c = openController();
    QList<HostRemovalPrompt> asked;
    QObject::connect(c, &LocalHostConsoleController::removalConfirmationNeeded,
                     [&](const HostRemovalPrompt &p) { asked.push_back(p); });

    c->removeHost(QStringLiteral("h-2"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].withBots) << "nothing bound: the plain question";
    EXPECT_EQ(asked[0].body, u"确定删除「书房电脑」吗？");
    c->answerRemoval(true);

    ASSERT_TRUE(page.waitUntil([&] { return asked.size() == 2; }));
    EXPECT_TRUE(asked[1].withBots);
    EXPECT_EQ(asked[1].subtitle, u"将同步移除关联的 1 只本地 Bot。");
    EXPECT_EQ(asked[1].confirmKey, u"confirm-force-delete-host-btn");
    EXPECT_FALSE(c->removingHosts().contains(QStringLiteral("h-2"))) << "unmarked while asking again";
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_TRUE(deletes[0].isEmpty()) << "the first attempt is not forced";

    c->answerRemoval(true);
    ASSERT_TRUE(page.waitUntil([&] { return c->view().othersMode == 0 && !c->removal()->busy(); }));
    ASSERT_EQ(deletes.size(), 2);
    EXPECT_EQ(deletes[1], "force=true");
    // The 409 leads to a question, not to an error toast.
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
    EXPECT_EQ(c->removal()->note(), u"已删除主机「书房电脑」");
}

TEST_F(LocalHostConsoleTest, RemovingThisComputerSwitchesHostingOffAndTheRecordRowGoes)
{
    // No bots are bound to "h-me", so the unforced DELETE is let through and one question is
    // enough.
    refuseUnforced = false;
    LocalHostConsoleController *c = openController();
    ASSERT_TRUE(c->view().showRemoveRow);
    QList<HostRemovalPrompt> asked;
    QObject::connect(c, &LocalHostConsoleController::removalConfirmationNeeded,
                     [&](const HostRemovalPrompt &p) { asked.push_back(p); });

    c->removeThisComputer();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].title, u"移除本机记录");
    // The record's bots decide, not the daemon's: the account lists none here.
    EXPECT_FALSE(asked[0].withBots);
    EXPECT_EQ(asked[0].subtitle, u"移除后将关闭本机遥控。");
    c->answerRemoval(true);

    ASSERT_TRUE(page.waitUntil([&] { return !c->removal()->busy() && !c->view().showRemoveRow; }));
    ASSERT_EQ(deletes.size(), 1);
    EXPECT_TRUE(deletes[0].isEmpty());
    // The scripted state started with enabled set, so a false here comes from the removal having
    // switched hosting off.
    EXPECT_FALSE(c->view().enabled) << "the switch reads off";
    EXPECT_FALSE(c->view().showDetails);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
    EXPECT_EQ(c->removal()->note(), u"已删除主机「我的电脑」");
}

TEST_F(LocalHostConsoleTest, ADeclinedQuestionSendsNothingAndOtherFailuresShowTheErrorToast)
{
    LocalHostConsoleController *c = openController();
    c->removeHost(QStringLiteral("h-2"));
    c->answerRemoval(false);
    // The condition never holds, so this just lets 100 ms pass in which a stray request would show
    // up.
    page.waitUntil([] { return false; }, 100);
    EXPECT_TRUE(deletes.isEmpty());

    // The second question declined: no forced DELETE.
    c->removeHost(QStringLiteral("h-2"));
    c->answerRemoval(true);
    // Once busy() has fallen the refusal has been handled, so the next answer meets the second
    // question.
    ASSERT_TRUE(page.waitUntil([&] { return deletes.size() == 1 && !c->removal()->busy(); }));
    c->answerRemoval(false);
    page.waitUntil([] { return false; }, 100);
    EXPECT_EQ(deletes.size(), 1);

    // Limited to DELETE on this one host, so other requests still work. A 500 is not a refusal for
    // bound bots and leads to a toast instead of a second question.
    page.service().serverError(500, FaultScope{"DELETE", "/local-hosts/h-2"});
    c->removeHost(QStringLiteral("h-2"));
    c->answerRemoval(true);
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty() && !c->removal()->busy(); }));
    EXPECT_EQ(page.errorToasts.size(), 1);
    EXPECT_FALSE(c->removingHosts().contains(QStringLiteral("h-2")));
    EXPECT_EQ(c->view().othersMode, 2) << "the host stays listed";
}

TEST_F(LocalHostConsoleTest, ThePageByAccessibleNames)
{
    ASSERT_TRUE(loadPage());
    auto *c = page.container().notifier(localHostConsoleProvider);
    // These watch the models through all later changes in the test and abort when a model breaks
    // the item model contract.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
    for (ListModelBase *m : {c->engines(), c->bots(), c->workspaces(), c->otherHosts()})
        testers.push_back(
            std::make_unique<QAbstractItemModelTester>(m, QAbstractItemModelTester::FailureReportingMode::Fatal));

    EXPECT_TRUE(named(QStringLiteral("本机引擎")));
    EXPECT_TRUE(named(QStringLiteral("当前电脑主机")));
    EXPECT_TRUE(named(QStringLiteral("本机引擎状态（1/2 就绪）")));
    EXPECT_TRUE(named(QStringLiteral("其他电脑主机（1）")));
    // The row and its switch share the row's title.
    ASSERT_TRUE(named(QStringLiteral("开启本机遥控主机")));
    QQuickItem *toggle = page.findOnScreen(QStringLiteral("desktop-local-host-switch"));
    ASSERT_TRUE(toggle);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(toggle)->text(QAccessible::Name), u"开启本机遥控主机");
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_TRUE(named(QStringLiteral("已在线 · 运行中 1 只 Bot"))) << "the status line is read out";
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("desktop-local-host-toggle"))
                    ->property("subtitle")
                    .toString()
                    .startsWith(u"已在线 · 运行中 1 只 Bot"));

    // Only the workspace added by hand has a close button.
    int closeButtons = 0;
    // The path is part of the button's key, so counting over both paths shows that the scanned one
    // has none.
    for (const char *path : {"/work/orvane", "/home/me/notes"})
        closeButtons += page.findOnScreen(QStringLiteral("desktop-ws-remove-") + QLatin1String(path)) ? 1 : 0;
    EXPECT_EQ(closeButtons, 1);
    EXPECT_TRUE(page.findOnScreen(QStringLiteral("desktop-ws-remove-/home/me/notes")));

    // The bot rows' buttons say what they do: a paused bot offers 恢复运行,
    // a running one 暂停; the commands reach the daemon's input.
    ASSERT_TRUE(named(QStringLiteral("恢复运行")));
    QQuickItem *pause = named(QStringLiteral("暂停"));
    ASSERT_TRUE(pause);
    page.scrollIntoView(pause);
    page.click(pause);
    QQuickItem *restart = page.findOnScreen(QStringLiteral("host-bot-restart-bot-2"));
    ASSERT_TRUE(restart);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(restart)->text(QAccessible::Name), u"重启引擎");
    page.click(restart);
    // The tap sees each command as a line of JSON. The checks look for parts of it, so they do not
    // depend on the order of its members.
    ASSERT_TRUE(page.waitUntil([&] { return commands.size() == 2; }));
    EXPECT_TRUE(commands[0].contains("\"pause_bot\"") && commands[0].contains("bot-1")) << commands[0].constData();
    EXPECT_TRUE(commands[1].contains("\"restart_bot\"") && commands[1].contains("bot-2")) << commands[1].constData();

    // The log opens anchored at the bottom: the newest line shows.
    QQuickItem *logRow = named(QStringLiteral("查看最近 40 条本机日志"));
    ASSERT_TRUE(logRow);
    page.scrollIntoView(logRow);
    page.click(logRow);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("local-host-log-scroll")));
    QQuickItem *log = page.findOnScreen(QStringLiteral("local-host-log-scroll"));
    // Before layout the height is 0 and the positions below would mean nothing.
    ASSERT_TRUE(page.waitUntil([&] { return log->height() > 0; }));
    EXPECT_LE(page.findOnScreen(QStringLiteral("local-host-log-box"))->height(), 220);
    const double contentHeight = log->property("contentHeight").toDouble();
    EXPECT_GT(contentHeight, log->height());
    // At the bottom, contentY is the content height less the visible height: 800 of content in a
    // view of 220 gives 580.
    EXPECT_DOUBLE_EQ(log->property("contentY").toDouble(), contentHeight - log->height());
    // A new line keeps it at the bottom.
    DesktopLocalHostRuntimeState more = runningState();
    more.logs.push_back({QStringLiteral("[host-daemon] 最新一行")});
    // The cast holds because SetUp overrode this provider with ScriptedLocalHost.
    static_cast<ScriptedLocalHost *>(page.container().notifier(desktopLocalHostProvider))->show(more);
    // The local contentHeight still holds the old value, so growth means that the new line has
    // been laid out.
    ASSERT_TRUE(page.waitUntil([&] { return log->property("contentHeight").toDouble() > contentHeight; }));
    EXPECT_DOUBLE_EQ(log->property("contentY").toDouble(), log->property("contentHeight").toDouble() - log->height());

    // Offline: the switch and the removal are disabled, whatever the daemon says.
    OfflineState::markOffline();
    ASSERT_TRUE(page.waitUntil([&] { return !toggle->isEnabled(); }));
    EXPECT_EQ(page.findOnScreen(QStringLiteral("desktop-local-host-toggle"))->property("subtitle").toString(),
              u"本机已离线 · 未连接");
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("desktop-local-host-toggle"))->property("tappable").toBool());
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("delete-current-host-row"))->isEnabled());
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("delete-remote-host-h-2"))->isEnabled());
    // Needed for the rest of the test, since the delete button stays disabled offline.
    OfflineState::markOnline();
    ASSERT_TRUE(page.waitUntil([&] { return toggle->isEnabled(); }));

    // The removal of the other computer asks first, by its button's name.
    QQuickItem *remove = named(QStringLiteral("删除主机记录"));
    ASSERT_TRUE(remove);
    page.scrollIntoView(remove);
    page.click(remove);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("confirm-delete-remote-host-btn")));
    page.click(page.findOnScreen(QStringLiteral("confirm-delete-remote-host-btn")));
    // The first DELETE is refused because refuseUnforced is still set, which brings up the second
    // dialog.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("confirm-force-delete-host-btn")));
    page.click(page.findOnScreen(QStringLiteral("confirm-force-delete-host-btn")));
    ASSERT_TRUE(page.waitUntil([&] { return deletes.size() == 2 && !page.findOnScreen("remote-host-h-2"); }));
    EXPECT_EQ(deletes[1], "force=true");
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(LocalHostConsoleTest, NineBoundBotsListSixAndTheRemainderInTheDialog)
{
    boost::json::array bound;
    for (int i = 1; i <= 9; ++i)
        bound.push_back({{"id", "b" + std::to_string(i)},
                         {"name", "助手" + std::to_string(i)},
                         {"orvaneId", "o-1"},
                         {"orvaneName", "晨星岚驿"}});
    (*fakeLocalHosts(page.service()).host(QStringLiteral("h-2")))["boundBots"] = bound;
    // The record itself now lists the bots, so the question is the forced one from the start and
    // no refusal is needed.
    refuseUnforced = false;
    ASSERT_TRUE(loadPage());
    QQuickItem *remove = page.findOnScreen(QStringLiteral("delete-remote-host-h-2"));
    ASSERT_TRUE(remove);
    page.scrollIntoView(remove);
    page.click(remove);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("confirm-force-delete-host-btn")));
    int lines = 0;
    // The line keys are numbered from 0 without gaps, so the first missing one gives the count.
    while (page.findOnScreen(QStringLiteral("host-removal-bot-line-%1").arg(lines)))
        ++lines;
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(page.findOnScreen(QStringLiteral("host-removal-bot-line-0"))->property("text").toString(),
              u"晨星岚驿 · 助手1");
    EXPECT_EQ(page.findOnScreen(QStringLiteral("host-removal-remainder"))->property("text").toString(),
              u"以及其余 3 只本地 Bot");
    page.click(page.findOnScreen(QStringLiteral("confirm-force-delete-host-btn")));
    ASSERT_TRUE(page.waitUntil([&] { return deletes.size() == 1; }));
    EXPECT_EQ(deletes[0], "force=true") << "bound bots: forced at once";
}

} // namespace
} // namespace orvane::test
