/*
 * Keeps the desktop's notifications in step with the reminders handed in, one request at a time.
 * syncUpcoming and cancelAll both go through enqueue, which runs runSync or runCancelAll and then
 * the request left waiting, if there is one. runSync sets up the service, loads the user's table
 * through adoptUser, cancels what is no longer wanted and schedules the rest; runCancelAll works
 * through the tables on disk. The loaded table in State and its JSON file are the shared record,
 * and the service's shown signal can change the loaded one during an await. The coroutines
 * therefore check their QPointer after an await before they touch State again.
 */
#include "features/reminders/application/reminder_local_scheduler.h"

#include "core/json/json_convert.h"
#include "core/logging/app_logger.h"
#include "core/networking/latch.h"
#include "core/platform/private_files.h"
#include "core/providers/async_value.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"
#include "core/time/iso8601.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <boost/json.hpp>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <utility>
#include <vector>

namespace orvane::reminders {

namespace {

// Upper bound of UserTable::shown, applied by markShown both while running and while a table is
// read.
constexpr qint64 kKeptShownEntries = 256;
// A notification no longer wanted is left to the desktop once its moment is
// this close: the service's due event (and the sync it starts) can arrive
// just before the desktop has shown it, or a little early on a clock that
// runs ahead. One whose moment passed longer ago than a week is forgotten.
constexpr auto kDueGrace = std::chrono::seconds(60);
constexpr auto kForgetFiredAfter = std::chrono::days(7);
const QString kTableSuffix = QStringLiteral(".json");

QString utf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One user's table: the ids scheduled and not yet shown (with their
// payloads and moments), and the ids the desktop showed with the handle that
// finds each again, oldest first.
struct ScheduledEntry {
    QString payload;
    std::optional<Instant> at; // none in a table that did not record it
};
struct ShownEntry {
    int id = 0;
    QString handle;
    QString payload;
};
// userId holds the id as given, not the file name, because State::pathOf derives the name from it.
struct UserTable {
    QString userId;
    QHash<int, ScheduledEntry> scheduled;
    std::vector<ShownEntry> shown;

    bool empty() const { return scheduled.isEmpty() && shown.empty(); }
    // An id shown again moves to the end with its new handle, so the list stays oldest first and
    // holds an id once. With 256 entries in place, a new id makes 257 and the first entry is
    // dropped.
    void markShown(int id, const QString &handle, const QString &payload)
    {
        std::erase_if(shown, [id](const ShownEntry &e) { return e.id == id; });
        shown.push_back({id, handle, payload});
        if (qint64(shown.size()) > kKeptShownEntries)
            shown.erase(shown.begin());
    }
    void forgetShown(int id)
    {
        std::erase_if(shown, [id](const ShownEntry &e) { return e.id == id; });
    }
};

// Accepts the range reminderNotificationId can give, 0 to 2147483647. A fraction, a string or
// 2147483648 gives none, and the caller skips that entry.
std::optional<int> notificationIdOf(const boost::json::value &value)
{
    if (!value.is_int64() || value.get_int64() < 0 || value.get_int64() > 0x7FFFFFFF)
        return std::nullopt;
    return int(value.get_int64());
}

// A table that does not read is taken as empty: it names nothing to cancel.
UserTable readTable(const QString &path)
{
    UserTable table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QByteArray bytes = file.readAll();
    // With an error code the parser reports malformed text instead of throwing. Below, members of
    // the wrong type are skipped one by one, so a bad entry does not cost the others.
    boost::system::error_code error;
    const boost::json::value root =
        boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), error);
    if (error || !root.is_object())
        return table;
    const boost::json::object &object = root.get_object();
    if (const auto *user = object.if_contains("userId"); user && user->is_string())
        table.userId = utf8(user->get_string());
    // A missing or non-string member reads as an empty string.
    const auto textOf = [](const boost::json::object &entry, std::string_view key) {
        const auto *v = entry.if_contains(key);
        return v && v->is_string() ? utf8(v->get_string()) : QString();
    };
    if (const auto *scheduled = object.if_contains("scheduled"); scheduled && scheduled->is_array())
        for (const boost::json::value &v : scheduled->get_array()) {
            if (!v.is_object())
                continue;
            // A repeated id overwrites the earlier entry: the last one in the file counts.
            if (const auto *id = v.get_object().if_contains("id"))
                if (const std::optional<int> n = notificationIdOf(*id))
                    table.scheduled.insert(
                        *n, {textOf(v.get_object(), "payload"), parseIso8601(textOf(v.get_object(), "at"))});
        }
    if (const auto *shown = object.if_contains("shown"); shown && shown->is_array())
        for (const boost::json::value &v : shown->get_array()) {
            if (!v.is_object())
                continue;
            const auto *id = v.get_object().if_contains("id");
            const QString handle = textOf(v.get_object(), "handle");
            // An entry without a handle is dropped, since the handle is what finds a shown
            // notification again in a later run.
            if (id && !handle.isEmpty())
                if (const std::optional<int> n = notificationIdOf(*id))
                    table.markShown(*n, handle, textOf(v.get_object(), "payload"));
        }
    return table;
}

QByteArray serializeTable(const UserTable &table)
{
    // QHash has no fixed order, so the ids are sorted: equal tables then give equal bytes. The
    // shown list keeps its own order, which readTable relies on to know the oldest.
    QList<int> ids = table.scheduled.keys();
    std::sort(ids.begin(), ids.end());
    boost::json::object object;
    object["userId"] = table.userId.toStdString();
    boost::json::array scheduled;
    for (int id : ids) {
        const ScheduledEntry entry = table.scheduled.value(id);
        boost::json::object e{{"id", id}, {"payload", entry.payload.toStdString()}};
        // Left out when there is no moment, so that it reads back as none rather than as some
        // made-up time.
        if (entry.at)
            e["at"] = toIso8601StoredUtf8(*entry.at);
        scheduled.emplace_back(std::move(e));
    }
    object["scheduled"] = std::move(scheduled);
    boost::json::array shown;
    for (const ShownEntry &e : table.shown)
        shown.emplace_back(boost::json::object{
            {"id", e.id}, {"handle", e.handle.toStdString()}, {"payload", e.payload.toStdString()}});
    object["shown"] = std::move(shown);
    return QByteArray::fromStdString(boost::json::serialize(object));
}

} // namespace

// The ids are stored in tables that later runs read, so the result must not change for a given
// reminder: with another hash, runSync would no longer recognise what an earlier run scheduled. An
// empty id skips the loop and gives 2166136261 AND 0x7FFFFFFF, which is 18652613.
int reminderNotificationId(const QString &reminderId)
{
    quint32 hash = 2166136261u;
    const QByteArray bytes = reminderId.toUtf8();
    for (const char c : bytes) {
        // The cast to quint8 keeps bytes above 0x7F from being sign-extended where char is signed,
        // which would change the id. The multiplication relies on unsigned wrap-around.
        hash ^= quint32(quint8(c));
        hash *= 16777619u;
    }
    return int(hash & 0x7FFFFFFFu);
}

QList<ReminderItem> pickUpcomingReminders(const QList<ReminderItem> &reminders, Instant now)
{
    // Both bounds are exclusive. With now at 12:00:00, a reminder at 12:00:05 is left out and one
    // at 12:00:06 is taken.
    const Instant opens = now + std::chrono::seconds(kScheduleWindowOpensSeconds);
    const Instant closes = now + std::chrono::seconds(kScheduleWindowClosesSeconds);
    // Moments and positions only: the records are copied once, for the ones kept.
    QVarLengthArray<std::pair<Instant, qsizetype>, 64> upcoming;
    for (qsizetype i = 0; i < reminders.size(); ++i) {
        const ReminderItem &r = reminders[i];
        if (!r.completed() && r.nextFireAt && *r.nextFireAt > opens && *r.nextFireAt < closes)
            upcoming.push_back({*r.nextFireAt, i});
    }
    const qsizetype kept = std::min<qsizetype>(upcoming.size(), kScheduledNotificationLimit);
    // Only the part that is kept gets sorted. Pairs compare by moment and then by position, so
    // reminders with the same moment keep the order of the listing.
    std::partial_sort(upcoming.begin(), upcoming.begin() + kept, upcoming.end());
    QList<ReminderItem> out;
    out.reserve(kept);
    for (qsizetype i = 0; i < kept; ++i)
        out.append(reminders[upcoming[i].second]);
    return out;
}

LocalNotification reminderNotificationOf(const ReminderItem &reminder)
{
    LocalNotification n;
    n.id = reminderNotificationId(reminder.id);
    n.title = reminder.title;
    if (reminder.notes && !reminder.notes->isEmpty())
        n.body = *reminder.notes; // blanks are text too
    else if (reminder.sourceSnapshot)
        n.body = reminder.sourceSnapshot->senderName + QStringLiteral("：") + reminder.sourceSnapshot->preview;
    else
        n.body = QStringLiteral("提醒时间到了");
    // The fallback is the epoch. A sync does not reach it, because pickUpcomingReminders passes on
    // only reminders that have a nextFireAt.
    n.at = reminder.nextFireAt.value_or(Instant{});
    n.threadId = QStringLiteral("reminders");
    n.timeSensitive = reminder.priority == ReminderPriority::high;
    // boost::json::object keeps insertion order, so the order of these assignments is the order in
    // the payload text. handleResponse parses the same text back when the notification is clicked.
    boost::json::object payload;
    payload["type"] = "REMINDER_DUE";
    payload["reminderId"] = reminder.id.toStdString();
    if (reminder.sourceConversationId)
        payload["conversationId"] = reminder.sourceConversationId->toStdString();
    if (reminder.sourceMessageId)
        payload["messageId"] = reminder.sourceMessageId->toStdString();
    n.payload = QString::fromStdString(boost::json::serialize(payload));
    return n;
}

// At most one of initialized and initFailed is true, and neither goes back to false. The loaded
// table is the working copy; save() brings its file into line.
struct ReminderLocalScheduler::State {
    std::shared_ptr<LocalNotificationService> service;
    QString folder;
    bool initialized = false;
    bool initFailed = false;
    std::shared_ptr<Latch> initializing;

    // The table of the user whose notifications are on the service, if any.
    std::optional<UserTable> table;

    // One operation at a time; the newest one asked for while it runs waits.
    struct Request {
        bool cancel = false; // else a sync of `reminders` for `userId`
        QString userId;
        QList<ReminderItem> reminders;
    };
    bool running = false;
    // Filled together with queuedDone and taken together with it in enqueue. runSync also looks at
    // it, to stop scheduling early when a newer request waits.
    std::optional<Request> queued;
    std::shared_ptr<Latch> queuedDone;

    QString pathOf(const QString &userId) const
    {
        return folder + QLatin1Char('/') + AppPaths::safeUserId(userId) + kTableSuffix;
    }
    // An empty table has no file: the old one is removed. That lets runCancelAll treat a folder
    // without tables as nothing left to cancel.
    void save() const
    {
        if (!table)
            return;
        const QString path = pathOf(table->userId);
        if (table->empty()) {
            QFile::remove(path);
            return;
        }
        QString error;
        if (!writeFileAtomically(path, serializeTable(*table), &error))
            AppLogger::instance().warn(QStringLiteral("本地提醒记录保存失败：") + error);
    }
    // The tables on disk other than the one of `exceptUserId` (every one when empty).
    QStringList otherTables(const QString &exceptUserId) const
    {
        // An empty own name equals no file name, since the names listed end in ".json", so an
        // empty user id lists them all.
        const QString own = exceptUserId.isEmpty() ? QString() : AppPaths::safeUserId(exceptUserId) + kTableSuffix;
        QStringList paths;
        for (const QString &name : QDir(folder).entryList({QStringLiteral("*") + kTableSuffix}, QDir::Files))
            if (name != own)
                paths.append(folder + QLatin1Char('/') + name);
        return paths;
    }
};

ReminderLocalScheduler::ReminderLocalScheduler(std::shared_ptr<LocalNotificationService> service, QString tableFolder,
                                               QObject *parent)
    : QObject(parent), d(std::make_unique<State>())
{
    d->service = std::move(service);
    d->folder = std::move(tableFolder);
    // Without a service the scheduler counts as failed from the start: ensureInitialized returns
    // at once, and the sync, cancel and permission paths stop before they would use the null
    // pointer.
    d->initFailed = !d->service;
    if (!d->service)
        return;
    connect(d->service.get(), &LocalNotificationService::responded, this,
            [this](int, const QString &payload) { handleResponse(payload); });
    connect(d->service.get(), &LocalNotificationService::shown, this, [this](int id, const QString &handle) {
        // Only what this user's runs scheduled; it now stays until dismissed or signed out.
        if (!d->table || !d->table->scheduled.contains(id))
            return;
        // take() moves the entry from scheduled to shown. From then on a sync no longer sees it as
        // stale, while cancelTables still finds it.
        d->table->markShown(id, handle, d->table->scheduled.take(id).payload);
        d->save();
    });
}

ReminderLocalScheduler::~ReminderLocalScheduler()
{
    // Waiters for a queued operation end with it.
    if (d->queuedDone)
        d->queuedDone->set();
    // Callers waiting in ensureInitialized are released too. They hold the latch by shared_ptr, so
    // it outlives this object while they resume.
    if (d->initializing)
        d->initializing->set();
}

bool ReminderLocalScheduler::initialized() const
{
    return d->initialized;
}

bool ReminderLocalScheduler::initFailed() const
{
    return d->initFailed;
}

QList<int> ReminderLocalScheduler::scheduledIds() const
{
    if (!d->table)
        return {};
    // In hash order, not by time or by id.
    return d->table->scheduled.keys();
}

// Text that is empty, malformed or not a JSON object is dropped without a signal, so receivers of
// opened get the members of a decoded object.
void ReminderLocalScheduler::handleResponse(const QString &payload)
{
    if (payload.isEmpty())
        return;
    const QByteArray bytes = payload.toUtf8();
    boost::system::error_code error;
    const boost::json::value value =
        boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), error);
    if (error || !value.is_object())
        return;
    emit opened(toQVariant(value).toMap());
}

// The first caller does the set-up, and those arriving meanwhile wait on its latch. They return
// with no result, so a caller reads initialized() afterwards. A failure is kept: later calls
// return at once and do not try again.
QCoro::Task<> ReminderLocalScheduler::ensureInitialized()
{
    QPointer<ReminderLocalScheduler> self(this);
    if (d->initialized || d->initFailed)
        co_return;
    if (d->initializing) {
        const std::shared_ptr<Latch> latch = d->initializing;
        co_await qCoro(latch.get(), &Latch::fired);
        co_return;
    }
    const std::shared_ptr<Latch> latch = std::make_shared<Latch>();
    d->initializing = latch;
    // A local copy keeps the service alive across the await even if the scheduler is destroyed
    // meanwhile.
    const std::shared_ptr<LocalNotificationService> service = d->service;
    std::optional<QString> failure;
    try {
        co_await service->initialize();
    } catch (...) {
        failure = describeException(std::current_exception());
    }
    if (self) {
        if (failure) {
            self->d->initFailed = true;
            AppLogger::instance().warn(QStringLiteral("本地提醒通知初始化跳过：") + *failure);
        } else {
            self->d->initialized = true;
        }
        self->d->initializing.reset();
    }
    // Set last, after the flags are settled, because the waiters look at them as soon as they
    // resume. It is outside the check on self, so they are released either way.
    latch->set();
}

QCoro::Task<> ReminderLocalScheduler::requestPermissionIfNeeded()
{
    QPointer<ReminderLocalScheduler> self(this);
    co_await ensureInitialized();
    if (!self || !self->d->initialized)
        co_return;
    const std::shared_ptr<LocalNotificationService> service = self->d->service;
    try {
        co_await service->requestPermission(); // the answer changes nothing here
    } catch (...) {
        // A refusal or a failure: the desktop then shows nothing.
    }
}

QCoro::Task<> ReminderLocalScheduler::syncUpcoming(QString userId, QList<ReminderItem> reminders)
{
    return enqueue(false, std::move(userId), std::move(reminders));
}

QCoro::Task<> ReminderLocalScheduler::cancelAll(QString userId)
{
    return enqueue(true, std::move(userId), {});
}

// The caller that finds nothing running becomes the runner, and its task ends only once the queue
// is empty. Say sync A runs, then sync B and cancelAll C are asked for: C replaces B, the callers
// of B and C share one latch, and both resume after C has run. B's listing is never scheduled.
QCoro::Task<> ReminderLocalScheduler::enqueue(bool cancel, QString userId, QList<ReminderItem> reminders)
{
    QPointer<ReminderLocalScheduler> self(this);
    State::Request request{cancel, std::move(userId), std::move(reminders)};
    if (d->running) {
        // The newest request replaces one already waiting; both callers wait for it.
        d->queued = std::move(request);
        if (!d->queuedDone)
            d->queuedDone = std::make_shared<Latch>();
        const std::shared_ptr<Latch> latch = d->queuedDone;
        co_await qCoro(latch.get(), &Latch::fired);
        co_return;
    }
    d->running = true;
    std::shared_ptr<Latch> done;
    for (;;) {
        if (request.cancel)
            co_await self->runCancelAll();
        else
            co_await self->runSync(request.userId, request.reminders);
        // Comes before the check on self: this latch was taken out of State, so the destructor
        // cannot reach it, and its waiters would hang if it were skipped.
        if (done)
            done->set();
        if (!self)
            co_return;
        if (!self->d->queued)
            break;
        // Request and latch are taken out together before the run starts. Whoever asks during that
        // run then gets a new latch and is not released by the end of a run that does not cover
        // them.
        request = std::move(*self->d->queued);
        self->d->queued.reset();
        done = std::exchange(self->d->queuedDone, nullptr);
    }
    // No await lies between finding the queue empty and this line, so no request can be queued in
    // between and left without a runner.
    self->d->running = false;
}

// Makes `userId` the owner of the loaded table. For the user already loaded it returns at once and
// keeps the working copy, which may be newer than the file.
QCoro::Task<> ReminderLocalScheduler::adoptUser(QString userId)
{
    QPointer<ReminderLocalScheduler> self(this);
    if (d->table && d->table->userId == userId)
        co_return;
    // Everything another user left (a run that ended without signing out, or
    // the user signed in before this one) goes first.
    co_await cancelTables(d->otherTables(userId));
    if (!self)
        co_return;
    self->d->table.reset();
    UserTable table = readTable(self->d->pathOf(userId));
    // Set after reading, because a missing or unreadable file leaves it empty and save() builds
    // the path from it.
    table.userId = userId;
    for (const ShownEntry &e : table.shown)
        self->d->service->adoptShown(e.id, e.handle, e.payload);
    self->d->table = std::move(table);
}

// Works from the files, not from the loaded table, so a caller that wants the loaded one included
// saves it first. Failures are collected for each table, and one id that cannot be cancelled does
// not stop the others.
QCoro::Task<> ReminderLocalScheduler::cancelTables(QStringList paths)
{
    QPointer<ReminderLocalScheduler> self(this);
    const std::shared_ptr<LocalNotificationService> service = d->service;
    for (const QString &path : paths) {
        UserTable table = readTable(path);
        // The handles from the file go to the service before the cancel loop, which then covers
        // notifications that an earlier run showed.
        for (const ShownEntry &e : table.shown)
            service->adoptShown(e.id, e.handle, e.payload);
        // A set, so an id that is both scheduled and shown is cancelled once.
        QSet<int> ids;
        for (auto it = table.scheduled.cbegin(); it != table.scheduled.cend(); ++it)
            ids.insert(it.key());
        for (const ShownEntry &e : table.shown)
            ids.insert(e.id);
        QSet<int> failed;
        for (int id : ids) {
            try {
                co_await service->cancel(id);
            } catch (...) {
                failed.insert(id);
            }
            if (!self)
                co_return;
        }
        // The loaded copy of a table just worked through is dropped, or a later save() would write
        // the cancelled entries back.
        if (self->d->table && self->d->pathOf(self->d->table->userId) == path)
            self->d->table.reset();
        // This also removes a file that did not read: it gives an empty table, and so no failures.
        if (failed.isEmpty()) {
            QFile::remove(path);
            continue;
        }
        // What could not be cancelled is tried again next time.
        table.scheduled.removeIf([&failed](const auto &entry) { return !failed.contains(entry.key()); });
        std::erase_if(table.shown, [&failed](const ShownEntry &e) { return !failed.contains(e.id); });
        // The file now names only the ids that failed. It stays in the folder, so the next
        // cancelAll, or a sync for another user, finds it through otherTables.
        writeFileAtomically(path, serializeTable(table));
    }
}

QCoro::Task<> ReminderLocalScheduler::runCancelAll()
{
    QPointer<ReminderLocalScheduler> self(this);
    // Nothing kept anywhere: the service is not even set up.
    if (!d->initialized && !d->table && d->otherTables({}).isEmpty())
        co_return;
    co_await ensureInitialized();
    if (!self || !self->d->initialized)
        co_return;
    // cancelTables reads from disk, so changes held only in memory have to be written before it
    // starts.
    self->d->save();
    co_await self->cancelTables(self->d->otherTables({}));
    // An empty table has no file for cancelTables to match, so it is dropped here. Otherwise
    // adoptUser would take it as loaded when the same user signs in again.
    if (self)
        self->d->table.reset();
}

// Order matters here: the table is adopted first, stale ids are cancelled next, the table is then
// written with everything about to be scheduled, and only after that is the service asked to
// schedule. The save at the end replaces that forecast with what really happened.
QCoro::Task<> ReminderLocalScheduler::runSync(QString userId, QList<ReminderItem> reminders)
{
    QPointer<ReminderLocalScheduler> self(this);
    co_await ensureInitialized();
    if (!self || !self->d->initialized)
        co_return;
    co_await self->adoptUser(userId);
    if (!self || !self->d->table)
        co_return;
    const std::shared_ptr<LocalNotificationService> service = self->d->service;

    const Instant now = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    const QList<ReminderItem> kept = pickUpcomingReminders(reminders, now);
    QSet<int> wanted;
    for (const ReminderItem &r : kept)
        wanted.insert(reminderNotificationId(r.id));

    // Stale: scheduled before and no longer wanted. One the desktop already
    // showed is not in this set and stays on screen; one whose moment has
    // come (or nearly) is being shown: it stays in the set until the desktop
    // reports it, unless its moment lies long past.
    QList<int> stale;
    // Ids are collected first and removed afterwards, since removing while iterating would
    // invalidate the iterator. The awaits below also let the shown signal change the hash.
    QList<int> forgotten;
    for (auto it = self->d->table->scheduled.cbegin(); it != self->d->table->scheduled.cend(); ++it) {
        if (wanted.contains(it.key()))
            continue;
        // With now at 12:00:00, an unwanted entry due at 12:00:40 stays, as does one from
        // yesterday the desktop has not reported. One due at 12:02:00 is stale and is cancelled,
        // and so is one without a moment. One from eight days ago is forgotten, with no call to
        // the service.
        const std::optional<Instant> at = it.value().at;
        if (at && *at < now - kForgetFiredAfter)
            forgotten.append(it.key());
        else if (at && *at <= now + kDueGrace)
            continue;
        else
            stale.append(it.key());
    }
    for (int id : forgotten)
        self->d->table->scheduled.remove(id);
    for (int id : stale) {
        try {
            co_await service->cancel(id);
        } catch (...) {
            // It leaves the set all the same.
        }
        // The object may be gone after the await, so both are checked again before the table is
        // used.
        if (!self || !self->d->table)
            co_return;
        self->d->table->scheduled.remove(id);
    }

    // Written ahead: a run that ends half way leaves no notification the table does not name.
    UserTable ahead = *self->d->table;
    // Works on a copy: the loaded table gains an id only once the service has accepted it.
    // insert() replaces an entry with the same id, so a reminder that was moved is written with
    // its new moment.
    for (const ReminderItem &r : kept)
        ahead.scheduled.insert(reminderNotificationId(r.id), {reminderNotificationOf(r).payload, r.nextFireAt});
    writeFileAtomically(self->d->pathOf(userId), serializeTable(ahead));

    // Reminders scheduled before are handed over again under the same id, so a changed title, text
    // or time reaches the service. One that fails is logged and the rest go on.
    for (const ReminderItem &r : kept) {
        if (self->d->queued)
            break; // a newer request decides; it reconciles what is left
        const LocalNotification notification = reminderNotificationOf(r);
        std::optional<QString> failure;
        try {
            co_await service->schedule(notification);
        } catch (...) {
            failure = describeException(std::current_exception());
        }
        if (!self || !self->d->table)
            co_return;
        if (failure)
            AppLogger::instance().warn(QStringLiteral("本地提醒排期失败 id=") + r.id + QStringLiteral("：") + *failure);
        else
            self->d->table->scheduled.insert(notification.id, {notification.payload, notification.at});
    }
    // Also reached after the early break. The file then holds what was accepted so far, and the
    // waiting request starts from that state.
    self->d->save();
}

} // namespace orvane::reminders
