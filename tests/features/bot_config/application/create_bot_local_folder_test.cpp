// "选择其他文件夹" on the new-bot page: the folder dialog of this computer
// (the tray's first, then the file picker), the folder handed to the host
// daemon, and the bot created in it, against the fake service.
#include "bot_config_fixture.h"

#include "core/actions/action_state.h"
#include "core/media/fake_picker_fixture.h"
#include "core/media/native/native_media_channel.h"
#include "features/bot_config/application/create_bot_page_controller.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "support/fake_service/fake_bot_create.h"

namespace orvane::test {
namespace {

using botconfig::CreateOrvaneBotPageController;
using Controller = CreateOrvaneBotPageController;

// The host daemon's command input. With `reportsToService` it does what the
// daemon does with "add_workspace": the host lists the folder from then on.
class RecordingDaemon final : public localhosts::LocalHostDaemonCommands {
public:
    explicit RecordingDaemon(FakeService &service) : m_service(service) {}
    QList<QPair<QString, QVariantMap>> sent;
    bool reportsToService = false;

    void send(const QString &type, const QVariantMap &fields) override
    {
        sent.append({type, fields});
        if (!reportsToService || type != QLatin1String("add_workspace"))
            return;
        const QString path = fields.value(QStringLiteral("path")).toString();
        fakeBotCreate(m_service).hosts().first()["workspaces"].as_array().push_back(boost::json::object{
            {"alias", path.section(QLatin1Char('/'), -1).toStdString()}, {"path", path.toStdString()}});
    }

private:
    FakeService &m_service;
};

// The desktop tray's folder dialog on orvane/desktop_tray.
class FakeTray {
public:
    QVariant answer;
    QList<QPair<QString, QVariantMap>> calls;
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        calls.append({method, args});
        QVariant value = answer;
        co_return value;
    }
};

class DesktopLocalHostTest : public BotConfigTest {
protected:
    void SetUp() override
    {
        BotConfigTest::SetUp();
        ActionFeedback::setErrorSink(
            [this](const std::exception_ptr &e) { errorToasts.append(ActionFeedback::userMessage(e)); });
        registerNativeMediaChannel(channels.registry, {.picker = std::shared_ptr<FilePicker>(picker), .openUrl = {}});
        container.override(localhosts::localHostDaemonCommandsProvider, daemon);
        fakeBotCreate(service).addHost(QStringLiteral("h1"), QStringLiteral("书房 Mac"));
    }
    void TearDown() override
    {
        ActionFeedback::setErrorSink({});
        BotConfigTest::TearDown();
    }
    Controller *bridgePage()
    {
        Controller *c = open(botconfig::createOrvaneBotPageProvider, space);
        c->selectMode(Controller::Mode::localBridge);
        EXPECT_TRUE(waitUntil([&] { return c->view().bridgeReady; }, 5000));
        c->setText(Controller::TextField::name, QStringLiteral("工作区助手"));
        c->toggleToolCategory(QStringLiteral("chat"));
        return c;
    }
    void pick(Controller *c)
    {
        c->bridge()->pickFolder();
        ASSERT_TRUE(waitUntil([&] { return !c->bridge()->pickingFolder()->busy(); }, 5000));
    }
    boost::json::object createdBody() { return lastBody(QStringLiteral("/orvanes/{orvaneId}/bots"), "POST"); }

    std::shared_ptr<FakePicker> picker = std::make_shared<FakePicker>();
    std::shared_ptr<RecordingDaemon> daemon = std::make_shared<RecordingDaemon>(service);
    QStringList errorToasts;
};

TEST_F(DesktopLocalHostTest, APickedFolderGoesToTheDaemonAndBecomesTheListedWorkspace)
{
    daemon->reportsToService = true;
    Controller *c = bridgePage();

    picker->folder.reset(); // cancelled: nothing changes, nothing is sent or shown
    pick(c);
    EXPECT_EQ(picker->folderTitles, QStringList{QStringLiteral("选择本地工作区目录")});
    EXPECT_TRUE(daemon->sent.isEmpty());
    EXPECT_EQ(c->form().selectedWorkspacePath, std::nullopt);
    EXPECT_TRUE(errorToasts.isEmpty());

    c->bridge()->useTypedWorkspace();
    picker->folder = QStringLiteral(" /Users/me/Projects/新项目 ");
    pick(c);
    const QString path = QStringLiteral("/Users/me/Projects/新项目");
    ASSERT_EQ(daemon->sent.size(), 1);
    EXPECT_EQ(daemon->sent.first().first, QStringLiteral("add_workspace"));
    EXPECT_EQ(daemon->sent.first().second, (QVariantMap{{QStringLiteral("path"), path}}));
    EXPECT_FALSE(c->form().useCustomWorkspace);
    EXPECT_EQ(c->form().selectedWorkspacePath, path);
    EXPECT_EQ(c->form().selectedWorkspaceAlias, QStringLiteral("新项目"));
    // The reloaded host lists the folder, chosen.
    ASSERT_TRUE(waitUntil([&] { return c->view().workspaces.size() == 2; }, 5000));
    EXPECT_EQ(c->view().workspaces.last().key, path);
    EXPECT_TRUE(c->view().workspaces.last().selected);
    EXPECT_FALSE(c->view().workspaces.first().selected);
    EXPECT_EQ(c->view().selectionSummary, QStringLiteral("书房 Mac · Codex · 新项目"));

    runUntil(c->submitTask());
    EXPECT_EQ(createdBody().at("localWorkspacePath"), "/Users/me/Projects/新项目");
    EXPECT_EQ(createdBody().at("localWorkspaceAlias"), "新项目");
    EXPECT_TRUE(errorToasts.isEmpty()) << errorToasts.join('|').toStdString();
}

// The tray's own dialog comes first; a blank or failed answer of it opens
// the file picker, and a file URL it answers with is a local path.
TEST_F(DesktopLocalHostTest, TheTrayDialogComesFirstAndABlankAnswerFallsBackToThePicker)
{
    auto tray = std::make_shared<FakeTray>();
    tray->answer = QStringLiteral("  ");
    channels.registry.setMethodHandler(
        localhosts::DesktopLocalHostController::trayChannelName(),
        [tray](QString method, QVariantMap args) { return tray->handle(std::move(method), std::move(args)); });
    const auto desktop = container.read(localhosts::desktopLocalHostProvider);
    picker->folder = QStringLiteral("/home/me/from-picker");
    EXPECT_EQ(runUntil(desktop->pickAndAddWorkspace()), std::optional<QString>(QStringLiteral("/home/me/from-picker")));
    ASSERT_EQ(tray->calls.size(), 1);
    EXPECT_EQ(tray->calls.first().first, QStringLiteral("pickDirectory"));
    EXPECT_EQ(tray->calls.first().second.value(QStringLiteral("title")), QStringLiteral("选择本地工作区目录"));
    EXPECT_EQ(picker->folderTitles.size(), 1);

    tray->answer = QStringLiteral("file:///home/me/%E5%B7%A5%E4%BD%9C");
    EXPECT_EQ(runUntil(desktop->pickAndAddWorkspace()), std::optional<QString>(QStringLiteral("/home/me/工作")));
    EXPECT_EQ(picker->folderTitles.size(), 1) << "the tray chose: no second dialog";
    ASSERT_EQ(daemon->sent.size(), 2);
    EXPECT_EQ(daemon->sent.last().second.value(QStringLiteral("path")), QStringLiteral("/home/me/工作"));
}

// Without a running daemon the host does not list the picked folder; the
// bot is still created in it, and the service's refusal of it lands on the
// workspace section. Without a folder dialog the user is told in the error tone.
TEST_F(DesktopLocalHostTest, AFolderTheHostDoesNotListYetIsCreatedAndADeviceWithoutDialogsSaysSo)
{
    Controller *c = bridgePage();
    picker->folder = QStringLiteral("/Users/me/未登记");
    pick(c);
    EXPECT_EQ(daemon->sent.size(), 1);
    EXPECT_EQ(c->form().selectedWorkspacePath, QStringLiteral("/Users/me/未登记"));
    runUntil(c->submitTask());
    EXPECT_EQ(createdBody().at("localWorkspacePath"), "/Users/me/未登记");
    EXPECT_EQ(createdBody().at("localWorkspaceAlias"), "未登记");

    // The service checks the folder when the bot is created; its refusal
    // lands on the workspace section.
    c->tokenDialogClosed();
    c->setText(Controller::TextField::name, QStringLiteral("第二个"));
    c->bridge()->choosePickedFolder(QStringLiteral("C:\\work\\共享"));
    runUntil(c->submitTask());
    EXPECT_EQ(c->view().workspaceError, QStringLiteral("工作区不可用"));
    ASSERT_FALSE(errorToasts.isEmpty());
    EXPECT_EQ(errorToasts.last(), c->view().error);

    picker->isAvailable = false;
    errorToasts.clear();
    pick(c);
    EXPECT_EQ(errorToasts, QStringList{QStringLiteral("当前设备不支持选取文件夹")});
    EXPECT_EQ(c->form().selectedWorkspacePath, QStringLiteral("C:\\work\\共享"));
}

} // namespace
} // namespace orvane::test
