/*
 * Holds the reminders and lists of one fake service in memory, works out when each reminder fires
 * next and sends the frames for it. The methods that change a reminder's state or times set its
 * members, let schedule() derive nextFireAt, then call arm(), which points the one shared timer at
 * the earliest nextFireAt; the timer ends in fireDue(), which reschedules and publishes. Views and
 * counts go by dueAt() instead, so a reminder that has fired still shows as overdue. Objects live
 * behind unique_ptr, so references handed out survive growth of the vectors, but not removal.
 * "reminder.changed" goes out only through a separate call of publishChanged().
 */
#include "support/fake_service/fake_reminders.h"

#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"

#include <QDateTime>
#include <QObject>
#include <algorithm>

namespace orvane::test {

namespace {

using fake_helpers::nowInstant;
using fake_helpers::registryOf;
using fake_helpers::storedTimeOrNull;
using fake_helpers::textOrNull;
using fake_helpers::u8;

// The timer looks again at least this often, so that a jump of the system
// clock (or a suspended machine) delays a firing by no more than this.
constexpr qint64 kLongestWaitMs = 60000;
// A repeat is moved on at most this many steps at a time.
constexpr int kMostSteps = 100000;

qint64 epochMs(Instant t)
{
    // Rounds down rather than towards zero, as nextOccurrence() does for its remainder, so the two
    // always add up: 1500 µs before the epoch gives -2 ms and a remainder of 500 µs.
    return std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
}

// The instant's wall-clock time in the zone (milliseconds; the rest is kept by the caller).
QDateTime inZone(Instant t, const QTimeZone &zone)
{
    return QDateTime::fromMSecsSinceEpoch(epochMs(t), zone);
}

// QDateTime carries milliseconds only, so the caller passes the microseconds below them in `rest`;
// without it each repeat would lose them.
Instant fromDateTime(const QDateTime &dt, std::chrono::microseconds rest)
{
    return Instant(std::chrono::milliseconds(dt.toMSecsSinceEpoch())) + rest;
}

// The start of the day after now's date in the zone.
Instant startOfTomorrow(Instant now, const QTimeZone &zone)
{
    // Goes by the calendar date in the zone, not by adding 24 hours, since a day with a clock
    // change is longer or shorter. For Asia/Shanghai, Monday 20:00 UTC is already Tuesday 04:00
    // there, so the result is Wednesday 00:00 local, Tuesday 16:00 UTC.
    const QDate tomorrow = inZone(now, zone).date().addDays(1);
    return fromDateTime(tomorrow.startOfDay(zone), {});
}

// Due moments first, earliest first; then the ones without, oldest first; ties by id.
bool dueOrder(const FakeReminder *a, const FakeReminder *b)
{
    const auto da = a->dueAt();
    const auto db = b->dueAt();
    if (da.has_value() != db.has_value())
        return da.has_value();
    // Past the check above both moments are set or both are missing, so testing one is enough
    // before reading the two.
    if (da && *da != *db)
        return *da < *db;
    if (a->createdAt != b->createdAt)
        return a->createdAt < b->createdAt;
    // Compared as text, so "rem_10" comes before "rem_9"; this matters only for equal creation
    // times.
    return a->id < b->id;
}

} // namespace

// State is made at the first call for a service and found by the service's address afterwards. The
// reference points at the shared object, not into the map, so it holds until the service is
// destroyed.
FakeReminders &fakeReminders(FakeService &service)
{
    auto &map = registryOf<FakeReminders>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeReminders>(service));
        FakeService *key = &service;
        // Without this, a later service at the same address would inherit the old reminders. The
        // signal comes from the QObject destructor, when the FakeService part is already gone, so
        // the pointer serves as a key only and must not be dereferenced.
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeReminders>().remove(key); });
    }
    return *it.value();
}

FakeReminders::FakeReminders(FakeService &service) : m_service(service) {}

FakeReminders::~FakeReminders() = default;

QString FakeReminders::nextId(const char *kind)
{
    // Lists and reminders draw on one counter: with no start tag the first list may be "rml_1" and
    // the reminder after it "rem_2". Setting a tag changes the prefix but does not restart the
    // count.
    return QStringLiteral("%1_%2%3").arg(QString::fromLatin1(kind), m_idPrefix).arg(m_next++);
}

// ---- lists ------------------------------------------------------------------

QList<FakeReminderList *> FakeReminders::listsOf(const QString &userId)
{
    // Has to come before the loop: it may append to m_lists, which would invalidate the iterators
    // of a running loop.
    defaultListOf(userId);
    QList<FakeReminderList *> out;
    for (const auto &l : m_lists)
        if (l->userId == userId)
            out.append(l.get());
    // Stable, so lists with an equal sortOrder stay in the order they were made.
    std::stable_sort(out.begin(), out.end(), [](const FakeReminderList *a, const FakeReminderList *b) {
        if (a->isDefault != b->isDefault)
            return a->isDefault;
        return a->sortOrder < b->sortOrder;
    });
    return out;
}

// Also called just for its side effect, by listsOf() and addList(), so that a user's default list
// exists before anything is read or numbered. It keeps sortOrder 0.
FakeReminderList &FakeReminders::defaultListOf(const QString &userId)
{
    for (const auto &l : m_lists)
        if (l->userId == userId && l->isDefault)
            return *l;
    auto list = std::make_unique<FakeReminderList>();
    list->id = nextId("rml");
    list->userId = userId;
    list->name = QStringLiteral("提醒");
    list->isDefault = true;
    list->createdAt = list->updatedAt = nowInstant();
    m_lists.push_back(std::move(list));
    return *m_lists.back();
}

// An id that belongs to another user gives nullptr, just like an unknown one.
FakeReminderList *FakeReminders::findList(const QString &userId, const QString &id)
{
    for (const auto &l : m_lists)
        if (l->userId == userId && l->id == id)
            return l.get();
    return nullptr;
}

FakeReminderList &FakeReminders::addList(const QString &userId, const QString &name, const QString &color,
                                         const QString &icon)
{
    defaultListOf(userId);
    // One above the user's highest sortOrder. The default list has 0, so the first added list gets
    // 1; with 0, 1 and 2 in use, removing 1 leaves a gap and the next list gets 3.
    int order = 0;
    for (const auto &l : m_lists)
        if (l->userId == userId)
            order = std::max(order, l->sortOrder + 1);
    auto list = std::make_unique<FakeReminderList>();
    list->id = nextId("rml");
    list->userId = userId;
    list->name = name;
    list->color = color;
    list->icon = icon;
    list->sortOrder = order;
    list->createdAt = list->updatedAt = nowInstant();
    m_lists.push_back(std::move(list));
    return *m_lists.back();
}

bool FakeReminders::removeList(const QString &userId, const QString &id)
{
    FakeReminderList *list = findList(userId, id);
    if (!list || list->isDefault)
        return false;
    const QString target = defaultListOf(userId).id;
    const Instant now = nowInstant();
    // Completed reminders move as well, so none is left naming a list that is gone. Firing times
    // don't depend on the list, so the timer needs no new arming.
    for (const auto &r : m_reminders) {
        if (r->userId == userId && r->listId == id) {
            r->listId = target;
            r->updatedAt = now;
        }
    }
    // `list` dangles from here on, as does any pointer to it a caller still holds.
    std::erase_if(m_lists, [list](const auto &l) { return l.get() == list; });
    return true;
}

int FakeReminders::pendingCount(const FakeReminderList &list) const
{
    int n = 0;
    for (const auto &r : m_reminders)
        n += r->userId == list.userId && r->listId == list.id && !r->completed;
    return n;
}

// ---- reminders --------------------------------------------------------------

FakeReminder &FakeReminders::add(const QString &userId, FakeReminderDraft draft)
{
    auto r = std::make_unique<FakeReminder>();
    // A given id is taken as it is. It should be unique for the user, because find() returns the
    // first match while remove() erases every match.
    r->id = draft.id ? *draft.id : nextId("rem");
    r->userId = userId;
    r->listId = draft.listId ? *draft.listId : defaultListOf(userId).id;
    r->title = draft.title;
    r->notes = draft.notes;
    r->priority = draft.priority;
    r->flagged = draft.flagged;
    r->remindAt = draft.remindAt;
    r->repeatRule = draft.repeatRule;
    r->repeatTimezone = draft.repeatTimezone;
    r->sourceConversationId = draft.sourceConversationId;
    r->sourceMessageId = draft.sourceMessageId;
    // Taken once and stored, so the reminder keeps showing the message as it was at this moment.
    if (r->sourceConversationId && r->sourceMessageId)
        r->sourceSnapshot = snapshotOf(userId, *r->sourceConversationId, *r->sourceMessageId);
    const Instant now = nowInstant();
    r->createdAt = r->updatedAt = now;
    // A remind time already past without a repeat gets no nextFireAt: the reminder counts as
    // overdue from the start but never fires for that time.
    schedule(*r, now);
    m_reminders.push_back(std::move(r));
    arm();
    return *m_reminders.back();
}

FakeReminder *FakeReminders::find(const QString &userId, const QString &id)
{
    for (const auto &r : m_reminders)
        if (r->userId == userId && r->id == id)
            return r.get();
    return nullptr;
}

void FakeReminders::remove(const QString &userId, const QString &id)
{
    // Pointers to the reminder from find() or select() dangle after this. The timer is armed anew
    // because the erased one may have been the earliest.
    std::erase_if(m_reminders, [&](const auto &r) { return r->userId == userId && r->id == id; });
    arm();
}

QList<FakeReminder *> FakeReminders::remindersOf(const QString &userId)
{
    QList<FakeReminder *> out;
    for (const auto &r : m_reminders)
        if (r->userId == userId)
            out.append(r.get());
    return out;
}

QList<FakeReminder *> FakeReminders::select(const QString &userId, FakeReminderView view, const QTimeZone &zone,
                                            const std::optional<QString> &listId, const QString &search, int limit)
{
    const Instant now = nowInstant();
    const Instant tomorrow = startOfTomorrow(now, zone);
    const auto inView = [&](const FakeReminder &r) {
        const std::optional<Instant> due = r.dueAt();
        switch (view) {
        case FakeReminderView::Today:
            // There is no lower bound, so overdue reminders belong to Today too. After a snooze
            // the end of the snooze decides, not the remind time.
            return !r.completed && due && *due < tomorrow;
        case FakeReminderView::Scheduled:
            return !r.completed && due.has_value();
        case FakeReminderView::Flagged:
            return !r.completed && r.flagged;
        case FakeReminderView::All:
            return !r.completed;
        case FakeReminderView::Completed:
            return r.completed;
        case FakeReminderView::None:
            return true;
        }
        // Reached only by a value outside the enumerators; such a view selects nothing.
        return false;
    };
    QList<FakeReminder *> out;
    for (FakeReminder *r : remindersOf(userId)) {
        if (!inView(*r) || (listId && r->listId != *listId))
            continue;
        if (!search.isEmpty() && !r->title.contains(search, Qt::CaseInsensitive) &&
            !(r->notes && r->notes->contains(search, Qt::CaseInsensitive)))
            continue;
        out.append(r);
    }
    if (view == FakeReminderView::Completed) {
        // The latest completion first.
        std::stable_sort(out.begin(), out.end(), [](const FakeReminder *a, const FakeReminder *b) {
            return a->completedAt.value_or(a->updatedAt) > b->completedAt.value_or(b->updatedAt);
        });
    } else {
        std::stable_sort(out.begin(), out.end(), [](const FakeReminder *a, const FakeReminder *b) {
            // Matters for the None view alone, which mixes both states; the other views in this
            // branch hold pending reminders only.
            if (a->completed != b->completed)
                return !a->completed;
            return dueOrder(a, b);
        });
    }
    // Cut after sorting, so the limit keeps the first ones in the view's order, not the first ones
    // made.
    if (out.size() > limit)
        out.resize(limit);
    return out;
}

boost::json::object FakeReminders::summaryJson(const QString &userId, const QTimeZone &zone)
{
    const Instant now = nowInstant();
    const Instant tomorrow = startOfTomorrow(now, zone);
    int today = 0, overdue = 0, scheduled = 0, flagged = 0, pending = 0, completed = 0;
    for (const FakeReminder *r : remindersOf(userId)) {
        if (r->completed) {
            ++completed;
            continue;
        }
        ++pending;
        flagged += r->flagged;
        // The counts overlap: a pending reminder due yesterday adds one each to pending,
        // scheduled, today and overdue. The tests match those of select(), so a count agrees with
        // the length of its view when no list, search or limit narrows it.
        if (const std::optional<Instant> due = r->dueAt()) {
            ++scheduled;
            today += *due < tomorrow;
            overdue += *due < now;
        }
    }
    boost::json::array lists;
    for (const FakeReminderList *l : listsOf(userId))
        lists.push_back(listJson(*l));
    return {{"todayCount", today},      {"overdueCount", overdue},    {"scheduledCount", scheduled},
            {"flaggedCount", flagged},  {"allPendingCount", pending}, {"completedCount", completed},
            {"lists", std::move(lists)}};
}

// ---- actions ----------------------------------------------------------------

Instant FakeReminders::nextOccurrence(Instant from, const QString &rule, const QTimeZone &zone)
{
    // The part below a millisecond, 0 to 999 µs, set aside here and added back at the end because
    // QDateTime cannot hold it.
    const std::chrono::microseconds rest = from - std::chrono::floor<std::chrono::milliseconds>(from);
    const QDateTime local = inZone(from, zone);
    QDateTime next;
    if (rule == QLatin1String("DAILY")) {
        // Days are added in local time, so a 09:00 reminder stays at 09:00 across a clock change
        // even when the step is 23 or 25 hours long.
        next = local.addDays(1);
    } else if (rule == QLatin1String("WEEKDAYS")) {
        next = local.addDays(1);
        // Qt numbers Monday 1 to Sunday 7. From a Friday the first step gives Saturday (6), then
        // Sunday (7), then Monday (1), where the loop stops.
        while (next.date().dayOfWeek() > 5)
            next = next.addDays(1);
    } else if (rule == QLatin1String("WEEKLY")) {
        next = local.addDays(7);
    } else if (rule == QLatin1String("MONTHLY")) {
        // Qt falls back to the last day of a shorter month, so 31 January leads to the end of
        // February.
        next = local.addMonths(1);
    } else {
        // No progress for "NONE" or an unknown rule. Callers that loop until a later moment
        // therefore need a bound on their steps.
        return from;
    }
    return fromDateTime(next, rest);
}

void FakeReminders::schedule(FakeReminder &r, Instant now) const
{
    // Cleared first, so each early return below that sets nothing means "does not fire".
    r.nextFireAt.reset();
    if (r.completed)
        return;
    // A running snooze wins even over a remind time that comes sooner. The comparison is strict
    // here and below: a moment equal to now counts as passed, which keeps fireDue() from setting
    // the same firing again.
    if (r.snoozedUntil && *r.snoozedUntil > now) {
        r.nextFireAt = r.snoozedUntil;
        return;
    }
    if (!r.remindAt)
        return;
    if (*r.remindAt > now) {
        r.nextFireAt = r.remindAt;
        return;
    }
    if (!r.repeats())
        return;
    const QTimeZone zone(r.repeatTimezone.toUtf8());
    Instant t = *r.remindAt;
    // With a daily remind time of Monday 09:00 and now Wednesday 10:00, t goes through Tuesday and
    // Wednesday 09:00 and stops at Thursday 09:00. remindAt itself stays on Monday, so the
    // reminder remains overdue until it is completed.
    for (int i = 0; i < kMostSteps && t <= now; ++i)
        t = nextOccurrence(t, r.repeatRule, zone);
    // Not true when the steps ran out or the rule made no progress; then nothing fires.
    if (t > now)
        r.nextFireAt = t;
}

void FakeReminders::snooze(FakeReminder &r, int minutes)
{
    const Instant now = nowInstant();
    // remindAt is left alone, so a repeating reminder returns to its usual times once the snooze
    // has fired. With zero or negative minutes the snooze is already over and schedule() goes by
    // the remind time.
    r.snoozedUntil = now + std::chrono::minutes(minutes);
    r.updatedAt = now;
    schedule(r, now);
    arm();
}

void FakeReminders::complete(FakeReminder &r)
{
    const Instant now = nowInstant();
    r.updatedAt = now;
    // dueAt() prefers the snooze, so one left in place would hide the new remind time.
    r.snoozedUntil.reset();
    if (r.repeats()) {
        const QTimeZone zone(r.repeatTimezone.toUtf8());
        // One step is taken in any case, so completing early skips the coming occurrence: a daily
        // reminder set for tomorrow 09:00 moves to the day after. The loop then passes over those
        // missed. repeats() has made sure that remindAt is set.
        Instant t = nextOccurrence(*r.remindAt, r.repeatRule, zone);
        for (int i = 0; i < kMostSteps && t <= now; ++i)
            t = nextOccurrence(t, r.repeatRule, zone);
        r.remindAt = t;
    } else if (!r.completed) {
        r.completed = true;
        r.completedAt = now;
    }
    schedule(r, now);
    arm();
}

// The remind time is kept. If it has passed and there is no repeat, the reminder comes back as
// overdue and does not fire again.
void FakeReminders::reopen(FakeReminder &r)
{
    const Instant now = nowInstant();
    r.completed = false;
    r.completedAt.reset();
    r.snoozedUntil.reset();
    r.updatedAt = now;
    schedule(r, now);
    arm();
}

void FakeReminders::touched(FakeReminder &r, bool timeChanged)
{
    const Instant now = nowInstant();
    r.updatedAt = now;
    // An old snooze would override the new time in both dueAt() and schedule(). Other edits leave
    // a running snooze as it is.
    if (timeChanged)
        r.snoozedUntil.reset();
    schedule(r, now);
    arm();
}

// ---- the due timer ----------------------------------------------------------

void FakeReminders::arm()
{
    // One timer serves all users, so the whole collection is searched for the earliest firing.
    std::optional<Instant> earliest;
    for (const auto &r : m_reminders)
        if (r->nextFireAt && (!earliest || *r->nextFireAt < *earliest))
            earliest = r->nextFireAt;
    if (!earliest) {
        m_timer.reset();
        return;
    }
    // Rounded up so that the timer does not wake just before the moment: 1500 µs becomes 2 ms. The
    // clamp turns a passed moment into 0, and a firing ten minutes away into a wake-up after one
    // minute that finds nothing due and arms again.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*earliest - nowInstant()).count();
    // A new timer each time, on the clock installed now (a test's clock may
    // come and go while the service lives). Replacing the one whose callback
    // runs is safe: its callback keeps nothing but this.
    m_timer = singleShot(std::clamp<qint64>(wait, 0, kLongestWaitMs), [this] { fireDue(); });
}

void FakeReminders::fireDue()
{
    const Instant now = nowInstant();
    QList<FakeReminder *> due;
    // May find nothing, when the timer woke only because of the longest wait; the method then just
    // arms the next one.
    for (const auto &r : m_reminders)
        if (r->nextFireAt && *r->nextFireAt <= now)
            due.append(r.get());
    std::stable_sort(due.begin(), due.end(),
                     [](const FakeReminder *a, const FakeReminder *b) { return *a->nextFireAt < *b->nextFireAt; });
    // Made before publishing: a frame handler cannot change the list under the loop.
    QList<std::pair<QString, boost::json::object>> frames;
    for (FakeReminder *r : due) {
        // Copied first, because schedule() overwrites nextFireAt.
        const Instant firedAt = *r->nextFireAt;
        r->lastFiredAt = firedAt;
        // Goes straight to a moment after now, so missed repeats merge: if the clock jumps three
        // days, a daily reminder sends one frame, with the earliest missed moment as firedAt. The
        // JSON is built afterwards and so already carries the new nextFireAt.
        schedule(*r, now);
        frames.append({r->userId, boost::json::object{{"kind", "reminder.due"},
                                                      {"reminder", reminderJson(*r)},
                                                      {"firedAt", toIso8601StoredUtf8(firedAt)}}});
    }
    // Armed before sending, so that a timer set by a handler's own change during the sends is not
    // replaced afterwards.
    arm();
    for (const auto &[userId, frame] : frames)
        publishTo(userId, frame);
}

// ---- wire forms -------------------------------------------------------------

std::optional<boost::json::object> FakeReminders::snapshotOf(const QString &userId, const QString &conversationId,
                                                             const QString &messageId)
{
    FakeChat &chat = fakeChat(m_service);
    FakeConversation *conversation = chat.conversation(conversationId);
    // A user outside the conversation gets no snapshot, so its text does not reach them through a
    // reminder.
    if (!conversation || !chat.isMember(*conversation, userId))
        return std::nullopt;
    FakeChatMessage *message = conversation->message(messageId);
    if (!message)
        return std::nullopt;
    QString title;
    if (conversation->isHall()) {
        const FakeSpace *space = m_service.store().space(*conversation->orvaneId);
        title = space ? space->name : QStringLiteral("大厅");
    } else {
        // Picks the other one of two participants: index 1 when the user is at 0, otherwise index
        // 0.
        title = chat.displayNameOf(conversation->userIds.value(conversation->userIds.indexOf(userId) == 0 ? 1 : 0));
    }
    QString preview = chat.previewOf(*message);
    // Counts UTF-16 units: 80 stay as they are, 81 or more become 80 and the ellipsis.
    if (preview.size() > 80)
        preview = preview.left(80) + QStringLiteral("…");
    return boost::json::object{{"senderName", message->senderId
                                                  ? u8(chat.displayNameOf(*message->senderId, conversation->orvaneId))
                                                  : std::string("系统")},
                               {"preview", u8(preview)},
                               {"conversationTitle", u8(title)},
                               {"messageKind", u8(message->kind)},
                               {"orvaneId", textOrNull(conversation->orvaneId)}};
}

boost::json::object FakeReminders::reminderJson(const FakeReminder &r) const
{
    // Both ids are needed. With only one the type is STANDALONE, though that id is still written
    // out.
    const bool fromChat = r.sourceConversationId && r.sourceMessageId;
    return {{"id", u8(r.id)},
            {"listId", u8(r.listId)},
            {"title", u8(r.title)},
            {"notes", textOrNull(r.notes)},
            {"status", r.completed ? "COMPLETED" : "PENDING"},
            {"priority", u8(r.priority)},
            {"flagged", r.flagged},
            {"remindAt", storedTimeOrNull(r.remindAt)},
            {"nextFireAt", storedTimeOrNull(r.nextFireAt)},
            {"snoozedUntil", storedTimeOrNull(r.snoozedUntil)},
            {"repeatRule", u8(r.repeatRule)},
            {"sourceType", fromChat ? "CHAT_MESSAGE" : "STANDALONE"},
            {"sourceConversationId", textOrNull(r.sourceConversationId)},
            {"sourceMessageId", textOrNull(r.sourceMessageId)},
            {"sourceSnapshot", r.sourceSnapshot ? boost::json::value(*r.sourceSnapshot) : boost::json::value(nullptr)},
            {"lastFiredAt", storedTimeOrNull(r.lastFiredAt)},
            {"completedAt", storedTimeOrNull(r.completedAt)},
            {"repeatTimezone", u8(r.repeatTimezone)},
            {"createdAt", toIso8601StoredUtf8(r.createdAt)},
            {"updatedAt", toIso8601StoredUtf8(r.updatedAt)}};
}

boost::json::object FakeReminders::listJson(const FakeReminderList &l) const
{
    return {{"id", u8(l.id)},
            {"name", u8(l.name)},
            {"color", u8(l.color)},
            {"icon", u8(l.icon)},
            {"isDefault", l.isDefault},
            {"sortOrder", l.sortOrder},
            {"pendingCount", pendingCount(l)},
            {"createdAt", toIso8601StoredUtf8(l.createdAt)},
            {"updatedAt", toIso8601StoredUtf8(l.updatedAt)}};
}

void FakeReminders::publishChanged(const QString &userId, const QString &action, const QString &entityId,
                                   const std::optional<boost::json::object> &reminder)
{
    boost::json::object frame{{"kind", "reminder.changed"}, {"action", u8(action)}, {"entityId", u8(entityId)}};
    // The member is left out, not null, when there is no reminder to show, as for a list. The
    // caller passes JSON built after its change, since it is sent as given.
    if (reminder)
        frame["reminder"] = *reminder;
    publishTo(userId, frame);
}

void FakeReminders::publishTo(const QString &userId, const boost::json::object &frame)
{
    FakeRealtime &rt = m_service.realtime();
    // Records of ended connections stay in this list, hence the check of `open`. Each open
    // connection of the user gets its own copy of the frame; with none open the frame is dropped,
    // not kept for later.
    for (const FakeRealtimeConnection &c : rt.connections()) {
        // Connections of a service that does not check tokens belong to nobody and hear everything.
        if (c.open && (c.userId.isEmpty() || c.userId == userId))
            rt.sendTo(c.id, frame);
    }
}

} // namespace orvane::test
