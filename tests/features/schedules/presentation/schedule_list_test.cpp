// The schedule list against the fake service: roles, cache first, reloads
// matched to their requests, the pause switch with its in-flight mark and
// version conflicts, and realtime changes.
#include "features/orvanes/api/orvane_repository.h"
#include "features/schedules/application/list/schedule_list_controller.h"
#include "schedule_pages_fixture.h"

#include <QAbstractItemModelTester>
#include <QMetaProperty>

namespace orvane::test {
namespace {

using namespace orvane::schedules;

// The card's fields by name, as QML reads them.
QVariantMap cardMap(const ScheduleCard &card)
{
    // Values are read by property name, so a renamed card property shows up as an invalid value in
    // the checks below rather than as a compile error.
    QVariantMap map;
    const QMetaObject &meta = ScheduleCard::staticMetaObject;
    // Starting at the offset takes only the properties ScheduleCard declares itself. The card is a
    // gadget and not a QObject, so its values are read with readOnGadget.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        map.insert(QString::fromLatin1(meta.property(i).name()), meta.property(i).readOnGadget(&card));
    return map;
}

// Requests are counted by pattern and method, so a PATCH count on kOne adds up the changes to all
// schedules, not to a single one.
const QString kList = QStringLiteral("/orvanes/{id}/schedules");
const QString kOne = QStringLiteral("/orvanes/{id}/schedules/{scheduleId}");

class ScheduleListTest : public SchedulePagesTest {
protected:
    // Opens the list the way a page does, with a watch that keeps it in use. The model tester is
    // replaced on each call, so only the list opened last is checked from then on.
    ScheduleListController *openList(const QString &id)
    {
        watches.push_back(container.watch(scheduleListProvider(id)));
        auto *c = container.notifier(scheduleListProvider(id));
        tester = std::make_unique<QAbstractItemModelTester>(c->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return c;
    }
    // Returns a copy of the row as it is now. A test that waits for a change has to call it again
    // inside the condition, or it would go on looking at the old values.
    QVariantMap card(ScheduleListController *c, int row)
    {
        const QModelIndex i = c->rows()->index(row, 0);
        return cardMap(c->rows()->data(i, c->rows()->roleNames().key("card")).value<ScheduleCard>());
    }
    int listGets() const { return service.requestCount(kList, "GET"); }
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ScheduleListTest, OwnersManageMembersOnlyRead)
{
    auto *c = openList(spaceId);
    EXPECT_EQ(c->mode(), ScheduleListController::Mode::skeleton);
    ASSERT_TRUE(waitUntil([&] { return c->mode() == ScheduleListController::Mode::list && !c->loading(); }));
    EXPECT_TRUE(c->canManage());
    ASSERT_EQ(c->rows()->rowCount(), 3);
    EXPECT_EQ(card(c, 0)["name"].toString(), QStringLiteral("周一例行检查"));
    EXPECT_EQ(card(c, 0)["sourceText"].toString(), QStringLiteral("每周例行检查"));
    EXPECT_EQ(card(c, 0)["assigneesText"].toString(), QStringLiteral("2 人"));
    EXPECT_TRUE(card(c, 0)["mayToggle"].toBool());
    EXPECT_TRUE(card(c, 0)["tappable"].toBool());
    EXPECT_EQ(card(c, 1)["sourceText"].toString(), QStringLiteral("3 个条目"));
    EXPECT_TRUE(card(c, 1)["urgent"].toBool());
    EXPECT_EQ(card(c, 2)["statusText"].toString(), QStringLiteral("所用蓝图已不可用，计划已自动暂停。"));
    EXPECT_TRUE(card(c, 2)["warningBorder"].toBool());
    EXPECT_EQ(c->blueprintIdOf(card(c, 2)["id"].toString()), QStringLiteral("bp-removed"));
    EXPECT_TRUE(c->blueprintIdOf(card(c, 1)["id"].toString()).isEmpty());

    // A member sees the cards without switches and cannot open them.
    watches.clear();
    runFor(50);
    signInAs(*member);
    auto *m = openList(spaceId);
    ASSERT_TRUE(waitUntil([&] { return m->mode() == ScheduleListController::Mode::list && !m->loading(); }));
    EXPECT_FALSE(m->canManage());
    EXPECT_FALSE(card(m, 0)["mayToggle"].toBool());
    EXPECT_FALSE(card(m, 0)["tappable"].toBool());
    // The call goes past the hidden switch on purpose, to check that the refusal comes from the
    // service: one PATCH is sent, a toast appears and the stored schedule stays enabled.
    m->toggle(card(m, 0)["id"].toString(), false);
    runFor(50);
    EXPECT_EQ(service.requestCount(kOne, "PATCH"), 1) << "the service still refuses a member";
    ASSERT_TRUE(waitUntil([&] { return OrvaneToast::overlayToast().has_value(); }));
    EXPECT_TRUE(service.store().schedules()[0].enabled);

    // An empty space.
    const QString empty = service.store().createSpace(QStringLiteral("空岚驿"), *owner).id;
    signInAs(*owner);
    auto *e = openList(empty);
    ASSERT_TRUE(waitUntil([&] { return e->mode() == ScheduleListController::Mode::empty; }));
    EXPECT_TRUE(e->canManage());
}

TEST_F(ScheduleListTest, CachedListShowsAtOnceAndTheRoleFollowsTheService)
{
    // Only the list is cached: it shows without switches until the service answers.
    runUntil(repo->list(spaceId));
    runFor(20);
    service.delayResponses(400, onRoute("GET", kList), 1);
    auto *c = openList(spaceId);
    runFor(20);
    EXPECT_EQ(c->mode(), ScheduleListController::Mode::list);
    EXPECT_FALSE(c->canManage());
    EXPECT_FALSE(card(c, 0)["mayToggle"].toBool());
    // The service's answer brings the role, and the switches appear with it; the cached rows alone
    // never grant them.
    clock.advance(400);
    ASSERT_TRUE(waitUntil([&] { return c->canManage() && !c->loading(); }));
    EXPECT_TRUE(card(c, 0)["mayToggle"].toBool());
}

TEST_F(ScheduleListTest, OnlyTheNewestReloadIsApplied)
{
    auto *c = openList(spaceId);
    ASSERT_TRUE(waitUntil([&] { return c->mode() == ScheduleListController::Mode::list && !c->loading(); }));

    // The first reload answers late with three schedules; the second sees four.
    service.delayResponses(1000, onRoute("GET", kList), 1);
    c->refresh();
    // The first reload must have reached the service before the store changes, or it could pick up
    // the fourth schedule too and the two answers would not differ.
    ASSERT_TRUE(service.waitForRequests(2, 5000, kList, "GET"));
    FakeSchedule extra = service.store().schedules()[1];
    extra.id = QStringLiteral("sch-extra");
    extra.name = QStringLiteral("周五复盘");
    service.store().schedules().append(extra);
    c->refresh();
    ASSERT_TRUE(waitUntil([&] { return c->rows()->rowCount() == 4; }));
    // The late answer with three schedules is let go only now, after the four are shown, so
    // applying it would shrink the list.
    clock.advance(1000);
    runFor(100);
    EXPECT_EQ(c->rows()->rowCount(), 4) << "the older answer is dropped";
    EXPECT_FALSE(c->loading());

    // A failed reload keeps the list and its error is not shown over it.
    service.serverError(500, onRoute("GET", kList), 1);
    c->refresh();
    ASSERT_TRUE(waitUntil([&] { return !c->loading() && !c->errorInfo().message.isEmpty(); }));
    EXPECT_EQ(c->mode(), ScheduleListController::Mode::list);
    EXPECT_EQ(c->rows()->rowCount(), 4);

    // Without a list a failure is the error view, and a retry recovers.
    watches.clear();
    // The cache is reset and the space below has never been listed, so there is nothing to show in
    // place of the failure and the mode becomes error instead of list.
    OfflineCache::resetForTesting();
    runUntil(OfflineCache::ensureLoaded());
    service.serverError(500, onRoute("GET", kList), 1);
    const QString other = service.store().createSpace(QStringLiteral("夜航"), *owner).id;
    auto *d = openList(other);
    ASSERT_TRUE(waitUntil([&] { return d->mode() == ScheduleListController::Mode::error; }));
    d->refresh();
    ASSERT_TRUE(waitUntil([&] { return d->mode() == ScheduleListController::Mode::empty; }));
}

TEST_F(ScheduleListTest, TheSwitchMovesOnlyOnTheReply)
{
    auto *c = openList(spaceId);
    ASSERT_TRUE(waitUntil([&] { return c->mode() == ScheduleListController::Mode::list && !c->loading(); }));
    const QString id = card(c, 0)["id"].toString();
    const QString second = card(c, 1)["id"].toString();

    // The delay covers two PATCH requests, one for each schedule. Of the three calls the second
    // repeats an id that is still waiting for its reply and sends nothing.
    service.delayResponses(500, onRoute("PATCH", kOne), 2);
    c->toggle(id, false);
    c->toggle(id, false);
    c->toggle(second, false);
    ASSERT_TRUE(service.waitForRequests(2, 5000, kOne, "PATCH"));
    EXPECT_EQ(service.requestCount(kOne, "PATCH"), 2) << "one change per schedule at a time";
    EXPECT_TRUE(card(c, 0)["busy"].toBool());
    EXPECT_TRUE(card(c, 1)["busy"].toBool());
    EXPECT_TRUE(card(c, 0)["enabled"].toBool()) << "not before the reply";

    // A reload that left before the replies answers with the old values; the
    // replies' newer versions stay.
    service.delayResponses(800, onRoute("GET", kList), 1);
    c->refresh();
    ASSERT_TRUE(service.waitForRequests(2, 5000, kList, "GET"));
    // The replies were held for 500 and the reload for 800, so this step lets only the replies go.
    // The next one brings the total to 1300 and releases the reload, which still carries the old
    // enabled values and versions.
    clock.advance(500);
    ASSERT_TRUE(waitUntil([&] { return !card(c, 0)["busy"].toBool() && !card(c, 1)["busy"].toBool(); }));
    EXPECT_FALSE(card(c, 0)["enabled"].toBool());
    clock.advance(800);
    runFor(100);
    EXPECT_FALSE(card(c, 0)["enabled"].toBool());
    EXPECT_FALSE(card(c, 1)["enabled"].toBool());
    EXPECT_FALSE(OrvaneToast::overlayToast());

    // Someone else changed it meanwhile: the conflict shows as an error and
    // the list reloads to the service's state.
    service.store().schedules()[0].enabled = true;
    // The higher version makes the one the card knows out of date, so the service refuses the next
    // change as a conflict.
    service.store().schedules()[0].version += 5;
    c->toggle(id, true);
    ASSERT_TRUE(waitUntil([&] { return OrvaneToast::overlayToast().has_value(); }));
    EXPECT_TRUE(OrvaneToast::overlayToast()->detail.value_or(QString()).contains(u"SCHEDULE_VERSION_CONFLICT") ||
                OrvaneToast::overlayToast()->message.size() > 0);
    ASSERT_TRUE(waitUntil([&] { return !card(c, 0)["busy"].toBool(); }));
    EXPECT_TRUE(card(c, 0)["enabled"].toBool()) << "the server's state after the reload";
    // One request for opening, one for the refresh and one after the conflict. The two successful
    // switches caused none, as their replies update the cards directly.
    EXPECT_EQ(listGets(), 3);
}

TEST_F(ScheduleListTest, RealtimeChangesOfThisSpacesSchedulesReload)
{
    auto *c = openList(spaceId);
    ASSERT_TRUE(waitUntil([&] { return c->mode() == ScheduleListController::Mode::list && !c->loading(); }));
    const int before = listGets();
    // One change has the right kind but another space, the other the right space but another kind.
    // Both must match before the list reloads, so the count stays as it was.
    changes->add({OrvaneChangeScope::schedules, QStringLiteral("another-space")});
    changes->add({OrvaneChangeScope::members, spaceId});
    runFor(50);
    EXPECT_EQ(listGets(), before);
    changes->add({OrvaneChangeScope::schedules, spaceId});
    ASSERT_TRUE(service.waitForRequests(before + 1, 5000, kList, "GET"));
}

} // namespace
} // namespace orvane::test
