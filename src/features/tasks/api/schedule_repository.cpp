/*
 * Each call builds a path from encoded ids, sends one request through the shared ApiClient, and
 * parses the JSON answer into typed records. Reads and the preview go straight from answer to
 * parser. Create, update and delete first await the service's acceptance and then await the
 * removal of cached entries, so a request that throws leaves the cache as it was. The static body
 * builders hold no state, and the only member the calls share is the client pointer.
 */
#include "features/tasks/api/schedule_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>

namespace orvane {

namespace {

QString schedulesPath(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "schedules"});
}

QString schedulePath(const QString &orvaneId, const QString &id)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "schedules", PathPart::id(id)});
}

// Wraps parsing only: requests are awaited outside it, so their own exceptions reach the caller
// unchanged. Here a JsonFormatException is converted, and any other exception passes through. The
// callable runs at once, before the coroutine can suspend again, which is why the callers' lambdas
// may capture locals by reference.
template <typename Read> auto readStrictly(Read &&read)
{
    try {
        return read();
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
}

// Every element of the list must be an object (else the failure names `element`).
template <typename Reader> auto objects(JsonArray array, std::string_view element, Reader reader)
{
    // The element type follows from what the reader returns, with const and reference stripped:
    // &ScheduleRun::fromJson gives a QList<ScheduleRun>.
    QList<std::decay_t<std::invoke_result_t<Reader &, JsonObject>>> out;
    // One bad element throws out of the loop, so the caller gets either the whole list or a
    // failure, never a shortened list. An empty array gives an empty list.
    for (simdjson::dom::element e : array)
        out.append(reader(jsonMap(JsonValue(e), element)));
    return out;
}

// Here the answer itself is the array, whereas runs() and preview() find theirs in a field of an
// object. list() and peekList() share this reader, so fresh and cached answers are held to the
// same form.
QList<TaskSchedule> readSchedules(JsonValue body)
{
    return objects(jsonList(body, "schedules"), "schedule", &TaskSchedule::fromJson);
}

TaskSchedule readSchedule(JsonValue body)
{
    return TaskSchedule::fromJson(jsonMap(body, "schedule"));
}

} // namespace

// The order of writes decides the result: the draft's members go in first and the separate flag
// last, so enabled = false ends up false whatever the draft says. With neither argument given, the
// body holds just expectedVersion.
boost::json::object ScheduleRepository::updateBody(qint64 expectedVersion, const std::optional<ScheduleDraft> &draft,
                                                   std::optional<bool> enabled)
{
    boost::json::object body;
    body["expectedVersion"] = expectedVersion;
    if (draft) {
        // The temporary object from toJson() lives until the loop ends, because the range-for
        // binds it directly.
        for (const auto &member : draft->toJson())
            body[member.key()] = member.value();
    }
    // Tests whether a flag was given, not its value, so an explicit false is sent too.
    if (enabled)
        body["enabled"] = *enabled;
    return body;
}

boost::json::object ScheduleRepository::previewBody(const ScheduleRule &rule)
{
    boost::json::object body;
    body["rule"] = rule.toJson();
    body["timezone"] = kScheduleTimeZone.toStdString();
    body["count"] = 5;
    return body;
}

QCoro::Task<QList<TaskSchedule>> ScheduleRepository::list(QString orvaneId) const
{
    // This copy of the shared pointer lives in the coroutine frame and keeps the client alive if
    // the repository is destroyed during the wait. The by-value parameters serve the same end, and
    // no member is read after the first co_await. The other coroutines here follow the same
    // pattern.
    auto api = m_apiClient;
    auto request = api->get(schedulesPath(orvaneId));
    const JsonBody body = co_await request;
    co_return readStrictly([&] { return readSchedules(body.value()); });
}

std::optional<QList<TaskSchedule>> ScheduleRepository::peekList(const QString &orvaneId) const
{
    // Looks under the same path that list() requests, without suspending, so a page can show the
    // result at once.
    return peekSafely([&] { return parseCached(m_apiClient->peek(schedulesPath(orvaneId)).value(), readSchedules); });
}

QCoro::Task<TaskSchedule> ScheduleRepository::create(QString orvaneId, ScheduleDraft draft,
                                                     QString idempotencyKey) const
{
    auto api = m_apiClient;
    const QString path = schedulesPath(orvaneId);
    // An empty key is passed on as no key at all, not as an empty string.
    std::optional<QString> key;
    if (!idempotencyKey.isEmpty())
        key = idempotencyKey;
    auto sending = api->post(path, boost::json::value(draft.toJson()), key);
    const JsonBody result = co_await sending;
    auto forget = api->forgetCached(path);
    co_await forget;
    co_return readStrictly([&] { return readSchedule(result.value()); });
}

QCoro::Task<TaskSchedule> ScheduleRepository::update(QString orvaneId, QString id, qint64 expectedVersion,
                                                     std::optional<ScheduleDraft> draft,
                                                     std::optional<bool> enabled) const
{
    auto api = m_apiClient;
    const QString list = schedulesPath(orvaneId);
    auto sending =
        api->patch(schedulePath(orvaneId, id), boost::json::value(updateBody(expectedVersion, draft, enabled)));
    const JsonBody result = co_await sending;
    // The collection's path is forgotten, not the path just patched, because list() and peekList()
    // read under the collection's.
    auto forget = api->forgetCached(list);
    co_await forget;
    co_return readStrictly([&] { return readSchedule(result.value()); });
}

QCoro::Task<> ScheduleRepository::deleteSchedule(QString orvaneId, QString id) const
{
    auto api = m_apiClient;
    const QString list = schedulesPath(orvaneId);
    auto sending = api->del(schedulePath(orvaneId, id));
    // The answer's body is not looked at: completing without an exception counts as deleted.
    co_await sending;
    auto forget = api->forgetCached(list);
    co_await forget;
}

QCoro::Task<QList<ScheduleRun>> ScheduleRepository::runs(QString orvaneId, QString id) const
{
    auto api = m_apiClient;
    auto request = api->get(apiPath({"orvanes", PathPart::id(orvaneId), "schedules", PathPart::id(id), "runs"}));
    const JsonBody body = co_await request;
    co_return readStrictly([&] {
        const JsonObject o = jsonMap(body.value(), "runs");
        return objects(jsonList(field(o, "runs"), "runs"), "run", &ScheduleRun::fromJson);
    });
}

QCoro::Task<QList<Instant>> ScheduleRepository::preview(QString orvaneId, ScheduleRule rule) const
{
    auto api = m_apiClient;
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "schedules", "preview"});
    auto sending = api->post(path, boost::json::value(previewBody(rule)));
    const JsonBody result = co_await sending;
    // The result has as many instants as the service sent; the requested 5 is not checked. One
    // unreadable instant fails the whole preview.
    co_return readStrictly([&] {
        const JsonObject o = jsonMap(result.value(), "preview");
        QList<Instant> out;
        for (simdjson::dom::element e : jsonList(field(o, "upcoming"), "preview.upcoming"))
            out.append(jsonDateTime(JsonValue(e), "upcoming[]"));
        return out;
    });
}

} // namespace orvane
