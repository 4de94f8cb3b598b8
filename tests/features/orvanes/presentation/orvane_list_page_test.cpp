// The space list page against the fake service: the preview rows, picking a
// space, the all-spaces search, and the create and join flows driven through
// their dialogs as a person would.
#include "core/offline/offline_state.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/time/clock.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/application/list/orvane_list_page_controller.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <boost/json.hpp>
#include <chrono>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Drives the real QML page over a fake service. SetUp registers the providers and signs in; a test
// then puts spaces or invites straight into the service's store, calls open(), and works the page
// by objectName. Data meant for the first load has to be stored before open(), because later
// additions need a refresh.
class OrvaneListPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerOrvaneProviders(page.container().registry());
        orvanes::registerOrvanePageProviders(page.container().registry());
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use me and
        // other without checking them.
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        // Owns the spaces that the tests join by code, so that joining is a real change for the
        // signed-in account.
        other = &page.service().accounts().createAccount(QStringLiteral("other@example.cn"),
                                                         QStringLiteral("pass-word-1"), QStringLiteral("别人"));
    }

    QString addSpace(const QString &name) { return page.service().store().createSpace(name, *me).id; }
    // A space of someone else with a live invite code.
    void inviteTo(const QString &name, const QString &code, bool approval)
    {
        // The approval flag decides which join flow a test gets: false lets the code in at once,
        // true turns the join into a request.
        FakeSpace &space = page.service().store().createSpace(name, *other, approval);
        FakeInvite invite;
        invite.id = page.service().store().newId("inv");
        invite.code = code;
        invite.createdAt = Clock::instance().now();
        // Both times come from one clock reading, so the code is valid for exactly seven days from
        // its creation.
        invite.expiresAt = invite.createdAt + std::chrono::hours(24 * 7);
        space.invites.append(invite);
    }

    // Loads the page, takes the controller from its QML property and waits until the first list is
    // there. It reports failure by its return value, so callers wrap it in ASSERT_TRUE; going on
    // after a false would use null pointers.
    bool open()
    {
        navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/orvanes-test/OrvaneListInNavigator.qml")));
        if (!navigator) {
            ADD_FAILURE() << page.loadErrors().toStdString();
            return false;
        }
        list = find(QStringLiteral("OrvaneListPage"));
        controller = list ? list->property("controller").value<orvanes::OrvaneListPageController *>() : nullptr;
        if (!controller || !page.waitUntil([this] { return controller->hasList(); }))
            return false;
        settle();
        return true;
    }

    QQuickItem *find(const QString &name) { return findIn(page.window().contentItem(), name); }
    static QQuickItem *findIn(QQuickItem *item, const QString &name)
    {
        if (!item)
            return nullptr;
        // isVisible() is the effective visibility, false as soon as a parent is hidden, so a null
        // result means either missing or hidden. It says nothing about position: an item outside
        // the window or still sliding in is found too. With several matches the first one in
        // depth-first order wins.
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findIn(child, name))
                return found;
        return nullptr;
    }
    // Lays out what changed (positioners place their rows when a frame is made).
    void settle() { page.grab(); }
    // Draws a frame after the wait, so that a click which follows aims at the item's laid-out
    // place and not at where it was before layout.
    bool waitForItem(const QString &name)
    {
        const bool found = page.waitUntil([&] { return find(name) != nullptr; });
        settle();
        return found;
    }
    // Destroyed and merely hidden both count as gone, since find() skips invisible items.
    bool waitGone(const QString &name)
    {
        return page.waitUntil([&] { return find(name) == nullptr; });
    }

    // Returns the titles of the visible rows from top to bottom. The prefix is matched against
    // objectName, so "orvane-row-" picks the preview rows and "all-orvane-row-" those of the full
    // page.
    QStringList shownRows(const QString &prefix)
    {
        settle();
        QList<QQuickItem *> rows;
        collect(page.window().contentItem(), prefix, rows);
        // The order of childItems() need not be the order on screen, so rows are sorted by their
        // scene y; tests of the order would otherwise check the item tree instead of what is seen.
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        QStringList out;
        for (QQuickItem *r : rows)
            out << r->property("title").toString();
        return out;
    }
    static void collect(QQuickItem *item, const QString &prefix, QList<QQuickItem *> &out)
    {
        // A hidden item ends the walk for its whole subtree. A match does not, so an item inside a
        // row must not carry the same prefix or it would be counted as a row of its own.
        if (!item || !item->isVisible())
            return;
        if (item->objectName().startsWith(prefix))
            out << item;
        for (QQuickItem *child : item->childItems())
            collect(child, prefix, out);
    }

    // Reads the provider afresh on each call; nullopt means that no space is active, which the
    // tests of refused and pending flows expect.
    std::optional<QString> activeId()
    {
        const auto active = page.container().read(activeOrvaneProvider);
        return active ? std::optional<QString>(active->id) : std::nullopt;
    }
    // Gives an empty object when no POST went to the path. A following body.at() then throws and
    // fails the test, so a missing request cannot pass unnoticed.
    boost::json::object lastBody(const QString &path)
    {
        const auto request = page.service().lastRequest(path, "POST");
        return request ? boost::json::parse(request->body.toStdString()).as_object() : boost::json::object{};
    }

    // The create flow up to the approval dialog.
    void submitName(const QString &name)
    {
        page.click(find(QStringLiteral("create-orvane-row")));
        // ASSERT_TRUE in a helper returns from the helper only, and the test goes on. The callers
        // therefore assert on the next dialog, error or signal themselves.
        ASSERT_TRUE(waitForItem(QStringLiteral("create-orvane-name-input")));
        page.typeText(find(QStringLiteral("create-orvane-name-input")), name);
        page.click(find(QStringLiteral("create-orvane-submit")));
    }
    void submitJoin(const QString &code, const QString &note)
    {
        page.click(find(QStringLiteral("join-orvane-row")));
        ASSERT_TRUE(waitForItem(QStringLiteral("join-orvane-code-input")));
        page.typeText(find(QStringLiteral("join-orvane-code-input")), code);
        // An empty note leaves the field untouched, while a blank one such as "   " is really
        // typed, which lets a test cover the trimming.
        if (!note.isEmpty())
            page.typeText(find(QStringLiteral("join-orvane-note-input")), note);
        page.click(find(QStringLiteral("join-orvane-submit-button")));
    }

    // Members are destroyed in reverse order, so sockets goes before page. The raw pointers below
    // own nothing: me and other point at the service's accounts, and the last three stay null
    // until open() fills them.
    PageHarness page;
    NativeWebSocketHost sockets{ChannelRegistry::instance()};
    FakeAccount *me = nullptr;
    FakeAccount *other = nullptr;
    QQuickItem *navigator = nullptr;
    QQuickItem *list = nullptr;
    orvanes::OrvaneListPageController *controller = nullptr;
};

TEST_F(OrvaneListPageTest, AnEmptyListOffersTheFirstSpaceAndTheInviteCode)
{
    ASSERT_TRUE(open());
    // Without spaces the header carries no count, and the create row speaks of the first space;
    // the five-space test expects the shorter title.
    EXPECT_EQ(find(QStringLiteral("orvanes-section"))->property("header").toString(), QStringLiteral("我的岚驿"));
    EXPECT_TRUE(shownRows(QStringLiteral("orvane-row-")).isEmpty());
    EXPECT_EQ(find(QStringLiteral("create-orvane-row"))->property("title").toString(),
              QStringLiteral("创建第一个岚驿"));
    EXPECT_TRUE(find(QStringLiteral("join-orvane-row")));
    EXPECT_FALSE(find(QStringLiteral("view-all-orvanes")));
}

TEST_F(OrvaneListPageTest, FourSpacesInServiceOrderFiveWithTheCurrentFirstAndTheViewAllRow)
{
    QStringList ids;
    for (const char *name : {"甲", "乙", "丙", "丁"})
        ids << addSpace(QString::fromUtf8(name));
    ASSERT_TRUE(open());
    auto *model = qobject_cast<QAbstractItemModel *>(controller->rows());
    // In Fatal mode the tester aborts the run as soon as the model breaks the item-model contract,
    // for example with row signals that do not fit its row count. It stays attached through each
    // change below.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int resets = 0;
    // Counts full resets. The zero expected at the end means that the reordering and the cut to 3
    // rows must reach the view as row changes, not as a rebuilt list.
    QObject::connect(model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });

    // The current space (the last one) is not moved while there are 4.
    ASSERT_TRUE(controller->select(ids.last()));
    ASSERT_TRUE(page.waitUntil([&] { return shownRows("orvane-row-").size() == 4; }));
    EXPECT_EQ(shownRows("orvane-row-"), (QStringList{"甲", "乙", "丙", "丁"}));
    EXPECT_EQ(find(QStringLiteral("orvanes-section"))->property("header").toString(), QStringLiteral("我的岚驿"));
    EXPECT_FALSE(find(QStringLiteral("view-all-orvanes")));

    // A fifth space arrives; the current one (now the last) leads, the rest are cut to 3 rows.
    const QString fifth = addSpace(QStringLiteral("戊"));
    // Makes the first space current before the refresh, so that select(fifth) further down is a
    // change that has to move a row. The new space was written straight into the store, so only
    // the refresh brings it to the page.
    ASSERT_TRUE(controller->select(ids.first()));
    controller->refresh();
    ASSERT_TRUE(page.waitUntil([&] { return controller->count() == 5; }));
    ASSERT_TRUE(controller->select(fifth));
    // value(0) returns an empty string for an empty list, so polling is harmless while the rows
    // are changing.
    ASSERT_TRUE(page.waitUntil([&] { return shownRows("orvane-row-").value(0) == QStringLiteral("戊"); }));
    // The current space is moved to the front before the cut: 甲 乙 丙 丁 戊 becomes 戊 甲 乙 丙 丁, and the
    // first three remain. Cutting first would lose 戊.
    EXPECT_EQ(shownRows("orvane-row-"), (QStringList{"戊", "甲", "乙"}));
    EXPECT_EQ(find(QStringLiteral("orvanes-section"))->property("header").toString(), QStringLiteral("我的岚驿（5）"));
    QQuickItem *viewAll = find(QStringLiteral("view-all-orvanes"));
    ASSERT_TRUE(viewAll);
    EXPECT_EQ(viewAll->property("value").toString(), QStringLiteral("共 5 个"));
    EXPECT_EQ(find(QStringLiteral("create-orvane-row"))->property("title").toString(), QStringLiteral("创建岚驿"));
    EXPECT_EQ(resets, 0);
}

TEST_F(OrvaneListPageTest, PickingARowMakesItActiveAndTellsTheShell)
{
    addSpace(QStringLiteral("甲"));
    const QString second = addSpace(QStringLiteral("乙"));
    ASSERT_TRUE(open());
    // The string form of SIGNAL is needed because list is held as a plain QQuickItem, whose C++
    // class has no orvaneSelected member to point at.
    QSignalSpy selected(list, SIGNAL(orvaneSelected(QString)));
    ASSERT_TRUE(waitForItem("orvane-row-" + second));
    page.click(find("orvane-row-" + second));
    ASSERT_TRUE(page.waitUntil([&] { return selected.size() == 1; }));
    EXPECT_EQ(selected.first().first().toString(), second);
    // The signal and the provider are checked separately: the shell has to be told, and the shared
    // active space has to change as well.
    EXPECT_EQ(activeId(), second);
}

TEST_F(OrvaneListPageTest, AllSpacesSearchMatchesNameOrRoleAndHidesTheMoreActions)
{
    for (const char *name : {"甲", "乙", "丙", "丁"})
        addSpace(QString::fromUtf8(name));
    // The fifth space also brings the view-all row into being; with four there would be nothing to
    // click.
    const QString abc = addSpace(QStringLiteral("xABCx"));
    ASSERT_TRUE(open());
    QSignalSpy selected(list, SIGNAL(orvaneSelected(QString)));
    ASSERT_TRUE(waitForItem(QStringLiteral("view-all-orvanes")));
    page.click(find(QStringLiteral("view-all-orvanes")));
    ASSERT_TRUE(waitForItem(QStringLiteral("all-orvanes-search")));
    // The page has slid in.
    ASSERT_TRUE(page.waitUntil([&] {
        // The search field is visible from the start of the slide, so finding it is not enough.
        // Each poll draws a frame and reads the scene x; below 100 the page is near enough to its
        // place for clicks to land.
        settle();
        return find(QStringLiteral("all-orvanes-search"))->mapToScene({0, 0}).x() < 100;
    }));
    EXPECT_EQ(shownRows("all-orvane-row-").size(), 5);
    EXPECT_TRUE(find(QStringLiteral("all-orvanes-more")));
    EXPECT_FALSE(find(QStringLiteral("all-orvanes-clear")));

    // The blanks around the word and its case must not matter: "  Abc  " has to find xABCx. The
    // row of more actions gives way to the clear button while a search is on.
    page.typeText(find(QStringLiteral("all-orvanes-search")), QStringLiteral("  Abc  "));
    ASSERT_TRUE(page.waitUntil([&] { return shownRows("all-orvane-row-") == QStringList{"xABCx"}; }));
    EXPECT_EQ(find(QStringLiteral("all-orvanes-section"))->property("header").toString(),
              QStringLiteral("搜索结果（1）"));
    EXPECT_FALSE(find(QStringLiteral("all-orvanes-more")));
    ASSERT_TRUE(find(QStringLiteral("all-orvanes-clear")));

    // typeText adds to what the field holds, making "  Abc  q". Only the outer blanks are trimmed,
    // so the message shows "Abc  q" with the two inner blanks kept, and no space matches.
    page.typeText(find(QStringLiteral("all-orvanes-search")), QStringLiteral("q"));
    ASSERT_TRUE(waitForItem(QStringLiteral("all-orvanes-empty")));
    EXPECT_EQ(find(QStringLiteral("all-orvanes-empty"))->property("text").toString(),
              QStringLiteral("没有找到匹配「Abc  q」的岚驿"));

    page.click(find(QStringLiteral("all-orvanes-clear")));
    ASSERT_TRUE(waitForItem(QStringLiteral("all-orvanes-more")));
    EXPECT_EQ(shownRows("all-orvane-row-").size(), 5);

    // Picking a row closes the page, makes the space current and tells the shell.
    page.click(find("all-orvane-row-" + abc));
    // The signal is awaited first because the active space is read right after it.
    ASSERT_TRUE(page.waitUntil([&] { return selected.size() == 1; }));
    EXPECT_EQ(activeId(), abc);
    EXPECT_TRUE(waitGone(QStringLiteral("all-orvanes-search")));
}

TEST_F(OrvaneListPageTest, CreatingTrimsTheNameAsksForApprovalAndEntersTheNewSpace)
{
    ASSERT_TRUE(open());
    QSignalSpy selected(list, SIGNAL(orvaneSelected(QString)));
    submitName(QStringLiteral("  星海岚驿  "));
    ASSERT_TRUE(waitForItem(QStringLiteral("approval-choice-approval")));
    page.click(find(QStringLiteral("approval-choice-approval")));
    // The signal arrives only after the service has answered, so the request body, the active id
    // and the busy flag can be read from here without further waiting.
    ASSERT_TRUE(page.waitUntil([&] { return selected.size() == 1; }));
    const boost::json::object body = lastBody(QStringLiteral("/orvanes"));
    EXPECT_EQ(body.at("name").as_string(), "星海岚驿");
    EXPECT_EQ(body.at("joinApprovalRequired").as_bool(), true);
    // The id is made by the service and unknown to the test, so the signal's argument is compared
    // with the active space.
    EXPECT_EQ(activeId(), selected.first().first().toString());
    EXPECT_FALSE(controller->busy());
    EXPECT_TRUE(page.errorToasts.isEmpty());
    ASSERT_TRUE(page.waitUntil([&] { return shownRows("orvane-row-") == QStringList{"星海岚驿"}; }));
}

TEST_F(OrvaneListPageTest, AnInvalidNameStaysInTheDialogAndAClosedApprovalCreatesNothing)
{
    ASSERT_TRUE(open());
    // 81 characters of one UTF-16 unit each, one over the limit. The error is looked up right
    // after the click with no wait, so the check has to run in the dialog without a request.
    submitName(QString(81, QChar(0x5b57)));
    QQuickItem *error = find(QStringLiteral("create-orvane-name-error"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("岚驿名称不能超过 80 字。"));
    EXPECT_FALSE(find(QStringLiteral("approval-choice-approval")));

    // Back to 80: the approval dialog opens; closing it sends nothing.
    find(QStringLiteral("create-orvane-name-input"))->setProperty("text", QString(80, QChar(0x5b57)));
    QTest::qWait(400);
    settle();
    page.click(find(QStringLiteral("create-orvane-submit")));
    ASSERT_TRUE(waitForItem(QStringLiteral("approval-choice-direct")));
    // The name dialog must be gone before "dialog-close" is looked up: find() returns the first
    // visible match, which could be the wrong dialog's button while both are shown.
    ASSERT_TRUE(waitGone(QStringLiteral("create-orvane-name-input")));
    QTest::qWait(400);
    settle();
    page.click(find(QStringLiteral("dialog-close")));
    ASSERT_TRUE(waitGone(QStringLiteral("approval-choice-direct")));
    // The request waits for the approval choice, so a valid name alone sends nothing.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/orvanes"), "POST"), 0);
}

TEST_F(OrvaneListPageTest, ARefusedCreationShowsTheErrorToastAndSelectsNothing)
{
    ASSERT_TRUE(open());
    QSignalSpy selected(list, SIGNAL(orvaneSelected(QString)));
    // Set after open() and limited to POST, so the list has already loaded and only the creation
    // fails.
    page.service().serverError(500, FaultScope{"POST", "/orvanes"});
    submitName(QStringLiteral("星海"));
    ASSERT_TRUE(waitForItem(QStringLiteral("approval-choice-direct")));
    page.click(find(QStringLiteral("approval-choice-direct")));
    ASSERT_TRUE(page.waitUntil([&] { return page.errorToasts.size() == 1; }));
    // busy has to fall after a failure too; if it stayed set, the create and join rows would
    // remain dead.
    EXPECT_TRUE(page.waitUntil([&] { return !controller->busy(); }));
    EXPECT_EQ(selected.size(), 0);
    EXPECT_EQ(activeId(), std::nullopt);
}

TEST_F(OrvaneListPageTest, WhileARequestRunsTheCreateAndJoinRowsDoNothing)
{
    ASSERT_TRUE(open());
    // Holds back one answer for 1500 ms, which leaves enough time to click both rows while the
    // request is under way.
    page.service().delayResponses(1500, FaultScope{"POST", "/orvanes"}, 1);
    submitName(QStringLiteral("星海"));
    ASSERT_TRUE(waitForItem(QStringLiteral("approval-choice-direct")));
    page.click(find(QStringLiteral("approval-choice-direct")));
    ASSERT_TRUE(page.waitUntil([&] { return controller->busy(); }));
    // Both dialogs have to be gone before the rows are clicked. Otherwise they could cover the
    // rows, and a leftover name field would look like a newly opened dialog in the checks below.
    ASSERT_TRUE(waitGone(QStringLiteral("create-orvane-name-input")));
    ASSERT_TRUE(waitGone(QStringLiteral("approval-choice-direct")));
    page.click(find(QStringLiteral("create-orvane-row")));
    page.click(find(QStringLiteral("join-orvane-row")));
    EXPECT_FALSE(find(QStringLiteral("create-orvane-name-input")));
    EXPECT_FALSE(find(QStringLiteral("join-orvane-code-input")));
    // The longer limit of 5000 ms leaves room for the delayed answer. The count is taken
    // afterwards, so a second creation started by the clicks would show.
    ASSERT_TRUE(page.waitUntil([&] { return !controller->busy(); }, 5000));
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/orvanes"), "POST"), 1);
}

TEST_F(OrvaneListPageTest, ALowerCaseCodeJoinsInUpperCaseAndABlankNoteIsLeftOut)
{
    inviteTo(QStringLiteral("开放驿"), QStringLiteral("ABCD2345"), false);
    ASSERT_TRUE(open());
    QSignalSpy selected(list, SIGNAL(orvaneSelected(QString)));
    // The code is trimmed and put in upper case before it is checked and sent. The note trims to
    // nothing, and then the key is missing from the body instead of holding an empty string.
    submitJoin(QStringLiteral(" abcd2345 "), QStringLiteral("   "));
    ASSERT_TRUE(page.waitUntil([&] { return selected.size() == 1; }));
    const boost::json::object body = lastBody(QStringLiteral("/orvanes/join"));
    EXPECT_EQ(body.at("code").as_string(), "ABCD2345");
    EXPECT_FALSE(body.contains("note"));
    EXPECT_EQ(activeId(), selected.first().first().toString());
}

TEST_F(OrvaneListPageTest, ABadCodeShowsItsErrorAndSendsNothing)
{
    ASSERT_TRUE(open());
    // Seven characters, one short of the eight required; the message appears at once and no
    // request goes out.
    submitJoin(QStringLiteral("ABCD234"), {});
    QQuickItem *error = find(QStringLiteral("join-orvane-code-error"));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->property("text").toString(), QStringLiteral("邀请码应为 8 位大写字母或数字。"));
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/orvanes/join"), "POST"), 0);
}

TEST_F(OrvaneListPageTest, AJoinThatNeedsApprovalSelectsNothing)
{
    inviteTo(QStringLiteral("审批驿"), QStringLiteral("WXYZ6789"), true);
    ASSERT_TRUE(open());
    QSignalSpy selected(list, SIGNAL(orvaneSelected(QString)));
    submitJoin(QStringLiteral("WXYZ6789"), QStringLiteral("我是新人"));
    // The request is awaited before busy: the flag is also false before the join starts, so
    // waiting for it alone could end too early.
    ASSERT_TRUE(page.service().waitForRequests(1, 5000, QStringLiteral("/orvanes/join"), "POST"));
    ASSERT_TRUE(page.waitUntil([&] { return !controller->busy(); }));
    EXPECT_EQ(lastBody(QStringLiteral("/orvanes/join")).at("note").as_string(), "我是新人");
    EXPECT_EQ(selected.size(), 0);
    EXPECT_EQ(activeId(), std::nullopt);
    // A join that awaits approval is a success without a space to enter, so neither a selection
    // nor an error toast may follow.
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(OrvaneListPageTest, AFailedLoadShowsTheErrorStateWithoutTheCreateRows)
{
    // The fault covers five loads, so trying again does not quickly turn the error state into a
    // list. The page is loaded by hand because open() succeeds only once there is a list.
    page.service().serverError(500, FaultScope{"GET", "/orvanes"}, 5);
    navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/orvanes-test/OrvaneListInNavigator.qml")));
    ASSERT_TRUE(navigator);
    ASSERT_TRUE(waitForItem(QStringLiteral("orvanes-error")));
    EXPECT_FALSE(find(QStringLiteral("create-orvane-row")));
    EXPECT_FALSE(find(QStringLiteral("join-orvane-row")));
}

} // namespace
} // namespace orvane::test

namespace orvane::test {
namespace {

TEST_F(OrvaneListPageTest, TheJoinDialogFollowsTheConnectionWhileItIsOpen)
{
    inviteTo(QStringLiteral("开放驿"), QStringLiteral("ABCD2345"), false);
    ASSERT_TRUE(open());
    // Starts from a known online state, so that the later wait for offline sees a real change
    // while the dialog is open.
    ASSERT_TRUE(page.waitUntil([&] { return controller->online(); }));
    page.click(find(QStringLiteral("join-orvane-row")));
    ASSERT_TRUE(waitForItem(QStringLiteral("join-orvane-code-input")));
    page.typeText(find(QStringLiteral("join-orvane-code-input")), QStringLiteral("ABCD2345"));

    OfflineState::markOffline();
    ASSERT_TRUE(page.waitUntil([&] { return !controller->online(); }));
    page.click(find(QStringLiteral("join-orvane-submit-button")));
    // Proving that nothing happens takes some time: 200 ms of running events would let a wrongly
    // sent request or a closing dialog show up before the checks.
    runFor(200);
    EXPECT_TRUE(find(QStringLiteral("join-orvane-code-input"))) << "offline: the dialog stays open";
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/orvanes/join"), "POST"), 0);

    OfflineState::markOnline();
    ASSERT_TRUE(page.waitUntil([&] { return controller->online(); }));
    // The code is not typed again, so this click also shows that the dialog kept its input while
    // offline and took up the new state without being reopened.
    page.click(find(QStringLiteral("join-orvane-submit-button")));
    EXPECT_TRUE(
        page.waitUntil([&] { return page.service().requestCount(QStringLiteral("/orvanes/join"), "POST") == 1; }));
}

} // namespace
} // namespace orvane::test
