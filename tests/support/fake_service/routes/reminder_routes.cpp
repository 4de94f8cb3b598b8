// The reminders resource: each user's reminders and reminder lists, the hub's
// summary and the smart views reckoned in the `timezone` query's zone, search,
// snooze, complete (a repeating reminder moves on) and reopen. Every write
// answers the whole record and publishes "reminder.changed" to its owner. The
// state is FakeReminders'.

#include "support/fake_service/fake_reminders.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

// The length limits count UTF-16 units. The error texts below spell these numbers out, so a
// changed limit needs its message changed too.
constexpr int kMaxTitle = 200;
constexpr int kMaxNotes = 2000;
constexpr int kMaxListName = 40;
constexpr int kMaxReminderLimit = 200;
// Seven days in minutes: 7 * 24 * 60 = 10080, the number in the snooze route's message.
constexpr qint64 kMaxSnoozeMinutes = 7 * 24 * 60;

// The accepted spellings for oneOf(), matched exactly and with case: "LOW" passes and "low" does
// not.
const QStringList kPriorities{QStringLiteral("NONE"), QStringLiteral("LOW"), QStringLiteral("MEDIUM"),
                              QStringLiteral("HIGH")};
const QStringList kRepeatRules{QStringLiteral("NONE"), QStringLiteral("DAILY"), QStringLiteral("WEEKDAYS"),
                               QStringLiteral("WEEKLY"), QStringLiteral("MONTHLY")};

// Builds the 404 and returns it. The caller has to throw it, or the handler would carry on.
FakeResponse reminderNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("REMINDER_NOT_FOUND"), QStringLiteral("Reminder not found"));
}

FakeResponse listNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("REMINDER_LIST_NOT_FOUND"), QStringLiteral("Reminder list not found"));
}

// Reads a field that must be one of a fixed set, and throws an error naming that field otherwise.
// Callers first check that the field is there or not null, which is how an optional field stays
// optional.
QString oneOf(FakeService &s, const Body &body, const char *name, const QStringList &allowed)
{
    const QString value = body.text(name);
    if (!allowed.contains(value))
        throw invalid(s, name, "is not one of the allowed values");
    return value;
}

// Turns the field's text into a point in time, or throws. A null has no meaning here, so callers
// deal with it first: creation skips the field, and the update clears the time.
Instant moment(FakeService &s, const Body &body, const char *name)
{
    const std::optional<Instant> t = parseIso8601(body.text(name));
    if (!t)
        throw invalid(s, name, "must be an ISO-8601 time");
    return *t;
}

QString title(FakeService &s, const Body &body)
{
    const QString t = body.text("title");
    // Trimming serves the blank test alone. The title is stored as sent, with its outer spaces,
    // and these count towards the 200. listName() differs: it trims first, then measures and keeps
    // the trimmed name.
    if (t.trimmed().isEmpty())
        throw invalid(s, "title", "must not be blank");
    if (t.size() > kMaxTitle)
        throw invalid(s, "title", "must be at most 200 characters");
    return t;
}

QString notes(FakeService &s, const Body &body)
{
    const QString n = body.text("notes");
    // Unlike a title, notes may be empty or blank. Only the length is limited.
    if (n.size() > kMaxNotes)
        throw invalid(s, "notes", "must be at most 2000 characters");
    return n;
}

QString zoneName(FakeService &s, const Body &body)
{
    const QString zone = body.text("repeatTimezone");
    // The zone is built just to find out whether the name is known. The name itself is what the
    // reminder keeps.
    if (!QTimeZone(zone.toUtf8()).isValid())
        throw invalid(s, "repeatTimezone", "is not a known time zone");
    return zone;
}

QString listName(FakeService &s, const Body &body)
{
    const QString name = body.text("name").trimmed();
    if (name.isEmpty())
        throw invalid(s, "name", "must not be blank");
    if (name.size() > kMaxListName)
        throw invalid(s, "name", "must be at most 40 characters");
    return name;
}

// The list named by the body's `listId`, which must be the user's.
QString ownListId(FakeService &s, FakeReminders &reminders, const QString &userId, const Body &body)
{
    // The lookup is made under the user's id, so another user's list gives the same 404 as one
    // that does not exist. Without this check a reminder could be filed in a list its owner does
    // not have.
    const QString id = body.text("listId");
    if (!reminders.findList(userId, id))
        throw listNotFound(s);
    return id;
}

FakeReminderView viewOf(FakeService &s, const FakeRequest &r)
{
    // Without a `view` parameter the answer is None, which is not the same value as All. A name
    // outside the table below is an error and does not fall back to None.
    const std::optional<QString> view = r.queryValue(QStringLiteral("view"));
    if (!view)
        return FakeReminderView::None;
    // Built on the first call and shared by later ones. A new view needs an entry here and a word
    // in the message below.
    static const QHash<QString, FakeReminderView> views{{QStringLiteral("today"), FakeReminderView::Today},
                                                        {QStringLiteral("scheduled"), FakeReminderView::Scheduled},
                                                        {QStringLiteral("flagged"), FakeReminderView::Flagged},
                                                        {QStringLiteral("all"), FakeReminderView::All},
                                                        {QStringLiteral("completed"), FakeReminderView::Completed}};
    const auto it = views.constFind(*view);
    if (it == views.constEnd())
        throw invalid(s, "view", "must be today, scheduled, flagged, all or completed");
    return *it;
}

// The zone in which the summary and the views reckon their days. A request without the parameter
// gets kFakeReminderZone, while an unknown name is refused and does not fall back to it.
QTimeZone zoneOf(FakeService &s, const FakeRequest &r)
{
    const QString name = r.queryValue(QStringLiteral("timezone")).value_or(QString::fromLatin1(kFakeReminderZone));
    const QTimeZone zone(name.toUtf8());
    if (!zone.isValid())
        throw invalid(s, "timezone", "is not a known time zone");
    return zone;
}

} // namespace

void installReminderRoutes(FakeService &service)
{
    FakeService *s = &service;
    // The reminders object is looked up once and its address is captured by the handlers, so it
    // has to live as long as the routes do.
    FakeReminders *rem = &fakeReminders(service);

    // The common start of the routes for a single reminder: sign-in first, then the reminder
    // looked up under that user's id. Someone else's reminder therefore gives 404. The pointers
    // lead to the stored records, so a write through them is a write to the state.
    const auto own = [s, rem](const FakeRequest &r) -> std::pair<const FakeAccount *, FakeReminder *> {
        const FakeAccount &user = s->requireUser(r);
        FakeReminder *reminder = rem->find(user.id, param(r, "id"));
        if (!reminder)
            throw reminderNotFound(*s);
        return {&user, reminder};
    };
    // Answers the reminder after a write and tells its owner.
    const auto written = [s, rem](FakeReminder &reminder, const char *action, int status = 200) {
        // The JSON is built once, after the change, and goes into both the event and the reply, so
        // the two cannot differ. Call this only when the record is in its final state.
        const boost::json::object json = rem->reminderJson(reminder);
        rem->publishChanged(reminder.userId, QString::fromLatin1(action), reminder.id, json);
        return s->ok(json, status);
    };

    service.on("GET", QStringLiteral("/reminders/summary"), [s, rem](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(rem->summaryJson(user.id, zoneOf(*s, r)));
    });
    service.on("GET", QStringLiteral("/reminders"), [s, rem](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const QTimeZone zone = zoneOf(*s, r);
        bool ok = true;
        // The default is written as text so that it takes the same path as a sent value. toInt()
        // clears ok for text that is no number, and the range check then refuses values such as 0
        // or 201.
        const int limit = r.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("100")).toInt(&ok);
        if (!ok || limit < 1 || limit > kMaxReminderLimit)
            throw invalid(*s, "limit", "limit must be 1 to 200");
        std::optional<QString> listId = r.queryValue(QStringLiteral("listId"));
        // An empty `listId` counts as no filter, not as a search for a list with an empty id.
        if (listId && listId->isEmpty())
            listId.reset();
        const QString q = r.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
        boost::json::array items;
        // viewOf() runs once, before the first item is built, so a wrong view throws without a
        // partial answer.
        for (const FakeReminder *x : rem->select(user.id, viewOf(*s, r), zone, listId, q, limit))
            items.push_back(rem->reminderJson(*x));
        return s->ok(boost::json::object{{"items", std::move(items)}});
    });
    service.on("POST", QStringLiteral("/reminders"), [s, rem, written](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const Body body(*s, r);
        // Collects the checked fields apart from the state. A check that throws leaves nothing
        // behind, because add() is reached only at the end. Fields that are null keep the draft's
        // own defaults.
        FakeReminderDraft draft;
        draft.title = title(*s, body);
        if (!body.isNull("listId"))
            draft.listId = ownListId(*s, *rem, user.id, body);
        if (!body.isNull("notes"))
            draft.notes = notes(*s, body);
        if (!body.isNull("priority"))
            draft.priority = oneOf(*s, body, "priority", kPriorities);
        if (!body.isNull("flagged"))
            draft.flagged = body.flag("flagged");
        if (!body.isNull("remindAt"))
            draft.remindAt = moment(*s, body, "remindAt");
        if (!body.isNull("repeatRule"))
            draft.repeatRule = oneOf(*s, body, "repeatRule", kRepeatRules);
        if (!body.isNull("repeatTimezone"))
            draft.repeatTimezone = zoneName(*s, body);
        draft.sourceConversationId = body.optionalText("sourceConversationId");
        draft.sourceMessageId = body.optionalText("sourceMessageId");
        // add() hands back the stored reminder, so the event and the 201 reply show the record as
        // it was filed.
        return written(rem->add(user.id, std::move(draft)), "created", 201);
    });
    service.on("PATCH", QStringLiteral("/reminders/{id}"), [s, rem, own, written](const FakeRequest &r) {
        auto [user, reminder] = own(r);
        const Body body(*s, r);
        // Everything is checked before anything changes.
        FakeReminder next = *reminder;
        bool timeChanged = false;
        if (body.has("listId"))
            next.listId = ownListId(*s, *rem, user->id, body);
        if (body.has("title"))
            next.title = title(*s, body);
        // Here null has a meaning of its own: an absent field keeps the notes and a null removes
        // them. The same holds for remindAt below.
        if (body.has("notes"))
            next.notes = body.isNull("notes") ? std::nullopt : std::optional<QString>(notes(*s, body));
        if (body.has("priority"))
            next.priority = oneOf(*s, body, "priority", kPriorities);
        if (body.has("flagged"))
            next.flagged = body.flag("flagged");
        if (body.has("remindAt")) {
            next.remindAt =
                body.isNull("remindAt") ? std::nullopt : std::optional<Instant>(moment(*s, body, "remindAt"));
            // Compares with the stored value, so sending the same time again does not count as a
            // change. This has to happen before the copy is moved over the stored reminder.
            timeChanged = next.remindAt != reminder->remindAt;
        }
        if (body.has("repeatRule")) {
            next.repeatRule = oneOf(*s, body, "repeatRule", kRepeatRules);
            // Keeps a change already found in remindAt. A plain assignment would lose it when the
            // rule is sent but stays the same.
            timeChanged = timeChanged || next.repeatRule != reminder->repeatRule;
        }
        if (body.has("repeatTimezone"))
            next.repeatTimezone = zoneName(*s, body);
        *reminder = std::move(next);
        // Runs on the stored reminder after the new values are in and before written(), so
        // whatever it adjusts is part of the event and the reply.
        rem->touched(*reminder, timeChanged);
        return written(*reminder, "updated");
    });
    service.on("DELETE", QStringLiteral("/reminders/{id}"), [s, rem, own](const FakeRequest &r) {
        auto [user, reminder] = own(r);
        // The id and the last JSON are taken before remove(), as the pointer must not be used once
        // the reminder is gone. The event then carries the reminder's last state.
        const QString id = reminder->id;
        const boost::json::object last = rem->reminderJson(*reminder);
        rem->remove(user->id, id);
        rem->publishChanged(user->id, QStringLiteral("deleted"), id, last);
        return s->noContent();
    });
    service.on("POST", QStringLiteral("/reminders/{id}/snooze"), [s, rem, own, written](const FakeRequest &r) {
        auto [user, reminder] = own(r);
        const Body body(*s, r);
        const qint64 minutes = body.integer("minutes");
        // The range is checked on the 64-bit value, before the cast to int below. A huge number is
        // thus refused and not cut down to a valid one.
        if (minutes < 1 || minutes > kMaxSnoozeMinutes)
            throw invalid(*s, "minutes", "must be 1 to 10080");
        // Checked after the minutes, so a bad number on a completed reminder gets the validation
        // error and not this 409.
        if (reminder->completed)
            throw s->error(409, QStringLiteral("REMINDER_COMPLETED"),
                           QStringLiteral("A completed reminder cannot be snoozed"));
        rem->snooze(*reminder, int(minutes));
        return written(*reminder, "snoozed");
    });
    service.on("POST", QStringLiteral("/reminders/{id}/complete"), [s, rem, own, written](const FakeRequest &r) {
        auto [user, reminder] = own(r);
        const Body body(*s, r, true);
        // The event's action is "completed" for a repeating reminder too, even though it moves on
        // to its next time. A listener has to read the reminder's JSON to see the state it ended
        // in.
        rem->complete(*reminder);
        return written(*reminder, "completed");
    });
    service.on("POST", QStringLiteral("/reminders/{id}/reopen"), [s, rem, own, written](const FakeRequest &r) {
        auto [user, reminder] = own(r);
        const Body body(*s, r, true);
        rem->reopen(*reminder);
        return written(*reminder, "reopened");
    });

    service.on("POST", QStringLiteral("/reminder-lists"), [s, rem](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const Body body(*s, r);
        const QString name = listName(*s, body);
        // A null color or icon gets the default, "iris" or "list". Other texts are passed on as
        // sent, with no check against a set of known names.
        const QString color = body.isNull("color") ? QStringLiteral("iris") : body.text("color");
        const QString icon = body.isNull("icon") ? QStringLiteral("list") : body.text("icon");
        FakeReminderList &list = rem->addList(user.id, name, color, icon);
        // List events carry the list's id but no JSON, unlike the events of reminders.
        rem->publishChanged(user.id, QStringLiteral("list_created"), list.id);
        return s->ok(rem->listJson(list), 201);
    });
    service.on("PATCH", QStringLiteral("/reminder-lists/{id}"), [s, rem](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeReminderList *list = rem->findList(user.id, param(r, "id"));
        if (!list)
            throw listNotFound(*s);
        const Body body(*s, r);
        // The new values are gathered in locals first, so a refused name leaves the list
        // untouched. A name that is present always goes through listName(), while a null color or
        // icon keeps the old one.
        const QString name = body.has("name") ? listName(*s, body) : list->name;
        const QString color = body.isNull("color") ? list->color : body.text("color");
        const QString icon = body.isNull("icon") ? list->icon : body.text("icon");
        list->name = name;
        list->color = color;
        list->icon = icon;
        // Rounded down to whole microseconds: 12.3456789 s becomes 12.345678 s. The conversion is
        // explicit because chrono does not turn a finer time into a coarser one by itself.
        list->updatedAt = std::chrono::floor<std::chrono::microseconds>(Clock::instance().now());
        rem->publishChanged(user.id, QStringLiteral("list_updated"), list->id);
        return s->ok(rem->listJson(*list));
    });
    service.on("DELETE", QStringLiteral("/reminder-lists/{id}"), [s, rem](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // The handler's own copy of the id. The event after removeList() needs it, and the list
        // pointer must not be read by then.
        const QString id = param(r, "id");
        const FakeReminderList *list = rem->findList(user.id, id);
        if (!list)
            throw listNotFound(*s);
        // Tested before anything is removed, so the default list stays and no event goes out.
        if (list->isDefault)
            throw s->error(409, QStringLiteral("REMINDER_LIST_DEFAULT"),
                           QStringLiteral("The default reminder list cannot be deleted"));
        rem->removeList(user.id, id);
        rem->publishChanged(user.id, QStringLiteral("list_deleted"), id);
        return s->noContent();
    });
}

} // namespace orvane::test
