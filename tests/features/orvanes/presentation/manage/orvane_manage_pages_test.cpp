// The pages as a person uses them, against the fake service's demo space.
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/hub/personal_hub_controller.h"
#include "features/orvanes/application/manage/orvane_manage_controller.h"
#include "features/orvanes/application/manage/orvane_members_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QPointer>
#include <QQuickItem>
#include <algorithm>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvanes;

// Delegates of a Repeater are items below the page, not its QObject children.
QQuickItem *findItem(QQuickItem *item, const char *name)
{
    // A null start gives a null result, so a lookup can be passed in unchecked. The search is
    // depth-first and begins with the item itself. Where several delegates share a name, the first
    // in child order wins, hidden ones included.
    if (!item)
        return nullptr;
    if (item->objectName() == QLatin1String(name))
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

// Fixture shared by the page tests. Each test gets its own harness, signed in to the demo account,
// and edits the fake service's space through space() before or after it loads a page.
class ManagePagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The providers go into the registry before the sign-in and before a page is loaded, so
        // that a page created later finds its controllers registered.
        registerOrvaneProviders(page.container().registry());
        registerOrvaneManageProviders(page.container().registry());
        orvanes::registerPersonalPageProviders(page.container().registry());
        me = page.signInWithDemo();
        // A fatal failure here ends SetUp and keeps the test body from running, so neither the
        // dereference on the next line nor the tests meet a null account.
        ASSERT_TRUE(me);
        spaceId = page.firstSpaceId(*me);
    }
    // Loads one page of the Orvane.Orvanes module for the demo space. It uses EXPECT because
    // ASSERT macros can't be used in a function that returns a value. Callers wrap the call in
    // ASSERT_TRUE to stop on a failed load.
    QQuickItem *load(const char *type)
    {
        QQuickItem *root = page.load("Orvane.Orvanes", QString::fromLatin1(type), {{"orvaneId", spaceId}});
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        return root;
    }
    // Looks the space up anew on each call and gives the service's own record, not what a page
    // holds. A change made here reaches a page only when that page reads from the service. It
    // needs the spaceId set in SetUp.
    FakeSpace &space() { return *page.service().store().space(spaceId); }

    // Declared first and so destroyed last, after the members below. The account pointer is
    // borrowed and is not deleted here.
    PageHarness page{QSize(900, 900)};
    FakeAccount *me = nullptr;
    QString spaceId;
};

TEST_F(ManagePagesTest, TheOwnerSeesDeleteNotLeaveAndADoubleTapOnGenerateMakesOneCode)
{
    ASSERT_TRUE(load("OrvaneManagePage"));
    QQuickItem *rows = page.find("orvane-invite-rows");
    ASSERT_TRUE(rows);
    // The demo space starts with one invite. Waiting for its row means the count of 2 further down
    // can only be reached by a new code.
    ASSERT_TRUE(page.waitFor(rows, "count", 1));
    EXPECT_TRUE(page.find("orvane-delete-trigger")->isVisible());
    EXPECT_FALSE(page.find("orvane-leave-trigger")->isVisible());
    EXPECT_TRUE(page.find("orvane-manage-bots")->isVisible());

    QQuickItem *generate = page.find("orvane-invite-create");
    ASSERT_TRUE(generate);
    // The test waits for nothing between the two clicks, so the second one falls on a button whose
    // first request has not been awaited.
    page.click(generate);
    page.click(generate);
    ASSERT_TRUE(page.waitFor(rows, "count", 2));
    // The row count reaches 2 with the first new code, so it says nothing about a second request.
    // Running on for a while gives such a request time to show up in the counts below.
    runFor(100);
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/orvanes/%1/invites").arg(spaceId), "POST"), 1);
    EXPECT_EQ(space().invites.size(), 2);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

TEST_F(ManagePagesTest, FourCodesShowTheToggleAndExpandingShowsTheLast)
{
    // Three extra codes and the demo's own make four, one more than the collapsed list shows. They
    // expire a day after their creation, so they count as valid, and they are added before the
    // load so that the first read has them.
    for (int i = 0; i < 3; ++i) {
        FakeInvite inv;
        inv.id = QStringLiteral("inv-x%1").arg(i);
        inv.code = QStringLiteral("EXTRA-%1").arg(i);
        inv.createdAt = Clock::instance().now();
        inv.expiresAt = inv.createdAt + std::chrono::hours(24);
        space().invites.append(inv);
    }
    ASSERT_TRUE(load("OrvaneManagePage"));
    QQuickItem *rows = page.find("orvane-invite-rows");
    // Collapsed, the list holds three of the four rows, which leaves 4 - 3 = 1 for the toggle's
    // label. Once expanded, all four rows are in the model and the label changes.
    ASSERT_TRUE(page.waitFor(rows, "count", 3));
    QQuickItem *toggle = page.find("orvane-invites-toggle");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->property("text").toString(), "展开其余 1 个");
    page.click(toggle);
    ASSERT_TRUE(page.waitFor(rows, "count", 4));
    EXPECT_EQ(toggle->property("text").toString(), "收起");
}

TEST_F(ManagePagesTest, MembersAreListedInRoleOrderAndTheSearchNarrowsThem)
{
    ASSERT_TRUE(load("OrvaneMembersPage"));
    QQuickItem *rows = page.find("members-rows");
    ASSERT_TRUE(rows);
    // Four rows stand for the demo's owner, admin, member and bot. The members arrive after the
    // page has loaded, hence the wait.
    ASSERT_TRUE(page.waitFor(rows, "count", 4));
    EXPECT_EQ(page.find("members-chips")->property("count").toInt(), 4) << "the bot chip";
    // The leading space is deliberate: the search has to be trimmed to match a name.
    page.typeText(page.find("members-search"), QStringLiteral(" 林"));
    ASSERT_TRUE(page.waitFor(rows, "count", 1));
    // Typing adds to what the field already holds, so the search is now \" 林zz\". The empty line
    // quotes it trimmed, as 林zz.
    page.typeText(page.find("members-search"), QStringLiteral("zz"));
    ASSERT_TRUE(page.waitFor(rows, "count", 0));
    EXPECT_EQ(page.find("members-empty")->property("text").toString(), "没有找到“林zz”");
}

TEST_F(ManagePagesTest, JoinRequestsApproveRemovesTheRow)
{
    ASSERT_TRUE(load("OrvaneJoinRequestsPage"));
    QQuickItem *rows = page.find("join-requests-rows");
    ASSERT_TRUE(rows);
    ASSERT_TRUE(page.waitFor(rows, "count", 1));
    EXPECT_FALSE(page.find("join-requests-approve-all")->isVisible()) << "one request: no approve-all";
    // The button belongs to a row delegate, so it is sought through the visual tree with findItem.
    // With a single request there is just one to find.
    QQuickItem *approve = findItem(page.page(), "join-request-approve");
    ASSERT_TRUE(approve);
    page.click(approve);
    ASSERT_TRUE(page.waitFor(rows, "count", 0))
        << page.errorToasts.join("; ").toStdString() << " approvals: "
        << page.service().requestCount(QStringLiteral("/orvanes/{id}/join-requests/{r}/approve"), "POST");
    // The empty line may become visible a little after the last row has gone, so it is polled and
    // not checked at once.
    ASSERT_TRUE(page.waitUntil([&] { return page.find("join-requests-empty")->isVisible(); }));
    EXPECT_EQ(page.find("join-requests-empty")->property("text").toString(), "没有待审批的申请");
    // The approval has to take effect in the service too: the four demo members and the person
    // approved make five.
    EXPECT_EQ(space().members.size(), 5);
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

using namespace orvanes;

// Counts the visible items whose name starts with the prefix, the start item included. A match
// does not end the descent, so a nested item with the same prefix would be counted as well.
int countItemsNamed(QQuickItem *item, const QString &prefix)
{
    if (!item)
        return 0;
    // isVisible tells the effective state in Qt Quick: an item below a hidden parent reports false
    // even if its own flag was never cleared, so a hidden subtree adds nothing.
    int n = item->objectName().startsWith(prefix) && item->isVisible() ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += countItemsNamed(child, prefix);
    return n;
}

// Appends plain members with the ids extra-0, extra-1 and so on to the service's record. Call it
// before loading a page, so that the first read includes them.
void addMembers(FakeSpace &space, int count)
{
    for (int i = 0; i < count; ++i) {
        FakeMember m;
        m.userId = QStringLiteral("extra-%1").arg(i);
        m.role = QStringLiteral("MEMBER");
        m.displayName = QStringLiteral("成员%1").arg(i);
        m.joinedAt = Clock::instance().now();
        space.members.append(m);
    }
}

// Appends requests with the ids jr-extra-0, jr-extra-1 and so on, after those already there. The
// card test below approves by these ids, so keep the two in step.
void addRequests(FakeSpace &space, int count)
{
    for (int i = 0; i < count; ++i) {
        FakeJoinRequest r;
        r.id = QStringLiteral("jr-extra-%1").arg(i);
        r.orvaneId = space.id;
        r.userId = QStringLiteral("asker-%1").arg(i);
        r.displayName = QStringLiteral("申请人%1").arg(i);
        r.requestedAt = Clock::instance().now();
        space.joinRequests.append(r);
    }
}

// The parameter is the number of members added to the demo space.
class MembersPreviewTest : public ManagePagesTest, public ::testing::WithParamInterface<int> {};

// The demo space has four members (owner, admin, member, bot); one more makes
// five rows and no way to all, two more make six and the row to see them.
TEST_P(MembersPreviewTest, ShowsAtMostFiveRowsAndTheWayToAllOfThem)
{
    const int extra = GetParam();
    const int total = 4 + extra;
    addMembers(space(), extra);
    QQuickItem *root = load("OrvaneManagePage");
    ASSERT_TRUE(root);
    auto *controller = qvariant_cast<OrvaneManageController *>(root->property("controller"));
    // qvariant_cast gives null when the property holds another type. The && keeps waitFor from
    // being called on a null controller.
    ASSERT_TRUE(controller && page.waitFor(controller, "detailReady", true));
    QQuickItem *preview = page.find("orvane-members-preview");
    ASSERT_TRUE(preview);
    // The detail being ready does not mean that the row delegates exist yet, so the test lets the
    // page run on before counting them.
    runFor(50);
    // Rows are named member- followed by the user id. With one extra member min(5, 5) gives 5
    // rows, with two min(6, 5) gives 5 again.
    EXPECT_EQ(countItemsNamed(preview, QStringLiteral("member-")), std::min(total, 5));
    // Owner, admin and bot are one each, so the plain members are total - 3: 2 of 5, or 3 of 6.
    EXPECT_EQ(controller->membersSummary(),
              QStringLiteral("共 %1 人 · 所有者 1 · 管理员 1 · 成员 %2 · Bot 1").arg(total).arg(total - 3));
    QQuickItem *all = page.find("orvane-members-all");
    ASSERT_TRUE(all);
    EXPECT_EQ(all->isVisible(), total > 5);
    EXPECT_EQ(controller->previewAllLabel(), QStringLiteral("查看全部 %1 位成员").arg(total));
    // The owner's own row comes first and is marked as theirs.
    QQuickItem *mine = findItem(preview, QStringLiteral("member-%1").arg(me->id).toUtf8().constData());
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->property("isMe").toBool());
    EXPECT_TRUE(mine->property("firstInGroup").toBool());
    // Rounded bottom corners on the last row only when nothing follows it.
    int roundedBottom = 0;
    // Walks the service's members, not the rows. With six members one has no row in the preview;
    // findItem then gives null and that member is skipped. Each true flag adds 1.
    for (const FakeMember &m : space().members) {
        if (QQuickItem *r = findItem(preview, QStringLiteral("member-%1").arg(m.userId).toUtf8().constData()))
            roundedBottom += r->property("lastInGroup").toBool();
    }
    EXPECT_EQ(roundedBottom, total > 5 ? 0 : 1);
}
// The two values lie on either side of the limit: 4 + 1 = 5 members fit, 4 + 2 = 6 do not.
INSTANTIATE_TEST_SUITE_P(FiveAndSix, MembersPreviewTest, ::testing::Values(1, 2));

// A tap on another member's row opens that member's action sheet, with the
// title, the message and the actions the members controller gives for them.
TEST_F(ManagePagesTest, AMembersRowOpensItsActionSheet)
{
    // The page is loaded inside a navigator here and not as the root, so it has to be found by its
    // name before its controller can be read.
    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/orvanes-test/ManageInNavigator.qml")), {{"orvaneId", spaceId}}))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.find(QStringLiteral("orvane-manage-page")) != nullptr; }));
    QQuickItem *root = page.find(QStringLiteral("orvane-manage-page"));
    auto *controller = qvariant_cast<OrvaneManageController *>(root->property("controller"));
    ASSERT_TRUE(controller && page.waitFor(controller, "detailReady", true));
    QQuickItem *preview = page.find("orvane-members-preview");
    ASSERT_TRUE(preview);
    auto *members = qvariant_cast<OrvaneMembersController *>(preview->property("members"));
    ASSERT_TRUE(members);
    // Picks the first plain member. The signed-in account is the demo's owner, so this row is
    // someone else's.
    const auto other = std::find_if(space().members.begin(), space().members.end(),
                                    [&](const FakeMember &m) { return m.role == u"MEMBER"; });
    ASSERT_NE(other, space().members.end());
    QQuickItem *row = nullptr;
    // The rows appear only after the members have reached the preview. The lambda keeps the item
    // it found in row for the click below.
    ASSERT_TRUE(page.waitUntil([&] {
        row = findItem(preview, QStringLiteral("member-%1").arg(other->userId).toUtf8().constData());
        return row != nullptr;
    }));
    // Read before the click from the same controller the preview uses. The check for a title keeps
    // an empty view from matching an equally empty sheet.
    const MemberSheetView expected = members->sheetFor(other->userId);
    ASSERT_FALSE(expected.title.isEmpty());
    page.click(row);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("orvane-action-sheet")));
    QQuickItem *sheet = page.findOnScreen(QStringLiteral("orvane-action-sheet"));
    EXPECT_EQ(sheet->property("title").toString(), expected.title);
    EXPECT_EQ(sheet->property("message").toString(), expected.message);
    // One visible row per entry; a hidden row would not be counted.
    EXPECT_EQ(countItemsNamed(sheet, QStringLiteral("action-sheet-row")), expected.entries.size());
}

// The parameter is the role the signed-in account has when the page loads.
class VoiceTranscriptionPlacementTest : public ManagePagesTest, public ::testing::WithParamInterface<const char *> {};

// Only the owner has the 语音转写 row, between the bots row and 删除岚驿;
// nobody else's page even asks for the configuration.
TEST_P(VoiceTranscriptionPlacementTest, OnlyTheOwnerGetsTheRowAndTheConfiguration)
{
    const QString role = QString::fromLatin1(GetParam());
    const bool owner = role == QLatin1String("OWNER");
    // The demo account starts as the owner. Before its role is lowered, the first other member who
    // is not a bot becomes the owner, so the space is not left without one. Both changes come
    // before the load, so the page's first read already has them.
    if (!owner) {
        FakeMember *mine = space().member(me->id);
        ASSERT_TRUE(mine);
        for (FakeMember &m : space().members) {
            if (m.userId != me->id && m.role != QStringLiteral("BOT")) {
                m.role = QStringLiteral("OWNER");
                break;
            }
        }
        mine->role = role;
    }
    QQuickItem *root = load("OrvaneManagePage");
    ASSERT_TRUE(root);
    auto *controller = qvariant_cast<OrvaneManageController *>(root->property("controller"));
    ASSERT_TRUE(controller && page.waitFor(controller, "detailReady", true));
    const QString config = QStringLiteral("/orvanes/%1/asr-config").arg(spaceId);
    // A request that is expected can be waited for. One that must not happen can't, so for the
    // other roles the test lets some time pass and then checks that the count is still 0.
    if (owner) {
        ASSERT_TRUE(page.waitUntil([&] { return page.service().requestCount(config, "GET") == 1; }));
    } else {
        runFor(150);
    }
    EXPECT_EQ(page.service().requestCount(config, "GET"), owner ? 1 : 0);
    QQuickItem *row = findItem(root, "orvane-voice-transcription");
    // For the other roles a missing row and a hidden row are both accepted. For the owner a null
    // row fails here, so the lines below may use it.
    ASSERT_EQ(row != nullptr && row->isVisible(), owner);
    if (!owner)
        return;
    EXPECT_EQ(row->property("title").toString(), QStringLiteral("语音转写"));
    QQuickItem *settings = page.find("orvane-settings");
    QQuickItem *bots = page.find("orvane-manage-bots");
    QQuickItem *remove = page.find("orvane-delete-trigger");
    ASSERT_TRUE(settings && bots && remove);
    // An item's own y is relative to its parent, and the three rows need not share one. Mapping
    // each origin to the settings item makes the heights comparable.
    const qreal y = row->mapToItem(settings, QPointF()).y();
    EXPECT_GT(y, bots->mapToItem(settings, QPointF()).y());
    EXPECT_LT(y, remove->mapToItem(settings, QPointF()).y());
    // A refresh of the space keeps the rows (and the sheet's state) as they are.
    QPointer<QQuickItem> kept(row);
    // Loading the page has already read the space, so the refresh is recognised by the count
    // rising above this value and not by a fixed number.
    const int reads = page.service().requestCount(QStringLiteral("/orvanes/%1").arg(spaceId), "GET");
    controller->refresh();
    ASSERT_TRUE(page.waitUntil(
        [&] { return page.service().requestCount(QStringLiteral("/orvanes/%1").arg(spaceId), "GET") > reads; }));
    // The count shows that the request was made, not that the page has taken in the answer. The
    // extra time lets a rebuild of the rows happen, if there is one.
    runFor(150);
    // QPointer turns null when its item is destroyed, so a rebuilt row fails the first half. The
    // comparison also catches a new item taking the place of one that is still alive.
    EXPECT_TRUE(kept && kept == findItem(root, "orvane-voice-transcription"));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}
INSTANTIATE_TEST_SUITE_P(Roles, VoiceTranscriptionPlacementTest, ::testing::Values("OWNER", "ADMIN", "MEMBER"));

TEST_F(ManagePagesTest, JoinRequestsCardShowsTheFirstThreeAndDecidesOneAtATime)
{
    // The demo has one pending request; three more make four.
    addRequests(space(), 3);
    ASSERT_TRUE(load("OrvaneManagePage"));
    QQuickItem *card = page.find("orvane-join-requests-card");
    ASSERT_TRUE(card);
    ASSERT_TRUE(page.waitFor(card, "visible", true));
    runFor(50);
    // Each request row has its own approve button, so the visible buttons give the number of rows:
    // three of the four. The pill and the button below still give the full 4.
    EXPECT_EQ(countItemsNamed(card, QStringLiteral("join-request-approve")), 3);
    EXPECT_EQ(page.find("orvane-join-requests-pill")->property("label").toString(), QStringLiteral("4 待审批"));
    QQuickItem *all = page.find("orvane-join-requests-all");
    ASSERT_TRUE(all && all->isVisible());
    EXPECT_EQ(all->property("text").toString(), QStringLiteral("查看全部 (4)"));

    auto *cardController = qvariant_cast<QObject *>(card->property("controller"));
    ASSERT_TRUE(cardController);
    // Holds back one approval's answer, so that the first decision is surely still under way when
    // the second is tried. The delay has to be set before the first call.
    page.service().delayResponses(
        300, onRoute("POST", QStringLiteral("/orvanes/{id}/join-requests/{requestId}/approve")), 1);
    // Both start as the opposite of what is expected, so a call that never reached the controller
    // could not pass the checks.
    bool first = false, second = true;
    QMetaObject::invokeMethod(cardController, "approve", Q_RETURN_ARG(bool, first),
                              Q_ARG(QString, QStringLiteral("jr-extra-0")));
    QMetaObject::invokeMethod(cardController, "approve", Q_RETURN_ARG(bool, second),
                              Q_ARG(QString, QStringLiteral("jr-extra-1")));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second) << "a second decision waits for the first";
    ASSERT_TRUE(page.waitFor(cardController, "busy", false));
    // Four requests less the approved one leave three. The pill follows from new data, so its
    // label is waited for after busy has ended.
    ASSERT_TRUE(page.waitFor(page.find("orvane-join-requests-pill"), "label", QStringLiteral("3 待审批")));
    EXPECT_FALSE(page.find("orvane-join-requests-all")->isVisible()) << "three requests need no button";
    // One request in all: the second decision was turned down outright and not kept for later.
    EXPECT_EQ(
        page.service().requestsTo(QStringLiteral("/orvanes/{id}/join-requests/{requestId}/approve"), "POST").size(), 1);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join("; ").toStdString();
}

TEST_F(ManagePagesTest, JoinRequestsCardTakesNoSpaceWithoutRequestsAndToastsARefusal)
{
    QQuickItem *root = load("OrvaneManagePage");
    ASSERT_TRUE(root);
    QQuickItem *card = page.find("orvane-join-requests-card");
    ASSERT_TRUE(card);
    ASSERT_TRUE(page.waitFor(card, "visible", true));
    auto *cardController = qvariant_cast<QObject *>(card->property("controller"));
    // The id is copied before the status changes. The change is made in the service alone, so the
    // card goes on showing the request as pending.
    const QString only = space().joinRequests.first().id;
    // Already handled elsewhere: the service refuses, the row stays.
    space().joinRequests.first().status = QStringLiteral("APPROVED");
    bool started = false;
    QMetaObject::invokeMethod(cardController, "approve", Q_RETURN_ARG(bool, started), Q_ARG(QString, only));
    ASSERT_TRUE(started);
    ASSERT_TRUE(page.waitFor(cardController, "busy", false));
    runFor(100);
    EXPECT_EQ(page.errorToasts.size(), 1);
    // The reload after the failure finds nothing pending: the card is gone.
    QMetaObject::invokeMethod(cardController, "reload");
    ASSERT_TRUE(page.waitFor(card, "visible", false));
    // Being hidden is not enough: the card must also give up its height, or it would leave a gap
    // between its neighbours.
    EXPECT_EQ(card->height(), 0);
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

TEST_F(ManagePagesTest, AFailedLoadShowsTheErrorViewWithItsCode)
{
    // Set before the load, because the page's first read of the space is the one that has to fail.
    page.service().serverError(500, onRoute("GET", QStringLiteral("/orvanes/") + spaceId), -1);
    ASSERT_TRUE(load("OrvaneMembersPage"));
    QQuickItem *view = nullptr;
    // The error view may not exist until the load has failed, so it is looked up again at each
    // poll and null counts as not yet.
    ASSERT_TRUE(page.waitUntil([&] {
        view = page.find("orvane-error-view");
        return view && view->isVisible();
    }));
    EXPECT_FALSE(view->property("message").toString().isEmpty());
    EXPECT_FALSE(view->property("code").toString().isEmpty()) << "the 错误码 line has its code";
    EXPECT_TRUE(view->property("detailLine").toString().startsWith(QStringLiteral("错误码 ")))
        << view->property("detailLine").toString().toStdString();
}

} // namespace
} // namespace orvane::test
