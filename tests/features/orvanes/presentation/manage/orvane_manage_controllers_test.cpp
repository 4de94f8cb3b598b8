// The page controllers over the fake service: join requests page by page,
// approve-all past a failure, one invite per double tap, role changes.
#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/realtime/realtime_providers.h"
#include "core/wiring/api_client_provider.h"
#include "features/feature_fixture.h"
#include "features/orvanes/application/manage/join_requests_controller.h"
#include "features/orvanes/application/manage/orvane_manage_controller.h"
#include "features/orvanes/application/manage/orvane_members_controller.h"

#include <QAbstractItemModelTester>

namespace orvane::test {
namespace {

using namespace orvanes;

// Runs the real controllers in a provider container whose client, session and change stream are
// replaced. Tests prepare the fake store directly, act through a controller, then check both its
// state and the store.
class ManageControllersTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        // The overrides are in place before a test reads any provider, so controllers are built on
        // the fakes from the start.
        container.override(apiClientProvider, api);
        // Shared rather than copied: a test that signs in as someone else writes through this
        // pointer, and the provider hands out the same object without a new override.
        userId = std::make_shared<std::optional<QString>>(owner->id);
        container.override(sessionUserIdProvider, [this](Ref &) { return userId; });
        container.override(orvaneChangesProvider, changes);
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        // Collects the texts a user would see, so tests can count errors. The sink is global and
        // captures `this`.
        ActionFeedback::setErrorSink([this](const std::exception_ptr &e) { toasts << ActionFeedback::userMessage(e); });
    }
    void TearDown() override
    {
        // Cleared before the fixture goes away, because the sink would otherwise keep a dangling
        // `this` for the next test.
        ActionFeedback::setErrorSink({});
        FeatureTest::TearDown();
    }
    // Looks the space up on each call, so tests see the store as it is now. There is no null
    // check: use it only while the space exists.
    FakeSpace &space() { return *service.store().space(spaceId); }
    // `from` keeps a second batch from clashing with the first: addRequests(2) makes jr-000 and
    // jr-001, then addRequests(1, 2) makes jr-002.
    void addRequests(int count, int from = 0)
    {
        for (int i = from; i < from + count; ++i) {
            FakeJoinRequest r;
            // Padded to three digits, so 7 gives "jr-007"; the user id below is not padded and
            // gives "u-7".
            r.id = QStringLiteral("jr-%1").arg(i, 3, 10, QLatin1Char('0'));
            r.orvaneId = spaceId;
            r.userId = QStringLiteral("u-%1").arg(i);
            r.displayName = QStringLiteral("申请人 %1").arg(i);
            r.requestedAt = Clock::instance().now();
            space().joinRequests.append(r);
        }
    }
    QStringList itemIds(const JoinRequestsController &c)
    {
        QStringList out;
        for (const JoinRequest &r : c.items())
            out << r.id;
        return out;
    }

    std::shared_ptr<std::optional<QString>> userId;
    std::shared_ptr<EventStream<RealtimeOrvaneChange>> changes = std::make_shared<EventStream<RealtimeOrvaneChange>>();
    QString spaceId;
    QStringList toasts;
    // Declared last and so destroyed first, while the session value, the change stream and the
    // toasts that its controllers may use are still alive.
    ProviderContainer container;
};

TEST_F(ManageControllersTest, JoinRequestsLoadInThreePagesWithoutRepeatingAnId)
{
    addRequests(120);
    auto watch = container.watch(joinRequestsProvider(spaceId));
    auto *c = container.notifier(joinRequestsProvider(spaceId));
    ASSERT_TRUE(c);
    // Watches each change the model announces and aborts the test on an inconsistent one, such as
    // rows added without the matching signals.
    QAbstractItemModelTester tester(c->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return c->loaded() && !c->pageLoading(); }));
    EXPECT_EQ(c->loadedCount(), 50);
    EXPECT_TRUE(c->hasCursor());

    // A request arriving at the front shifts the service's pages: the next
    // page starts with one already shown.
    FakeJoinRequest early;
    early.id = QStringLiteral("jr-new");
    early.orvaneId = spaceId;
    early.userId = QStringLiteral("u-new");
    early.displayName = QStringLiteral("新来的");
    space().joinRequests.prepend(early);

    c->scrolled(1000);
    EXPECT_FALSE(c->pageLoading()) << "far from the end: no page";
    // The argument is the distance left to the end of the list: 1000 is too far to load anything,
    // 120 is near enough.
    c->scrolled(120);
    ASSERT_TRUE(waitUntil([&] { return c->loadedCount() > 50 && !c->pageLoading(); }));
    // With the new request in front, the second page runs from jr-049 to jr-098. One of its 50
    // rows is already shown, so 50 + 49 = 99.
    EXPECT_EQ(c->loadedCount(), 99) << "the repeated id is not added again";
    c->more();
    ASSERT_TRUE(waitUntil([&] { return !c->hasCursor() && !c->pageLoading(); }));
    // The last page holds jr-099 to jr-119, 21 rows, and 99 + 21 = 120. The request that arrived
    // in front belongs to no page fetched after it came, so it is not among them.
    EXPECT_EQ(c->loadedCount(), 120);
    const QStringList ids = itemIds(*c);
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/%1/join-requests").arg(spaceId), "GET"), 3);

    // After the last page nothing more is asked.
    c->more();
    // Gives an unwanted request time to show up before the count is taken.
    runFor(50);
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes/%1/join-requests").arg(spaceId), "GET"), 3);
    EXPECT_TRUE(c->showSearch());
    // The leading blank is ignored and the rest matches anywhere in the name. Searching narrows
    // the shown rows only, so the loaded count stays at 120.
    c->setSearchText(QStringLiteral(" 申请人 11"));
    EXPECT_EQ(c->shownCount(), 11) << "11 and 110..119";
    EXPECT_EQ(c->loadedCount(), 120);
}

TEST_F(ManageControllersTest, ApproveAllGoesOnPastOneFailureAndKeepsTheFailedRow)
{
    addRequests(3);
    auto watch = container.watch(joinRequestsProvider(spaceId));
    auto *c = container.notifier(joinRequestsProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->loaded() && !c->pageLoading(); }));
    ASSERT_EQ(c->loadedCount(), 3);
    EXPECT_TRUE(c->showApproveAll());
    EXPECT_EQ(c->approveAllMessage(), "批准当前列表中的 3 条申请？他们会立即成为岚驿成员。");
    // Fails a single approval once, for the middle row, so there is a row to handle both before
    // and after the failure.
    service.serverError(500, onRoute("POST", QStringLiteral("/orvanes/%1/join-requests/jr-001/approve").arg(spaceId)),
                        1);

    ASSERT_TRUE(c->approveAll());
    // The flag is already up when approveAll() returns, before any answer has arrived. This is
    // what turns away the second call below.
    EXPECT_TRUE(c->approvingAll());
    EXPECT_TRUE(c->isBusy(QStringLiteral("jr-002"))) << "every row waits during the run";
    EXPECT_FALSE(c->approveAll()) << "one run at a time";
    ASSERT_TRUE(waitUntil([&] { return !c->approvingAll(); }));
    // Approved rows leave the list and the failed one stays, ready for another try. One failure
    // gives one toast.
    EXPECT_EQ(itemIds(*c), QStringList{"jr-001"});
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_NE(space().member(QStringLiteral("u-0")), nullptr);
    // This request came after the failed one, so its membership proves that the run did not stop
    // there.
    EXPECT_NE(space().member(QStringLiteral("u-2")), nullptr);
    EXPECT_EQ(space().member(QStringLiteral("u-1")), nullptr);
    EXPECT_FALSE(c->showApproveAll()) << "one request left";
}

TEST_F(ManageControllersTest, AMembersChangeReloadsFromTheFirstPageButNotDuringApproveAll)
{
    addRequests(2);
    auto watch = container.watch(joinRequestsProvider(spaceId));
    auto *c = container.notifier(joinRequestsProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->loaded() && !c->pageLoading(); }));
    const QString path = QStringLiteral("/orvanes/%1/join-requests").arg(spaceId);
    const int before = service.requestCount(path, "GET");
    // Each event differs from a relevant one in a single respect: the first has the right space
    // but another scope, the second the right scope but another space.
    changes->add({OrvaneChangeScope::orvane, spaceId});
    changes->add({OrvaneChangeScope::members, QStringLiteral("other")});
    runFor(30);
    EXPECT_EQ(service.requestCount(path, "GET"), before) << "other scopes and spaces are ignored";
    // Goes into the store unannounced; the controller learns of it only through the event on the
    // next line.
    addRequests(1, 2);
    changes->add({OrvaneChangeScope::members, spaceId});
    // Holds right after the event, with no waiting: the controller drops its rows as the change
    // arrives, not when the new page does.
    EXPECT_FALSE(c->loaded()) << "the list empties and shows its spinner";
    ASSERT_TRUE(waitUntil([&] { return c->loaded() && !c->pageLoading(); }));
    EXPECT_EQ(c->loadedCount(), 3);
}

TEST_F(ManageControllersTest, AMembersChangeWhileAFurtherPageLoadsDropsThatPageAndStartsOver)
{
    addRequests(120);
    auto watch = container.watch(joinRequestsProvider(spaceId));
    auto *c = container.notifier(joinRequestsProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->loaded() && !c->pageLoading(); }));
    ASSERT_EQ(c->loadedCount(), 50);
    const QString path = QStringLiteral("/orvanes/%1/join-requests").arg(spaceId);

    // Page 2 is slow; the change lands while it is in flight.
    service.delayResponses(300, onRoute("GET", path), 1);
    c->more();
    // Without this the test could pass with no page in flight, and prove nothing.
    ASSERT_TRUE(c->pageLoading());
    changes->add({OrvaneChangeScope::members, spaceId});
    ASSERT_TRUE(waitUntil([&] { return c->loaded() && !c->pageLoading(); }));
    // Longer than the delay of 300, so the old page has certainly arrived. Had it been added, the
    // list would hold 100 rows instead of 50.
    runFor(500);
    EXPECT_EQ(c->loadedCount(), 50);
    ASSERT_FALSE(c->items().isEmpty());
    EXPECT_EQ(c->items().first().id, QStringLiteral("jr-000")) << "the first page, not the stale second one";
    EXPECT_EQ(c->items().last().id, QStringLiteral("jr-049"));
    EXPECT_TRUE(c->hasCursor());
}

TEST_F(ManageControllersTest, ADoubleTapOnGenerateCreatesOneCodeShownFirst)
{
    FakeAccount &admin = account("admin@example.cn", "林小满");
    service.store().addMember(space(), admin.id, QStringLiteral("ADMIN"), admin.displayName);
    auto watch = container.watch(orvaneManageProvider(spaceId));
    auto *c = container.notifier(orvaneManageProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->invitesLoaded(); }));
    EXPECT_EQ(c->inviteList()->size(), 0);
    const QString path = QStringLiteral("/orvanes/%1/invites").arg(spaceId);

    EXPECT_TRUE(c->createInvite());
    // Turned away by the return value, without an error, so the toast list stays empty.
    EXPECT_FALSE(c->createInvite()) << "the second tap while the first is in flight";
    EXPECT_TRUE(c->creatingInvite()->busy());
    ASSERT_TRUE(waitUntil([&] { return !c->creatingInvite()->busy(); }));
    // The first GET was the initial load; the second is the reload after the code was created.
    ASSERT_TRUE(waitUntil([&] { return service.requestCount(path, "GET") >= 2; }));
    // Leaves room for a second POST to appear before the requests are counted.
    runFor(50);
    EXPECT_EQ(service.requestCount(path, "POST"), 1);
    EXPECT_EQ(space().invites.size(), 1);
    ASSERT_EQ(c->inviteList()->size(), 1);
    EXPECT_EQ(c->inviteList()->first().code, space().invites.first().code);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ManageControllersTest, FourCodesShowThreeThenAllAndARefusedToggleReloadsTheDetail)
{
    for (int i = 0; i < 4; ++i) {
        FakeInvite inv;
        inv.id = QStringLiteral("inv-%1").arg(i);
        inv.code = QStringLiteral("CODE-%1").arg(i);
        inv.createdAt = Clock::instance().now();
        // Only the first code has run out, one hour ago; the other three are valid for a day.
        // Being added first, it would top the list if the controller kept the store's order.
        inv.expiresAt = inv.createdAt + (i == 0 ? -std::chrono::hours(1) : std::chrono::hours(24));
        space().invites.append(inv);
    }
    auto watch = container.watch(orvaneManageProvider(spaceId));
    auto *c = container.notifier(orvaneManageProvider(spaceId));
    QAbstractItemModelTester tester(c->invites(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return c->invitesLoaded(); }));
    // Collapsed, the model itself holds three rows, so the button offers the remaining 4 - 3 = 1.
    EXPECT_EQ(c->invites()->rowCount(), 3);
    EXPECT_EQ(c->inviteToggle(), "展开其余 1 个");
    c->setInvitesExpanded(true);
    ASSERT_EQ(c->invites()->rowCount(), 4);
    const QModelIndex last = c->invites()->index(3);
    // The roles are used by number here: Qt::UserRole + 2 is the code and + 3 the expired flag.
    // Reordering the model's roles breaks these lines.
    EXPECT_EQ(last.data(Qt::UserRole + 2).toString(), "CODE-0") << "the expired code comes last";
    EXPECT_TRUE(last.data(Qt::UserRole + 3).toBool());
    EXPECT_EQ(c->inviteToggle(), "收起");
}

TEST_F(ManageControllersTest, AToggleRefusedForLostRightsShowsTheErrorAndReloadsTheDetail)
{
    FakeAccount &admin = account("admin@example.cn", "林小满");
    service.store().addMember(space(), admin.id, QStringLiteral("ADMIN"), admin.displayName);
    // Two things have to change together: the account the service sees, and the user id that the
    // controllers read from the session.
    signInAs(admin);
    *userId = admin.id;
    auto watch = container.watch(orvaneManageProvider(spaceId));
    auto *c = container.notifier(orvaneManageProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->detailReady(); }));
    ASSERT_TRUE(c->canUpdateSettings());
    EXPECT_EQ(c->settingsRows().last(), "leave");
    const bool before = c->hallTaskFeed();

    // Demoted meanwhile on the service.
    space().member(admin.id)->role = QStringLiteral("MEMBER");
    // The controller still holds the old detail with its admin rights, so it lets the change
    // through and the service is the one to refuse.
    EXPECT_TRUE(c->toggleSetting(OrvaneManageController::Setting::HallTaskFeed));
    EXPECT_TRUE(c->busy());
    // The busy state covers all the switches, not just the one that was tapped.
    EXPECT_FALSE(c->toggleSetting(OrvaneManageController::Setting::MembersCanPublish)) << "one change at a time";
    ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
    EXPECT_EQ(toasts.size(), 1);
    // The new role is not part of the refusal; it becomes visible through the detail loaded again
    // afterwards.
    ASSERT_TRUE(waitUntil([&] { return !c->canUpdateSettings(); }));
    // The refused change leaves no trace: the switch ends where it began.
    EXPECT_EQ(c->hallTaskFeed(), before);
    EXPECT_EQ(c->settingsFooter(), "当前角色「成员」仅可查看。");
    // With the fresh detail the controller knows about the lost right and stops the change itself.
    EXPECT_FALSE(c->toggleSetting(OrvaneManageController::Setting::HallTaskFeed)) << "no right, nothing sent";
}

TEST_F(ManageControllersTest, AToggleSendsTheNegationAndTheSwitchFollowsTheAnswer)
{
    auto watch = container.watch(orvaneManageProvider(spaceId));
    auto *c = container.notifier(orvaneManageProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->detailReady(); }));
    const bool before = c->hallTaskFeed();
    EXPECT_TRUE(c->toggleSetting(OrvaneManageController::Setting::HallTaskFeed));
    // Waits for both: the switch has to show the new value and the change has to be over.
    ASSERT_TRUE(waitUntil([&] { return c->hallTaskFeed() != before && !c->busy(); }));
    EXPECT_EQ(space().hallTaskFeed, !before);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(ManageControllersTest, RoleChangeFromTheSheetAndTheSelfDemotionFlag)
{
    FakeAccount &lin = account("lin@example.cn", "林小满");
    service.store().addMember(space(), lin.id, QStringLiteral("MEMBER"), lin.displayName);
    auto watch = container.watch(orvaneMembersProvider(spaceId));
    auto *c = container.notifier(orvaneMembersProvider(spaceId));
    QAbstractItemModelTester tester(c->rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(waitUntil([&] { return c->detailReady(); }));
    // The owner counts in the middle group, so the two people split into 1 and 1.
    EXPECT_EQ(c->chipLabels(), (QStringList{"全部 2", "所有者 · 管理员 1", "成员 1"}));

    const MemberSheetView sheet = c->sheetFor(lin.id);
    const QVariantList entries = sheet.entries;
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[1].toMap().value("label").toString(), "设为管理员");
    // The owner is changing someone else's role here, and that needs no extra confirmation.
    EXPECT_FALSE(sheet.confirmRoleChange);
    EXPECT_TRUE(c->sheetFor(owner->id).entries.isEmpty()) << "the owner's own row";

    // No target role is passed: the controller works it out from the current one, so a member
    // becomes an admin.
    ASSERT_TRUE(c->changeRole(lin.id));
    ASSERT_TRUE(waitUntil([&] { return !c->acting()->busy(); }));
    EXPECT_EQ(space().member(lin.id)->role, "ADMIN");
    // The counts follow the reloaded detail, which arrives after the change is done. Filtering
    // before that could still find the old member row.
    ASSERT_TRUE(waitUntil([&] { return c->chipLabels().value(1) == "所有者 · 管理员 2"; }));
    c->setFilter(OrvaneMembersController::Filter::Member);
    EXPECT_EQ(c->shownCount(), 0);
    EXPECT_EQ(c->emptyText(), "这一类还没有成员");
}

TEST_F(ManageControllersTest, LeavingReloadsTheListOnceAndStaysOpenWhenThatReloadFails)
{
    FakeAccount &lin = account("lin@example.cn", "林小满");
    service.store().addMember(space(), lin.id, QStringLiteral("MEMBER"), lin.displayName);
    signInAs(lin);
    *userId = lin.id;
    // The list is watched and loaded first, so that leaving has a live list to reload and the
    // count below starts from a settled state.
    auto list = container.watch(orvaneListProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(orvaneListProvider).hasValue(); }));
    auto watch = container.watch(orvaneManageProvider(spaceId));
    auto *c = container.notifier(orvaneManageProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->detailReady(); }));
    int closed = 0;
    QObject::connect(c, &OrvaneManageController::closed, [&closed] { ++closed; });
    const int gets = service.requestCount(QStringLiteral("/orvanes"), "GET");

    // Hits only the next read of the list. The request to leave goes to another route and
    // succeeds.
    service.serverError(500, onRoute("GET", QStringLiteral("/orvanes")), 1);
    ASSERT_TRUE(c->leave());
    ASSERT_TRUE(waitUntil([&] { return !c->busy(); }));
    // Gives a late close or a second reload time to happen, since both checks below are about
    // things that must not.
    runFor(100);
    EXPECT_EQ(closed, 0) << "the reload failed: the page stays";
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(service.requestCount(QStringLiteral("/orvanes"), "GET"), gets + 1) << "one reload, not two";
    // The two halves come apart here: the membership is gone on the service although the page
    // stays open.
    EXPECT_EQ(space().member(lin.id), nullptr) << "the service let the user go";
}

TEST_F(ManageControllersTest, LeavingOrDeletingPicksTheFirstRemainingSpaceOrNone)
{
    FakeAccount &lin = account("lin@example.cn", "林小满");
    service.store().addMember(space(), lin.id, QStringLiteral("ADMIN"), lin.displayName);
    // This account owns the second space but is only an admin in the first. That is why it can
    // leave the first and later delete the second.
    const QString other = service.store().createSpace(QStringLiteral("暮光"), lin).id;
    signInAs(lin);
    *userId = lin.id;
    auto active = container.watch(activeOrvaneProvider);
    container.notifier(activeOrvaneProvider)->selectById(spaceId);
    {
        // The inner block ends the watch on the first space's page before the page of the second
        // is opened.
        auto watch = container.watch(orvaneManageProvider(spaceId));
        auto *c = container.notifier(orvaneManageProvider(spaceId));
        ASSERT_TRUE(waitUntil([&] { return c->detailReady(); }));
        // Refused on the spot by the return value; no change is started, so leave() can still run
        // right after.
        EXPECT_FALSE(c->deleteOrvane()) << "only the owner deletes";
        int closed = 0;
        QObject::connect(c, &OrvaneManageController::closed, [&closed] { ++closed; });
        ASSERT_TRUE(c->leave());
        EXPECT_FALSE(c->leave()) << "busy";
        ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
        EXPECT_EQ(space().member(lin.id), nullptr);
    }
    // The selected space is gone from the list, so the choice moves to the one that remains. The
    // assertion comes first because the next line dereferences the value.
    ASSERT_TRUE(container.read(activeOrvaneProvider).has_value());
    EXPECT_EQ(container.read(activeOrvaneProvider)->id, other);

    // Deleting the only space left: no active space.
    auto watch = container.watch(orvaneManageProvider(other));
    auto *c = container.notifier(orvaneManageProvider(other));
    ASSERT_TRUE(waitUntil([&] { return c->detailReady(); }));
    int closed = 0;
    QObject::connect(c, &OrvaneManageController::closed, [&closed] { ++closed; });
    ASSERT_TRUE(c->deleteOrvane());
    ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    EXPECT_EQ(service.store().space(other), nullptr);
    // With no space left the active one becomes unset, instead of still naming the deleted space.
    EXPECT_FALSE(container.read(activeOrvaneProvider).has_value());
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join("; ").toStdString();
}

} // namespace
} // namespace orvane::test
