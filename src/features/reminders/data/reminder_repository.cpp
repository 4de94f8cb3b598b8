/*
 * Turns each reminder call into one request on the shared API client and the answer into a domain
 * value. A coroutine here builds its path and its query or JSON body first, then starts the
 * request, awaits it and reads the body through readResponse, which turns a shape error into an
 * ApiException. Since segment runs while the path is being built, a refused id throws before the
 * client is called. remove and deleteList stop after the await and read nothing from the answer.
 */
#include "features/reminders/data/reminder_repository.h"

#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/networking/api_client.h"
#include "core/wiring/api_client_provider.h"

#include <QUrl>

#include <boost/json.hpp>

namespace orvane::reminders {

namespace {

const QString kReminders = QStringLiteral("/reminders");
const QString kLists = QStringLiteral("/reminder-lists");

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// The id as one path segment: every reserved character is encoded, so "/",
// "?", "#" and "%" stay inside it. An id that would name another resource
// however it is written (empty, "." or "..", which servers read the same
// encoded or not) is refused before anything is sent.
QString segment(const QString &id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        throw ApiException(QStringLiteral("INVALID_ID"), QStringLiteral("提醒标识不合法，无法请求"));
    // toPercentEncoding works on the UTF-8 bytes and yields plain ASCII, so fromLatin1 loses
    // nothing: "a/b" becomes "a%2Fb" and stays one segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// Only the id is encoded; action is appended as it stands, so it must be a literal that needs no
// encoding. For id "42" and action "snooze" the result is "/reminders/42/snooze"; a null action
// gives "/reminders/42".
QString reminderPath(const QString &id, const char *action = nullptr)
{
    QString path = kReminders + QLatin1Char('/') + segment(id);
    if (action)
        path += QLatin1Char('/') + QLatin1String(action);
    return path;
}

// A response of the wrong shape is the service's fault, reported like one.
template <typename Read> auto readResponse(Read &&read)
{
    // Only JsonFormatException is translated; any other exception passes through unchanged. The
    // handler returns no value of its own, so it depends on the rethrow never coming back.
    try {
        return read();
    } catch (const JsonFormatException &e) {
        orvane::detail::rethrowAsInvalidResponse(e);
    }
}

ReminderItem readReminder(const JsonBody &body)
{
    return readResponse([&] { return ReminderItem::fromJson(jsonMap(body.value(), "reminder")); });
}

ReminderList readList(const JsonBody &body)
{
    return readResponse([&] { return ReminderList::fromJson(jsonMap(body.value(), "reminderList")); });
}

QList<ReminderItem> readItems(const JsonBody &body)
{
    // The whole loop runs inside the reader, so one malformed element fails the listing instead of
    // giving a shortened list. simdjson elements merely refer into a parsed document, which is why
    // the items are built here, while body is still alive.
    return readResponse([&] {
        const JsonObject o = jsonMap(body.value(), "reminders");
        const JsonArray items = jsonList(field(o, "items"), "items");
        QList<ReminderItem> out;
        out.reserve(qsizetype(items.size()));
        for (simdjson::dom::element element : items)
            out.append(ReminderItem::fromJson(jsonMap(JsonValue(element), "items[]")));
        return out;
    });
}

QueryParams listQuery(std::optional<ReminderViewFilter> view, const ReminderListOptions &options)
{
    QueryParams query{{QStringLiteral("timezone"), QString::fromLatin1(kReminderServiceZone)},
                      {QStringLiteral("limit"), QString::number(options.limit)}};
    if (view)
        query.append({QStringLiteral("view"), wireValue(*view)});
    // An empty listId is dropped here, whereas createBody and updateBody send whatever string is
    // present.
    if (options.listId && !options.listId->isEmpty())
        query.append({QStringLiteral("listId"), *options.listId});
    if (options.q) {
        const QString q = options.q->trimmed();
        if (!q.isEmpty())
            query.append({QStringLiteral("q"), q});
    }
    return query;
}

// Optional members without a value are left out of the object rather than sent as null. Priority,
// flagged, the repeat rule and its timezone are sent even at their defaults, so a plain reminder
// carries "NONE" for both enumerations.
boost::json::value createBody(const ReminderCreate &r)
{
    boost::json::object body;
    body["title"] = utf8(r.title);
    if (r.listId)
        body["listId"] = utf8(*r.listId);
    if (r.notes) {
        const QString notes = r.notes->trimmed();
        if (!notes.isEmpty())
            body["notes"] = utf8(notes);
    }
    body["priority"] = utf8(wireValue(r.priority));
    body["flagged"] = r.flagged;
    if (r.remindAt)
        body["remindAt"] = toIso8601StoredUtf8(*r.remindAt);
    body["repeatRule"] = utf8(wireValue(r.repeatRule));
    body["repeatTimezone"] = kReminderServiceZone;
    if (r.sourceConversationId)
        body["sourceConversationId"] = utf8(*r.sourceConversationId);
    if (r.sourceMessageId)
        body["sourceMessageId"] = utf8(*r.sourceMessageId);
    return body;
}

// Keeps three cases apart for notes and remindAt: key absent, key with a value, and key with an
// explicit null. An optional alone could express just two of them, hence the separate clear flags.
boost::json::value updateBody(const ReminderUpdate &r)
{
    boost::json::object body;
    if (r.listId)
        body["listId"] = utf8(*r.listId);
    if (r.title)
        body["title"] = utf8(*r.title);
    // The clear flag is tested first and wins: with clearNotes set, any text in notes is ignored
    // and null goes out.
    if (r.clearNotes)
        body["notes"] = nullptr;
    else if (r.notes)
        body["notes"] = utf8(*r.notes);
    if (r.priority)
        body["priority"] = utf8(wireValue(*r.priority));
    // There is no "not given" state for this member. A caller changing only the title must still
    // copy in the current flag, or the default false is sent.
    body["flagged"] = r.flagged;
    if (r.clearRemindAt)
        body["remindAt"] = nullptr;
    else if (r.remindAt)
        body["remindAt"] = toIso8601StoredUtf8(*r.remindAt);
    if (r.repeatRule)
        body["repeatRule"] = utf8(wireValue(*r.repeatRule));
    return body;
}

boost::json::value listBody(const ReminderListDraft &d)
{
    // Creating and updating a list share this body, so an update must also fill in the values it
    // does not mean to change.
    return boost::json::object{{"name", utf8(d.name)}, {"color", utf8(d.color)}, {"icon", utf8(d.icon)}};
}

} // namespace

ReminderRepository::ReminderRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

QCoro::Task<ReminderSummary> ReminderRepository::summary() const
{
    // The local copy keeps the client alive in the coroutine frame while the call is suspended,
    // even if the repository is destroyed meanwhile. The methods below do the same and touch no
    // member after their await; their parameters are taken by value for the same reason, as a
    // reference could dangle by then.
    const auto api = m_api;
    const QueryParams query{{QStringLiteral("timezone"), QString::fromLatin1(kReminderServiceZone)}};
    auto request = api->get(kReminders + QStringLiteral("/summary"), query);
    const JsonBody body = co_await request;
    co_return readResponse([&] { return ReminderSummary::fromJson(jsonMap(body.value(), "summary")); });
}

QCoro::Task<QList<ReminderItem>> ReminderRepository::list(std::optional<ReminderViewFilter> view,
                                                          ReminderListOptions options) const
{
    const auto api = m_api;
    auto request = api->get(kReminders, listQuery(view, options));
    const JsonBody body = co_await request;
    co_return readItems(body);
}

QCoro::Task<ReminderItem> ReminderRepository::create(ReminderCreate request) const
{
    const auto api = m_api;
    auto sending = api->post(kReminders, createBody(request));
    const JsonBody body = co_await sending;
    co_return readReminder(body);
}

QCoro::Task<ReminderItem> ReminderRepository::update(QString id, ReminderUpdate request) const
{
    const auto api = m_api;
    // An exception thrown here, such as INVALID_ID from reminderPath, is stored in the returned
    // task like any later failure, so it surfaces where the task is awaited and not at the call
    // itself.
    auto sending = api->patch(reminderPath(id), updateBody(request));
    const JsonBody body = co_await sending;
    co_return readReminder(body);
}

QCoro::Task<> ReminderRepository::remove(QString id) const
{
    const auto api = m_api;
    auto sending = api->del(reminderPath(id));
    // The answer is discarded; completing without an exception is the whole result.
    co_await sending;
}

QCoro::Task<ReminderItem> ReminderRepository::snooze(QString id, int minutes) const
{
    const auto api = m_api;
    // minutes is sent as given, with no range check on this side.
    auto sending = api->post(reminderPath(id, "snooze"), boost::json::value(boost::json::object{{"minutes", minutes}}));
    const JsonBody body = co_await sending;
    co_return readReminder(body);
}

QCoro::Task<ReminderItem> ReminderRepository::complete(QString id) const
{
    const auto api = m_api;
    // The path alone names the change; the body is an empty JSON object, not null.
    auto sending = api->post(reminderPath(id, "complete"), boost::json::value(boost::json::object()));
    const JsonBody body = co_await sending;
    co_return readReminder(body);
}

QCoro::Task<ReminderItem> ReminderRepository::reopen(QString id) const
{
    const auto api = m_api;
    auto sending = api->post(reminderPath(id, "reopen"), boost::json::value(boost::json::object()));
    const JsonBody body = co_await sending;
    co_return readReminder(body);
}

QCoro::Task<ReminderList> ReminderRepository::createList(ReminderListDraft draft) const
{
    const auto api = m_api;
    auto sending = api->post(kLists, listBody(draft));
    const JsonBody body = co_await sending;
    co_return readList(body);
}

QCoro::Task<ReminderList> ReminderRepository::updateList(QString id, ReminderListDraft draft) const
{
    const auto api = m_api;
    // reminderPath would put the id under /reminders, so list paths are joined here, still through
    // segment for the same refusal and encoding.
    auto sending = api->patch(kLists + QLatin1Char('/') + segment(id), listBody(draft));
    const JsonBody body = co_await sending;
    co_return readList(body);
}

QCoro::Task<> ReminderRepository::deleteList(QString id) const
{
    const auto api = m_api;
    auto sending = api->del(kLists + QLatin1Char('/') + segment(id));
    co_await sending;
}

const Provider<ReminderRepository> reminderRepositoryProvider{
    QStringLiteral("reminderRepository"),
    [](Ref &ref) { return std::make_shared<ReminderRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::reminders
