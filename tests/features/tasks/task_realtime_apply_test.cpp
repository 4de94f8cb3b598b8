/*
 * Checks the functions that fold a realtime task event into data already held: a task snapshot, a
 * list row or a timeline entry. Small helpers build a four-item task, numbered events and fixed
 * times. A test hands these to an applier and reads the returned optional, where an empty one
 * means the event can't be applied and a fetch is needed. Results come back as new values, so
 * tests that need a history feed each result into the next call with a higher sequence. The last
 * two tests use long generated chains to check the index kept with a snapshot, first for
 * correctness and then for how few items a change rewrites.
 */
#include "features/tasks/domain/task_realtime_apply.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// A fixed time within one hour, so expected timestamps can be written as minutes. The minute must
// lie in 0 to 59, because the parse result is dereferenced without a check.
Instant at(int minute)
{
    // Padding to two digits keeps the text valid ISO 8601: minute 5 gives 08:05:00Z.
    return *parseIso8601(QStringView(QStringLiteral("2026-03-01T08:%1:00Z").arg(minute, 2, 10, QLatin1Char('0'))));
}

// Leaves blockedBy empty even when dependsOn is given, so a caller that wants a consistent blocked
// item has to fill it in. canConfirm starts out true whatever the dependencies, and version 3 is
// the base that later version checks count from.
TaskItemView item(const QString &id, ItemKind kind, qint64 sortOrder, QStringList dependsOn = {})
{
    TaskItemView i;
    i.id = id;
    i.kind = kind;
    i.sortOrder = sortOrder;
    i.currentVersion = 3;
    i.content.text = id;
    i.canConfirm = true;
    i.dependsOn = std::move(dependsOn);
    return i;
}

// A: precondition; B: action depending on A; C: action; F: final.
TaskSnapshot snapshot()
{
    TaskSnapshot s;
    s.id = QStringLiteral("t1");
    s.title = QStringLiteral("任务");
    s.description = QStringLiteral("说明");
    s.lifecycleStatus = QStringLiteral("PUBLISHED");
    s.taskVersion = 4;
    // Event 10 is therefore the next one for this snapshot, and 9 or lower counts as already
    // included.
    s.lastEventSequence = 9;
    s.items = {item("A", ItemKind::precondition, 0), item("B", ItemKind::action, 1, {"A"}),
               item("C", ItemKind::action, 2), item("F", ItemKind::finalConfirmation, 3, {"B", "C"})};
    // Nothing is confirmed yet, so the blockers are the full dependency lists. The gates stay at
    // their defaults; a test that relies on them computes them first.
    s.items[1].blockedBy = {"A"};
    s.items[3].blockedBy = {"B", "C"};
    s.capabilities.canEditTask = true;
    return s;
}

// One number drives the whole event: sequence 10 also gives task version 10, event id 110 and a
// time of 08:10, so a result can be compared with at(10). The payload must be a JSON object, since
// any other text makes the parse or as_object() fail. No actor is set; tests that need one add it
// afterwards.
RealtimeTaskEvent ev(qint64 sequence, const char *type, std::optional<QString> itemId = {}, const char *payload = "{}")
{
    RealtimeTaskEvent e;
    e.eventId = QString::number(100 + sequence);
    e.taskId = QStringLiteral("t1");
    e.itemId = std::move(itemId);
    e.sequence = sequence;
    e.taskVersion = sequence;
    e.type = QString::fromLatin1(type);
    // The remainder keeps at() within its range for sequences of 60 and above: 600 maps to minute
    // 0.
    e.occurredAt = at(int(sequence % 60));
    e.payload = boost::json::parse(payload).as_object();
    return e;
}

// The user on whose behalf events are applied. An actorUserId equal to this makes a confirmation
// "mine", which drives myConfirmationId, canConfirm and canRevokeOwn.
const std::optional<QString> me = QStringLiteral("me");

QStringList ids(const TaskSnapshot &s)
{
    QStringList out;
    for (const auto &i : s.items)
        out << i.id;
    return out;
}

TEST(ApplyTaskEvent, SequenceRuleAndNoOpsAdvance)
{
    const TaskSnapshot s = snapshot();
    // Already included: the snapshot as it was.
    for (qint64 seq : {0, 5, 9}) {
        // The event carries a new title on purpose: had it been applied, the old title would be
        // gone.
        const auto r = applyTaskEventToSnapshot(me, ev(seq, "TASK_UPDATED", {}, R"({"title":"新"})"), s);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->title, QStringLiteral("任务"));
        EXPECT_EQ(r->lastEventSequence, 9);
    }
    // Events that change nothing still move the sequence and version on, so the
    // one after them is not a gap.
    TaskSnapshot confirmed =
        *applyTaskEventToSnapshot(me, ev(10, "ITEM_CONFIRMED", QStringLiteral("C"), R"({"confirmationId":"k1"})"), s);
    // A snapshot that already lists u2, so that the added-assignee event for the same user finds
    // nothing to do.
    TaskSnapshot withAssignee = s;
    withAssignee.assignees = {AssigneeView{"u2", "乙", std::nullopt}};
    // The last two cases start from sequence 9 and receive event 11, and are still expected to
    // apply. The applier therefore skips what is not newer, but does not itself insist on
    // consecutive numbers.
    struct Case {
        const char *name;
        TaskSnapshot base;
        RealtimeTaskEvent event;
    } cases[] = {
        {"duplicate confirmation", confirmed,
         ev(11, "ITEM_CONFIRMED", QStringLiteral("C"), R"({"confirmationId":"k1"})")},
        {"assigned already", withAssignee,
         ev(11, "TASK_ASSIGNEE_ADDED", {}, R"({"userId":"u2","assignee":{"id":"u2","displayName":"乙"}})")},
        {"existing item", s, ev(11, "ITEM_ADDED", {}, R"({"item":{"id":"A","kind":"ACTION","content":{"text":"x"}}})")},
        {"unknown removed item", s, ev(11, "ITEM_REMOVED", QStringLiteral("Z"))},
    };
    for (const Case &c : cases) {
        const auto r = applyTaskEventToSnapshot(me, c.event, c.base);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->lastEventSequence, 11) << c.name;
        EXPECT_EQ(r->taskVersion, 11) << c.name;
        EXPECT_EQ(ids(*r), ids(c.base)) << c.name;
        EXPECT_EQ(r->assignees, c.base.assignees) << c.name;
        // Index 2 is item C, where a duplicate of k1 would show up as a second confirmation.
        EXPECT_EQ(r->items[2].activeConfirmations.size(), c.base.items[2].activeConfirmations.size()) << c.name;
    }
}

// Each event is newer than the snapshot, so an empty result comes from its content: an item that
// is not in the task, a required id that is absent or empty, a value of the wrong JSON type, or a
// type that can't be applied from the event alone. Compare the removal of unknown item Z above,
// which succeeds because the task is already in the state the event asks for.
TEST(ApplyTaskEvent, UnappliableEventsAskForAFetch)
{
    const TaskSnapshot s = snapshot();
    // Item kinds are matched exactly: the lowercase "precondition" is refused, while "ACTION" is
    // accepted elsewhere. An empty itemIds list is refused too, instead of being taken as a
    // reorder that moves nothing.
    const RealtimeTaskEvent cases[] = {
        ev(10, "ITEM_CONFIRMED", QStringLiteral("Z"), R"({"confirmationId":"k"})"),
        ev(10, "ITEM_CONFIRMED", QStringLiteral("A"), R"({"confirmationId":""})"),
        ev(10, "ITEM_CONFIRMED", {}, R"({"confirmationId":"k"})"),
        ev(10, "ITEM_CONFIRMATION_REVOKED", QStringLiteral("A"), "{}"),
        ev(10, "ITEM_MODIFIED", QStringLiteral("A"), R"({"item":{"content":3}})"),
        ev(10, "ITEM_MODIFIED", QStringLiteral("A"), R"({"item":{"content":{"text":5}}})"),
        ev(10, "ITEM_MODIFIED", QStringLiteral("Z"), R"({"item":{"content":{"text":"x"}}})"),
        ev(10, "ITEM_ADDED", {}, R"({"item":{"id":"N","kind":"precondition","content":{"text":"x"}}})"),
        ev(10, "ITEM_ADDED", {}, R"({"item":{"kind":"ACTION","content":{"text":"x"}}})"),
        ev(10, "ITEM_REORDERED", {}, R"({"itemIds":[]})"),
        ev(10, "ITEM_DEPENDENCIES_CHANGED", QStringLiteral("Z"), R"({"to":[]})"),
        ev(10, "TASK_ASSIGNEE_ADDED", {}, R"({"userId":"u9"})"),
        ev(10, "TASK_ASSIGNEE_ADDED", {}, R"({"userId":"u9","assignee":{"id":7}})"),
        ev(10, "TASK_ASSIGNEE_REMOVED", {}, "{}"),
        ev(10, "TASK_PUBLISHED"),
        ev(10, "TASK_DELETED"),
        ev(10, "TASK_RESTORED"),
        ev(10, "SOMETHING_NEW"),
    };
    for (const RealtimeTaskEvent &e : cases)
        EXPECT_FALSE(applyTaskEventToSnapshot(me, e, s))
            << e.type.toStdString() << " " << boost::json::serialize(e.payload);
}

// Walks one task through confirming and revoking, and follows each change from the item to its
// dependents, the gates and the execution status.
TEST(ApplyTaskEvent, ConfirmAndRevoke)
{
    TaskSnapshot s = snapshot();
    s.items[0].currentVersion = 3;
    // The confirmation id "C" is just a string here and has nothing to do with item C. itemVersion
    // 4 is above the item's 3, so the item must move to 4.
    auto mine = ev(10, "ITEM_CONFIRMED", QStringLiteral("A"), R"({"confirmationId":"C","itemVersion":4})");
    // Ownership is decided by this field; the actor object supplies the name and avatar shown with
    // the confirmation.
    mine.actorUserId = QStringLiteral("me");
    mine.actor = boost::json::parse(R"({"id":"me","displayName":"我","avatarPreset":"p3"})").as_object();
    const auto r = applyTaskEventToSnapshot(me, mine, s);
    ASSERT_TRUE(r);
    const TaskItemView &a = r->items[0];
    EXPECT_EQ(a.currentVersion, 4);
    EXPECT_EQ(a.myConfirmationId, QStringLiteral("C"));
    EXPECT_FALSE(a.canConfirm);
    EXPECT_TRUE(a.canRevokeOwn);
    EXPECT_EQ(a.activeConfirmations[0].userId, QStringLiteral("me"));
    EXPECT_EQ(a.activeConfirmations[0].displayName, QStringLiteral("我"));
    EXPECT_EQ(a.activeConfirmations[0].avatarPreset, QStringLiteral("p3"));
    EXPECT_EQ(r->executionStatus, ExecutionStatus::inProgress);
    // A is the sole precondition, so its one confirmation completes that gate.
    EXPECT_TRUE(r->gates.preconditionsComplete);
    EXPECT_TRUE(r->items[1].blockedBy.isEmpty()) << "B no longer waits for A";
    EXPECT_EQ(r->updatedAt, mine.occurredAt);
    // Applying it again changes nothing: the sequence is no longer greater.
    EXPECT_EQ(applyTaskEventToSnapshot(me, mine, *r)->items[0].activeConfirmations.size(), 1);

    // Someone else's, with the user from the actor object, sorted by sequence.
    TaskSnapshot o = snapshot();
    // The stored list is deliberately out of order, 7 before 5. Merely inserting 6 somewhere could
    // not give 5, 6, 7, so the whole list has to be sorted.
    o.items[2].activeConfirmations = {ConfirmationView{"x7", "u7", "七", "HUMAN", at(1), 7},
                                      ConfirmationView{"x5", "u5", "五", "HUMAN", at(1), 5}};
    auto other = ev(10, "ITEM_CONFIRMED", QStringLiteral("C"), R"({"confirmationId":"x6"})");
    other.actor = boost::json::parse(R"({"id":"u6"})").as_object();
    // Lowering the snapshot to 5 lets an event with sequence 6 count as new, which places it
    // between the two stored confirmations.
    o.lastEventSequence = 5;
    other.sequence = 6;
    const auto ro = applyTaskEventToSnapshot(me, other, o);
    ASSERT_TRUE(ro);
    QStringList order;
    for (const auto &c : ro->items[2].activeConfirmations)
        order << c.id;
    EXPECT_EQ(order, (QStringList{"x5", "x6", "x7"}));
    EXPECT_EQ(ro->items[2].activeConfirmations[1].userId, QStringLiteral("u6"));
    EXPECT_TRUE(ro->items[2].canConfirm) << "not mine";
    // No actor at all: empty user and name.
    const auto bare = applyTaskEventToSnapshot(
        me, ev(10, "ITEM_CONFIRMED", QStringLiteral("C"), R"({"confirmationId":"k"})"), snapshot());
    EXPECT_EQ(bare->items[2].activeConfirmations[0].userId, QString());
    EXPECT_EQ(bare->items[2].activeConfirmations[0].displayName, QString());

    // Revoking my last confirmation of the only other action item.
    TaskSnapshot only = *r;
    // With C gone B is the one action left, so confirming B alone completes the actions. A is
    // confirmed already, which makes the final item ready as well.
    only.items.removeAt(2); // C gone: A (done), B, F
    TaskSnapshot confirmedB = *applyTaskEventToSnapshot(
        me, ev(11, "ITEM_CONFIRMED", QStringLiteral("B"), R"({"confirmationId":"cb"})"), only);
    EXPECT_TRUE(confirmedB.gates.actionsComplete);
    EXPECT_TRUE(confirmedB.gates.finalReady);
    // The revocation names no actor: the confirmation is found by its id on the given item.
    const auto rv = applyTaskEventToSnapshot(
        me, ev(12, "ITEM_CONFIRMATION_REVOKED", QStringLiteral("B"), R"({"confirmationId":"cb"})"), confirmedB);
    ASSERT_TRUE(rv);
    EXPECT_FALSE(rv->items[1].confirmed);
    EXPECT_FALSE(rv->gates.actionsComplete);
    EXPECT_FALSE(rv->gates.finalReady);
    // This revokes my own confirmation of A, so the rights must swap back: canConfirm returns and
    // canRevokeOwn goes. The version follows itemVersion, from 4 to 6.
    const auto revoke =
        ev(13, "ITEM_CONFIRMATION_REVOKED", QStringLiteral("A"), R"({"confirmationId":"C","itemVersion":6})");
    const auto mineRevoked = applyTaskEventToSnapshot(me, revoke, *rv);
    ASSERT_TRUE(mineRevoked);
    EXPECT_FALSE(mineRevoked->items[0].myConfirmationId);
    EXPECT_TRUE(mineRevoked->items[0].canConfirm);
    EXPECT_FALSE(mineRevoked->items[0].canRevokeOwn);
    EXPECT_EQ(mineRevoked->items[0].currentVersion, 6);
    // Undoing a precondition reaches its dependents: A is open again, so B waits for it again.
    EXPECT_EQ(mineRevoked->items[1].blockedBy, QStringList{"A"});
    // B's confirmation went with event 12 and A's with event 13, so none is left and the task
    // falls back from in progress to not started.
    EXPECT_EQ(mineRevoked->executionStatus, ExecutionStatus::notStarted);
}

// The confirm rights of A B C F as the service would answer them, e.g. "1000".
QString rights(const TaskSnapshot &s)
{
    QString out;
    for (const auto &i : s.items)
        out += i.canConfirm ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The event stream carries no confirm rights, so the applier has to work them out whenever a gate
// opens or closes. Each case plays a few events and compares the rights of all four items as one
// string.
TEST(ApplyTaskEvent, GateOpeningsAndClosingsRecomputeTheConfirmRights)
{
    // Nothing done yet: only A is open; B waits for A, C for the precondition
    // gate, F for everything.
    TaskSnapshot fresh = snapshot();
    // Without this capability an opened gate grants nothing, as one of the cases below shows.
    fresh.capabilities.canConfirmAny = true;
    for (int i = 1; i < 4; ++i)
        fresh.items[i].canConfirm = false;
    // The rights change when a gate moves, so the starting gates must match the items; snapshot()
    // leaves them at their defaults.
    fresh.gates = TaskGates::computeFor(fresh.items);
    // The temporary UTF-8 buffer lives until ev() returns, and ev() parses it at once, so no
    // pointer outlives it.
    auto confirm = [](qint64 seq, const char *item, const char *id, const char *actor) {
        auto e = ev(seq, "ITEM_CONFIRMED", QString::fromLatin1(item),
                    QStringLiteral(R"({"confirmationId":"%1"})").arg(QLatin1String(id)).toUtf8().constData());
        e.actorUserId = QString::fromLatin1(actor);
        return e;
    };
    auto revoke = [](qint64 seq, const char *item, const char *id) {
        return ev(seq, "ITEM_CONFIRMATION_REVOKED", QString::fromLatin1(item),
                  QStringLiteral(R"({"confirmationId":"%1"})").arg(QLatin1String(id)).toUtf8().constData());
    };

    struct Case {
        const char *what;
        std::function<void(TaskSnapshot &)> before;
        std::vector<RealtimeTaskEvent> events;
        const char *rights;
    } cases[] = {
        {"a peer confirms the precondition: both actions open, A awaits my co-signature",
         {},
         {confirm(10, "A", "pa", "peer")},
         "1110"},
        {"I confirm it: A is mine, the actions open", {}, {confirm(10, "A", "ma", "me")}, "0110"},
        {"the precondition revoked again: the actions close",
         {},
         {confirm(10, "A", "pa", "peer"), revoke(11, "A", "pa")},
         "1000"},
        {"every action done: the final item opens",
         {},
         {confirm(10, "A", "pa", "peer"), confirm(11, "B", "pb", "peer"), confirm(12, "C", "pc", "peer")},
         "1111"},
        {"a user who may confirm nothing gains nothing from an opened gate",
         [](TaskSnapshot &s) {
             // A's own right is cleared too, so the start is "0000" and a single 1 in the result
             // would come from the gate that opened.
             s.capabilities.canConfirmAny = false;
             s.items[0].canConfirm = false;
         },
         {confirm(10, "A", "pa", "peer")},
         "0000"},
        {"a voided task opens nothing",
         [](TaskSnapshot &s) { s.lifecycleStatus = QStringLiteral("CANCELLED"); },
         {confirm(10, "A", "pa", "peer")},
         "1000"},
        {"an item whose gate did not move keeps the service's answer",
         [](TaskSnapshot &s) {
             // A done and the actions open, but C is not the user's to confirm.
             s.items[0].activeConfirmations = {ConfirmationView{"pa", "peer", "林", "HUMAN", at(1), 9}};
             // The list is cleared by hand because the confirmation was put in directly, not
             // through an event that would have unblocked B.
             s.items[1].blockedBy.clear();
             s.items[1].canConfirm = true;
             // The precondition gate is now open before the first event. Confirming B does not
             // move it, so C keeps the refusal it started with, and F stays closed because C is
             // not done: "1100". The title event after it must not trigger a recomputation either.
             s.gates = TaskGates::computeFor(s.items);
         },
         {confirm(10, "B", "pb", "peer"), ev(11, "TASK_UPDATED", {}, R"({"title":"新"})")},
         "1100"},
    };
    for (const Case &c : cases) {
        TaskSnapshot s = fresh;
        // An empty function stands for a case that starts from the unchanged task, and calling it
        // would throw.
        if (c.before)
            c.before(s);
        // Each result becomes the next input, so the second and third events see the gates that
        // the earlier ones moved.
        for (const RealtimeTaskEvent &e : c.events) {
            const auto next = applyTaskEventToSnapshot(me, e, s);
            ASSERT_TRUE(next) << c.what;
            s = *next;
        }
        EXPECT_EQ(rights(s), QString::fromLatin1(c.rights)) << c.what;
    }
}

// Covers the events that change the item list itself: new content, additions, removals, new order
// and new dependencies. Each has to keep blockedBy in step with the items that remain.
TEST(ApplyTaskEvent, ItemEdits)
{
    TaskSnapshot s = snapshot();
    s.items[0].confirmed = true;
    s.items[0].activeConfirmations = {ConfirmationView{"c", "me", "我", "HUMAN", at(1), 3}};
    s.items[0].myConfirmationId = QStringLiteral("c");
    s.items[0].canRevokeOwn = true;
    // A counts as done at the start, so B waits for nothing and the edit below has something to
    // undo.
    s.items[1].blockedBy = {};

    const auto modified = applyTaskEventToSnapshot(
        me, ev(10, "ITEM_MODIFIED", QStringLiteral("A"), R"({"toVersion":5,"item":{"content":{"text":"改"}}})"), s);
    ASSERT_TRUE(modified);
    const TaskItemView &a = modified->items[0];
    EXPECT_EQ(a.content.text, QStringLiteral("改"));
    EXPECT_TRUE(a.edited);
    EXPECT_FALSE(a.confirmed);
    EXPECT_TRUE(a.activeConfirmations.isEmpty());
    EXPECT_FALSE(a.myConfirmationId);
    EXPECT_FALSE(a.canRevokeOwn);
    EXPECT_TRUE(a.canConfirm);
    EXPECT_EQ(a.currentVersion, 5);
    EXPECT_EQ(modified->items[1].blockedBy, QStringList{"A"});

    // Added without sortOrder: after the others, version 1, not confirmable.
    TaskSnapshot five = s;
    // E raises the highest sortOrder from 3 to 4, so the added item must get 5.
    five.items.append(item("E", ItemKind::action, 4));
    const auto added = applyTaskEventToSnapshot(
        me,
        ev(10, "ITEM_ADDED", {}, R"({"item":{"id":"N","kind":"ACTION","content":{"text":"新"},"dependsOn":["Q",1]}})"),
        five);
    ASSERT_TRUE(added);
    const TaskItemView &n = added->items.last();
    EXPECT_EQ(n.sortOrder, 5);
    EXPECT_EQ(n.currentVersion, 1);
    EXPECT_FALSE(n.canConfirm);
    // The number 1 in the payload's list is dropped because it isn't a string, while "Q" stays
    // although no such item exists.
    EXPECT_EQ(n.dependsOn, QStringList{"Q"});
    EXPECT_EQ(n.blockedBy, QStringList{"Q"}) << "an unknown id counts as not done";

    // Removing A frees B at once: nothing waits for an item that is gone.
    TaskSnapshot open = snapshot();
    const auto removed = applyTaskEventToSnapshot(me, ev(10, "ITEM_REMOVED", QStringLiteral("A")), open);
    ASSERT_TRUE(removed);
    EXPECT_EQ(ids(*removed), (QStringList{"B", "C", "F"}));
    // The removed id is taken out of dependsOn as well as blockedBy. If it stayed in dependsOn, it
    // would later count as an unknown id and block B for good.
    EXPECT_TRUE(removed->items[0].dependsOn.isEmpty());
    EXPECT_TRUE(removed->items[0].blockedBy.isEmpty());
    // No precondition is left, and an empty group counts as complete.
    EXPECT_TRUE(removed->gates.preconditionsComplete);

    const auto reordered =
        applyTaskEventToSnapshot(me, ev(10, "ITEM_REORDERED", {}, R"({"itemIds":["B","A","B"]})"), open);
    EXPECT_EQ(ids(*reordered), (QStringList{"A", "B", "C", "F"})) << "a repeated id keeps its last index";
    // Listed items come first in the given order, and the unlisted B and F follow in the order
    // they had.
    const auto swapped = applyTaskEventToSnapshot(me, ev(10, "ITEM_REORDERED", {}, R"({"itemIds":["C","A"]})"), open);
    EXPECT_EQ(ids(*swapped), (QStringList{"C", "A", "B", "F"}));
    EXPECT_EQ(swapped->items[0].sortOrder, 2) << "sortOrder values are kept";

    // The new list replaces the old one, and blockedBy is derived from it at once: A is
    // unconfirmed, so C now waits for it.
    const auto deps =
        applyTaskEventToSnapshot(me, ev(10, "ITEM_DEPENDENCIES_CHANGED", QStringLiteral("C"), R"({"to":["A"]})"), open);
    EXPECT_EQ(deps->items[2].blockedBy, QStringList{"A"});
}

TEST(ApplyTaskEvent, TaskFields)
{
    const TaskSnapshot s = snapshot();
    const auto updated =
        applyTaskEventToSnapshot(me, ev(10, "TASK_UPDATED", {}, R"({"title":"新","description":""})"), s);
    EXPECT_EQ(updated->title, QStringLiteral("新"));
    // An empty string in the payload is treated as if the field were absent, so the old
    // description stays.
    EXPECT_EQ(updated->description, QStringLiteral("说明"));

    // "to" takes precedence over "priority"; a null "to" falls through to "priority", and with
    // neither the result is normal.
    struct {
        const char *payload;
        TaskPriority expected;
    } priorities[] = {{R"({"to":"URGENT"})", TaskPriority::urgent},
                      {R"({"to":null,"priority":"URGENT"})", TaskPriority::urgent},
                      {R"({"to":"NORMAL","priority":"URGENT"})", TaskPriority::normal},
                      {"{}", TaskPriority::normal}};
    for (const auto &p : priorities)
        EXPECT_EQ(applyTaskEventToSnapshot(me, ev(10, "TASK_PRIORITY_CHANGED", {}, p.payload), s)->priority, p.expected)
            << p.payload;

    // Completing twice keeps the first completion time: event 11 does not move at(10) to at(11).
    const auto done = applyTaskEventToSnapshot(me, ev(10, "TASK_COMPLETED"), s);
    const auto again = applyTaskEventToSnapshot(me, ev(11, "TASK_COMPLETED"), *done);
    EXPECT_EQ(again->completedAt, at(10));
    EXPECT_EQ(again->executionStatus, ExecutionStatus::completed);
    // Once completed, the status no longer follows the confirmations. Adding and then revoking one
    // would otherwise take it back to in progress or not started.
    auto confirmed = applyTaskEventToSnapshot(
        me, ev(12, "ITEM_CONFIRMED", QStringLiteral("C"), R"({"confirmationId":"k"})"), *again);
    const auto revoked = applyTaskEventToSnapshot(
        me, ev(13, "ITEM_CONFIRMATION_REVOKED", QStringLiteral("C"), R"({"confirmationId":"k"})"), *confirmed);
    EXPECT_EQ(revoked->executionStatus, ExecutionStatus::completed);

    const auto cancelled = applyTaskEventToSnapshot(me, ev(10, "TASK_CANCELLED", {}, R"({"reason":"不做了"})"), s);
    EXPECT_TRUE(cancelled->isCancelled());
    EXPECT_EQ(cancelled->cancelReason, QStringLiteral("不做了"));
    EXPECT_EQ(cancelled->cancelledAt, at(10));

    // The payload has just the user id, and the display name comes from the event's summary. The
    // same event without any name can't be applied, as the u9 case above shows.
    const auto summaryOnly = [] {
        auto e = ev(10, "TASK_ASSIGNEE_ADDED", {}, R"({"userId":"u3"})");
        e.summary = boost::json::parse(R"({"displayName":"丙"})").as_object();
        return e;
    }();
    const auto assigned = applyTaskEventToSnapshot(me, summaryOnly, s);
    ASSERT_EQ(assigned->assignees.size(), 1);
    EXPECT_EQ(assigned->assignees[0], (AssigneeView{"u3", "丙", std::nullopt}));
    const auto unassigned =
        applyTaskEventToSnapshot(me, ev(11, "TASK_ASSIGNEE_REMOVED", {}, R"({"userId":"u3"})"), *assigned);
    EXPECT_TRUE(unassigned->assignees.isEmpty());
    EXPECT_TRUE(unassigned->capabilities.canEditTask) << "other fields are kept";
}

// List rows hold less than a snapshot, so their rules differ: versions stand in for the last
// sequence, and events that a row can't show leave it untouched instead of asking for a fetch.
TEST(ApplyTaskEventToListItem, Rows)
{
    TaskListItem row;
    row.id = QStringLiteral("t1");
    row.title = QStringLiteral("旧");
    row.description = QStringLiteral("说明");
    row.taskVersion = 20;
    row.counts.actionsTotal = 3;
    // A completion time that is already set, to check that a later completion event keeps it.
    row.completedAt = at(1);

    EXPECT_EQ(applyTaskEventToListItem(row, ev(0, "TASK_UPDATED", {}, R"({"title":"新"})"))->title,
              QStringLiteral("旧"));
    const auto updated =
        applyTaskEventToListItem(row, ev(30, "TASK_UPDATED", {}, R"({"title":"新","description":""})"));
    EXPECT_EQ(updated->title, QStringLiteral("新"));
    EXPECT_EQ(updated->description, QStringLiteral("说明"));
    EXPECT_EQ(updated->taskVersion, 30);
    EXPECT_EQ(updated->updatedAt, at(30));
    // An event older than the row must not pull its version back: 5 against 20 leaves 20.
    const auto older = applyTaskEventToListItem(row, ev(5, "TASK_UPDATED"));
    EXPECT_EQ(older->taskVersion, 20);

    const auto completed = applyTaskEventToListItem(row, ev(31, "TASK_COMPLETED"));
    EXPECT_EQ(completed->executionStatus, ExecutionStatus::completed);
    EXPECT_EQ(completed->completedAt, at(1));
    const auto cancelled = applyTaskEventToListItem(row, ev(31, "TASK_CANCELLED"));
    EXPECT_TRUE(cancelled->isCancelled());
    EXPECT_EQ(cancelled->cancelledAt, at(31));
    EXPECT_EQ(applyTaskEventToListItem(row, ev(31, "TASK_PRIORITY_CHANGED", {}, R"({"to":"URGENT"})"))->priority,
              TaskPriority::urgent);

    const auto added = applyTaskEventToListItem(
        row, ev(32, "TASK_ASSIGNEE_ADDED", {}, R"({"userId":"u2","assignee":{"id":"u2","displayName":"乙"}})"));
    ASSERT_EQ(added->assignees.size(), 1);
    // The second event has no name for u2, yet it succeeds because the user is already in the row.
    // The u4 event below lacks a name too, but there the user would have to be added, so the
    // result is empty.
    EXPECT_EQ(
        applyTaskEventToListItem(*added, ev(33, "TASK_ASSIGNEE_ADDED", {}, R"({"userId":"u2"})"))->assignees.size(), 1);
    EXPECT_FALSE(applyTaskEventToListItem(row, ev(33, "TASK_ASSIGNEE_ADDED", {}, R"({"userId":"u4"})")));
    EXPECT_FALSE(applyTaskEventToListItem(row, ev(33, "TASK_ASSIGNEE_REMOVED")));
    EXPECT_TRUE(applyTaskEventToListItem(*added, ev(34, "TASK_ASSIGNEE_REMOVED", {}, R"({"userId":"u2"})"))
                    ->assignees.isEmpty());

    // The row comes back with version 20 although the event carries 40. For a snapshot the same
    // deleted and restored events give an empty result.
    for (const char *type : {"ITEM_CONFIRMED", "TASK_DELETED", "TASK_RESTORED"}) {
        const auto same = applyTaskEventToListItem(row, ev(40, type));
        EXPECT_EQ(same->taskVersion, 20) << type;
        EXPECT_EQ(same->counts.actionsTotal, 3) << type;
    }
}

// An assignee object that names another user than payload.userId: checking
// one id and appending the other added the same person again at every repeat
// of the event. Such an event is ignored; an agreeing one is applied once.
TEST(ApplyTaskEvent, AssigneeAddedChecksTheIdItAppends)
{
    const char *disagree = R"({"userId":"u9","assignee":{"id":"u2","displayName":"乙"}})";
    const char *agree = R"({"userId":"u2","assignee":{"id":"u2","displayName":"乙"}})";
    struct {
        const char *payload;
        qsizetype assignees;
    } cases[] = {{disagree, 0}, {agree, 1}};
    // The same payload is sent three times under new sequence numbers, so the sequence rule can't
    // hide a repeated append; what keeps u2 from being listed three times is the id check.
    for (const auto &c : cases) {
        TaskSnapshot s = snapshot();
        TaskListItem row;
        row.id = QStringLiteral("t1");
        for (qint64 seq : {10, 11, 12}) {
            const auto next = applyTaskEventToSnapshot(me, ev(seq, "TASK_ASSIGNEE_ADDED", {}, c.payload), s);
            // The disagreeing event still returns a result and advances the sequence to 12; it is
            // ignored, not answered with a fetch.
            ASSERT_TRUE(next) << c.payload;
            s = *next;
            const auto nextRow = applyTaskEventToListItem(row, ev(seq, "TASK_ASSIGNEE_ADDED", {}, c.payload));
            ASSERT_TRUE(nextRow) << c.payload;
            row = *nextRow;
        }
        EXPECT_EQ(s.assignees.size(), c.assignees) << c.payload;
        EXPECT_EQ(s.lastEventSequence, 12) << c.payload;
        EXPECT_EQ(row.assignees.size(), c.assignees) << c.payload;
        // Runs no checks for the disagreeing payload, whose list is empty; the count above covers
        // that case.
        for (const AssigneeView &a : s.assignees)
            EXPECT_EQ(a.id, QStringLiteral("u2"));
    }
}

// A timeline entry may have no actor, but a partial one is refused: an actor with an id and no
// displayName gives no entry. This is stricter than applying a confirmation, where an actor with
// just an id is accepted.
TEST(TimelineFromRealtime, ActorsAndPredicates)
{
    auto e = ev(10, "ITEM_CONFIRMED", QStringLiteral("A"), R"({"confirmationId":"k"})");
    const auto bare = timelineEventFromRealtime(e);
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->actor);
    EXPECT_EQ(bare->sequence, 10);
    e.actor = boost::json::parse(R"({"id":"u1"})").as_object();
    EXPECT_FALSE(timelineEventFromRealtime(e));
    e.actor = boost::json::parse(R"({"id":"u1","displayName":"甲"})").as_object();
    EXPECT_EQ(timelineEventFromRealtime(e)->actor->displayName, QStringLiteral("甲"));

    // The predicates sort event types by the kind of refresh they call for. A removal affects the
    // overview counts, whereas a reorder or a title change does not.
    EXPECT_TRUE(isStructuralListEvent("TASK_PUBLISHED"));
    EXPECT_TRUE(isStructuralListEvent("TASK_RESTORED"));
    EXPECT_FALSE(isStructuralListEvent("TASK_DELETED"));
    EXPECT_TRUE(isOverviewCountEvent("ITEM_REMOVED"));
    EXPECT_FALSE(isOverviewCountEvent("TASK_UPDATED"));
    EXPECT_FALSE(isOverviewCountEvent("ITEM_REORDERED"));
}

// The readers return nothing for a value of the wrong type instead of throwing, so a malformed
// payload can be handled like one without the field.
TEST(PayloadReaders, Loose)
{
    const auto p =
        boost::json::parse(R"({"s":"x","e":"","n":-3.9,"i":7,"b":true,"l":["a",1,"b",null],"o":{}})").as_object();
    EXPECT_EQ(payload::text(p, "s"), QStringLiteral("x"));
    EXPECT_FALSE(payload::text(p, "e"));
    EXPECT_FALSE(payload::text(p, "i"));
    // The fraction is cut off towards zero; rounding down would give -4.
    EXPECT_EQ(payload::number(p, "n"), -3);
    EXPECT_EQ(payload::number(p, "i"), 7);
    EXPECT_FALSE(payload::number(p, "b"));
    // Entries that aren't strings are skipped one by one and do not spoil the rest of the list.
    EXPECT_EQ(payload::textList(p, "l"), (QStringList{"a", "b"}));
    EXPECT_TRUE(payload::textList(p, "o").isEmpty());
    EXPECT_TRUE(payload::textList(p, "missing").isEmpty());
}

// What a snapshot derives from its items, item by item: the fields the
// applier keeps up to date through its index.
QString derived(const TaskSnapshot &s)
{
    QString out = QStringLiteral("g%1%2%3 x%4\n")
                      .arg(s.gates.preconditionsComplete)
                      .arg(s.gates.actionsComplete)
                      .arg(s.gates.finalReady)
                      .arg(int(s.executionStatus));
    // One line for each item, in list order: id, dependencies, blockers, then the confirmation
    // count followed by the confirm flag. In a fresh chain with three dependencies, item-3 reads
    // "item-3 item-2,item-1,item-0|item-2,item-1,item-0|01". The order of items and blockers is
    // therefore compared too, but texts and versions are not.
    for (const auto &i : s.items)
        out += i.id + u' ' + i.dependsOn.join(u',') + u'|' + i.blockedBy.join(u',') + u'|' +
               QString::number(i.activeConfirmations.size()) + (i.canConfirm ? u'1' : u'0') + u'\n';
    return out;
}

// A long chain: item-i depends on the `deps` items before it; the first ten are
// preconditions, the last the final confirmation.
TaskSnapshot chain(int items, int deps)
{
    TaskSnapshot s;
    s.id = QStringLiteral("t1");
    s.lifecycleStatus = QStringLiteral("PUBLISHED");
    s.capabilities.canConfirmAny = true;
    for (int i = 0; i < items; ++i) {
        // Nearest dependency first, stopping at the start of the chain: with three dependencies,
        // item-2 gets item-1 and item-0.
        QStringList on;
        for (int d = 1; d <= deps && i - d >= 0; ++d)
            on << QStringLiteral("item-%1").arg(i - d);
        // The precondition test comes first, so a chain of ten items or fewer has no final
        // confirmation.
        const ItemKind kind = i < 10           ? ItemKind::precondition
                              : i == items - 1 ? ItemKind::finalConfirmation
                                               : ItemKind::action;
        TaskItemView v = item(QStringLiteral("item-%1").arg(i), kind, i, on);
        // Nothing is confirmed in a new chain, so every dependency is also a blocker.
        v.blockedBy = on;
        s.items.append(v);
    }
    s.gates = TaskGates::computeFor(s.items);
    return s;
}

// The index the applier keeps with its results gives what deriving everything
// again from the items gives, over a long mixed stream (confirmations and
// revocations flipping gates, edits, dependency changes, additions, removals
// and reorders).
TEST(ApplyTaskEvent, TheKeptIndexAgreesWithDerivingEverythingAgain)
{
    const int n = 60;
    TaskSnapshot kept = chain(n, 3);
    // The second copy runs through the same events, but has its index dropped before each one.
    TaskSnapshot again = kept;
    // A fixed seed makes the stream the same on every run, so the event number in a failure
    // message can be reproduced.
    quint32 seed = 11;
    auto next = [&seed](quint32 bound) {
        // Unsigned arithmetic wraps around by definition, which this generator relies on. Its
        // lowest bits repeat after short periods, so the shift below drops eight of them before
        // taking the remainder.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    int added = 0;
    for (qint64 seq = 1; seq <= 600; ++seq) {
        // The range grows with the additions so that new items are targeted as well. An id may
        // belong to an item removed earlier, which brings in events that change nothing or can't
        // be applied.
        const QString id = QStringLiteral("item-%1").arg(next(n + added));
        RealtimeTaskEvent e;
        switch (next(8)) {
        case 0:
        case 1:
        case 2:
            e = ev(seq, "ITEM_CONFIRMED", id,
                   QStringLiteral(R"({"confirmationId":"c%1"})").arg(next(3)).toUtf8().constData());
            // Mixing both users exercises the rights that depend on whose confirmation it is.
            e.actorUserId = next(2) ? QStringLiteral("me") : QStringLiteral("u2");
            break;
        case 3:
            e = ev(seq, "ITEM_CONFIRMATION_REVOKED", id,
                   QStringLiteral(R"({"confirmationId":"c%1"})").arg(next(3)).toUtf8().constData());
            break;
        case 4:
            e = ev(seq, "ITEM_MODIFIED", id, R"({"toVersion":9,"item":{"content":{"text":"改"}}})");
            break;
        case 5:
            // The two ids are drawn freely, so an item may depend on itself, on a later item or in
            // a circle. Both routes have to cope with that in the same way.
            e = ev(seq, "ITEM_DEPENDENCIES_CHANGED", id,
                   QStringLiteral(R"({"to":["item-%1","item-%2"]})").arg(next(n)).arg(next(n)).toUtf8().constData());
            break;
        case 6:
            if (next(2)) {
                e = ev(seq, "ITEM_REMOVED", id);
            } else {
                // Raised before the id is built: the first addition becomes item-60, the first
                // number after the chain's 0 to 59.
                ++added;
                e = ev(seq, "ITEM_ADDED", {},
                       QStringLiteral(R"({"item":{"id":"item-%1","kind":"ACTION","content":{"text":"新"},)"
                                      R"("dependsOn":["item-%2"]}})")
                           .arg(n + added - 1)
                           .arg(next(n))
                           .toUtf8()
                           .constData());
            }
            break;
        default:
            e = ev(seq, "ITEM_REORDERED", {},
                   QStringLiteral(R"({"itemIds":["%1","item-0"]})").arg(id).toUtf8().constData());
            break;
        }
        auto a = applyTaskEventToSnapshot(me, e, kept);
        TaskSnapshot fresh = again;
        // Works on a copy with the index removed, which forces the applier to derive everything
        // from the items. Without this the index left by the previous result would be used, and
        // the two routes would be the same.
        fresh.itemIndex.reset();
        auto b = applyTaskEventToSnapshot(me, e, fresh);
        ASSERT_EQ(a.has_value(), b.has_value()) << seq;
        // Neither side could apply the event, so both stay where they are. The next sequence is
        // still higher, and the stream goes on.
        if (!a)
            continue;
        ASSERT_EQ(derived(*a), derived(*b)) << "after event " << seq << " " << e.type.toStdString();
        // The index travels on with this snapshot, so a mistake in it would persist and surface in
        // a later comparison.
        kept = std::move(*a);
        again = std::move(*b);
    }
}

// A confirmation rewrites the confirmed item and the dependents whose blockers
// it cleared, and no other item of a large task; the rest keep their storage.
TEST(ApplyTaskEvent, AConfirmationTouchesOnlyTheItemAndItsDependents)
{
    // With 20 dependencies each, item-500 is needed by item-501 to item-520, and item-521 reaches
    // back no further than item-501.
    TaskSnapshot s = chain(1000, 20);
    // Precondition gates aside: every item before 500 done, so item-500 is the
    // one blocker left of the 20 items after it.
    for (int i = 0; i < 500; ++i)
        s.items[i].confirmed = true;
    for (int i = 0; i < 1000; ++i) {
        QStringList blocked;
        // Dropping the five characters of "item-" leaves the number, and dependencies below 500
        // are done. Item-510 thus keeps ten blockers, 509 down to 500, and item-500 keeps none.
        for (const QString &d : s.items[i].dependsOn)
            if (d.mid(5).toInt() >= 500)
                blocked << d;
        s.items[i].blockedBy = blocked;
        s.items[i].canConfirm = blocked.isEmpty() && i < 999;
    }
    s.gates = TaskGates::computeFor(s.items);

    // The first event builds the index; the final confirmation has no dependents.
    TaskApplyStats stats;
    // The item isn't confirmable for the user, yet the event applies: an event reports what has
    // happened and isn't checked against canConfirm.
    const auto first = applyTaskEventToSnapshot(
        me, ev(1, "ITEM_CONFIRMED", QStringLiteral("item-999"), R"({"confirmationId":"c0"})"), s, &stats);
    ASSERT_TRUE(first);
    EXPECT_EQ(stats.itemsRewritten, 1);

    const auto out = applyTaskEventToSnapshot(
        me, ev(2, "ITEM_CONFIRMED", QStringLiteral("item-500"), R"({"confirmationId":"c1"})"), *first, &stats);
    ASSERT_TRUE(out);
    // item-500 itself; item-501 ... item-520 lose their blocker item-500, and
    // item-501, blocked by nothing else, opens.
    EXPECT_EQ(stats.itemsRewritten, 21);
    // The same stats object was passed to both calls, and the count above is 21, not 22: it
    // describes the latest call and does not add up.
    EXPECT_TRUE(out->items[501].blockedBy.isEmpty());
    EXPECT_TRUE(out->items[501].canConfirm);
    // Item-502 waited for 501 and 500, so one blocker is left and it stays closed.
    EXPECT_EQ(out->items[502].blockedBy, QStringList{"item-501"});
    EXPECT_FALSE(out->items[502].canConfirm);
    // It had all 20 items from 519 down to 500 as blockers and loses just the last.
    EXPECT_EQ(out->items[520].blockedBy.size(), 19);
    // Every other item is the input's own stored item, not a copy of it.
    QList<int> copied;
    for (int i = 0; i < 1000; ++i)
        if (!out->items.sharesItem(i, first->items, i))
            copied << i;
    // The indices are collected in rising order without repeats, so 21 of them with 500 first and
    // 520 last must be exactly 500 to 520.
    ASSERT_EQ(copied.size(), 21);
    EXPECT_EQ(copied.first(), 500);
    EXPECT_EQ(copied.last(), 520);
    EXPECT_EQ(first->items[700].blockedBy, s.items[700].blockedBy) << "the input is left as it was";

    // A revocation reopens exactly the same set.
    const auto back = applyTaskEventToSnapshot(
        me, ev(3, "ITEM_CONFIRMATION_REVOKED", QStringLiteral("item-500"), R"({"confirmationId":"c1"})"), *out, &stats);
    ASSERT_TRUE(back);
    EXPECT_EQ(stats.itemsRewritten, 21);
    // The comparison includes the order of the blockers, so item-500 has to return to the place it
    // had in each list.
    EXPECT_EQ(derived(*back), derived(*first));
}

} // namespace
} // namespace orvane
