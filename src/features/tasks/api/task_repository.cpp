/*
 * Sends task operations through the shared ApiClient and parses the JSON replies into models. The
 * peek methods look up a cached reply under the same path and query that the matching fetch uses,
 * so the two must be built alike. Most changes run through changeTask, which sends, parses the
 * returned snapshot and then forgets the cached GETs it made stale; the creates, confirm, revoke
 * and deleteTask do these steps themselves. The audit export stands apart: downloadAudit fetches
 * the bytes and cleans the file name, and writeAuditFallbackNow stores them on disk under a name
 * not yet taken.
 */
#include "features/tasks/api/task_repository.h"

#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_convert.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"
#include "features/attachments/api/api_path.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

namespace {

using Api = std::shared_ptr<ApiClient>;

QString taskPath(const QString &id)
{
    return apiPath({"tasks", PathPart::id(id)});
}

// Adds one fixed segment below the task. Deeper paths, such as items then reorder, are built with
// apiPath directly.
QString taskPath(const QString &id, const char *tail)
{
    return apiPath({"tasks", PathPart::id(id), tail});
}

QString itemPath(const QString &id, const QString &itemId)
{
    return apiPath({"tasks", PathPart::id(id), "items", PathPart::id(itemId)});
}

QString spaceTasksPath(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "tasks"});
}

// Covers the replies that do not go through parseApiObject, turning a JsonFormatException into the
// same kind of error. The catch branch returns nothing, so the rethrow helper has to throw; other
// exceptions pass through unchanged.
template <typename Read> auto readStrictly(Read &&read)
{
    try {
        return read();
    } catch (const JsonFormatException &e) {
        detail::rethrowAsInvalidResponse(e);
    }
}

TaskSnapshot readSnapshot(JsonValue body)
{
    return parseApiObject(body, &TaskSnapshot::fromJson);
}

TaskListPage readPage(JsonValue body)
{
    return parseApiObject(body, &TaskListPage::fromJson);
}

// The overview gets no model of its own. It must be a JSON object and is rebuilt as a boost
// object, which owns its values and so can outlive the reply body.
boost::json::object readOverview(JsonValue body)
{
    return readStrictly([&] { return toBoostObject(jsonMap(body, "overview")); });
}

// Drops what a change of this task made stale: the task and everything below
// it, the space's lists, searches and overview, and the cross-space ones.
QCoro::Task<> forgetTaskCaches(Api api, QString taskId, std::optional<QString> orvaneId)
{
    // An empty id skips its step, so no path is built from it.
    if (!taskId.isEmpty()) {
        auto forgetTask = api->forgetCached(taskPath(taskId));
        co_await forgetTask;
    }
    // confirm, revoke and deleteTask pass no space; for them only the task and the cross-space
    // paths are forgotten.
    if (orvaneId && !orvaneId->isEmpty()) {
        auto forgetSpace = api->forgetCached(spaceTasksPath(*orvaneId));
        co_await forgetSpace;
    }
    // Runs whichever ids were given, since this path contains none.
    auto forgetMine = api->forgetCached(QStringLiteral("/tasks/my"));
    co_await forgetMine;
}

enum class Method { post, put, patch, del };

// Lets changeTask handle four HTTP methods with one flow. Parameters are taken by value because
// the coroutine frame must own them while it is suspended; a reference could dangle once the
// caller's expression has ended.
QCoro::Task<JsonBody> send(Api api, Method method, QString path, std::optional<boost::json::value> body)
{
    switch (method) {
    case Method::post: {
        auto r = api->post(path, body);
        JsonBody b = co_await r;
        co_return b;
    }
    case Method::put: {
        auto r = api->put(path, body);
        JsonBody b = co_await r;
        co_return b;
    }
    case Method::patch: {
        // patch is given a plain value, so a missing body becomes an empty object. The other three
        // hand the optional on and can go without a body.
        auto r = api->patch(path, body ? *body : boost::json::value(boost::json::object()));
        JsonBody b = co_await r;
        co_return b;
    }
    case Method::del: {
        auto r = api->del(path, body);
        JsonBody b = co_await r;
        co_return b;
    }
    }
    // Reached only for a value outside the enum, as the four cases above all return.
    co_return JsonBody();
}

// A change answered with the task: read it, then forget the task, the space
// of the returned task and the cross-space lists.
QCoro::Task<TaskSnapshot> changeTask(Api api, Method method, QString path, std::optional<boost::json::value> body,
                                     QString taskId)
{
    auto request = send(api, method, path, std::move(body));
    const JsonBody result = co_await request;
    // Has to come before the forgetting: the space is known only from the reply, and if parsing
    // throws, no cache entry is dropped.
    TaskSnapshot task = readSnapshot(result.value());
    auto forget = forgetTaskCaches(api, taskId, task.orvaneId);
    co_await forget;
    co_return task;
}

boost::json::value objectValue(boost::json::object o)
{
    return boost::json::value(std::move(o));
}

// Takes the time from the app's Clock, so generated file names follow whatever that clock reports.
qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
}

// Finer than nowMs, which makes a clash between two partial file names unlikely; O_EXCL catches
// one that still happens.
qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::instance().now().time_since_epoch()).count();
}

// Callers rely on this never returning: after a failed open, for example, nothing else stops the
// code from using the negative descriptor.
[[noreturn]] void exportFailed(const QString &why)
{
    throw ApiException(QStringLiteral("EXPORT_WRITE_FAILED"), QStringLiteral("审计文件写入失败：") + why);
}

// Call it directly after the failed system call, since a later one may overwrite errno. The text
// from strerror is in the local encoding, hence fromLocal8Bit.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// Reads the reply's fields even where the value is thrown away, so that a malformed one fails the
// parse instead of going unnoticed. Only taskVersion and eventSequence are kept; completedAt may
// be null.
ConfirmationResult ConfirmationResult::fromJson(JsonObject o)
{
    (void)jsonString(field(o, "confirmationId"), "confirmationId");
    (void)jsonString(field(o, "taskId"), "taskId");
    (void)jsonString(field(o, "itemId"), "itemId");
    (void)jsonInt(field(o, "itemVersion"), "itemVersion");
    (void)jsonString(field(o, "itemState"), "itemState");
    (void)jsonInt(field(o, "activeConfirmationCount"), "activeConfirmationCount");
    ConfirmationResult r;
    r.taskVersion = jsonInt(field(o, "taskVersion"), "taskVersion");
    r.eventSequence = jsonInt(field(o, "eventSequence"), "eventSequence");
    (void)jsonBool(field(o, "taskCompleted"), "taskCompleted");
    (void)jsonDateTimeOrNull(field(o, "completedAt"), "completedAt");
    return r;
}

// Shared by list and peekList so that both produce the same query. Optional parts are left out
// rather than sent empty: default options give just view and limit=30, and scope appears only when
// it is not current.
QueryParams TaskRepository::listQuery(TaskView view, const ListOptions &options)
{
    QueryParams q{{QStringLiteral("view"), taskViewWire(view)},
                  {QStringLiteral("limit"), QString::number(options.limit)}};
    if (options.cursor)
        q.append({QStringLiteral("cursor"), *options.cursor});
    if (options.scope != TaskListScope::current)
        q.append({QStringLiteral("scope"), taskListScopeWire(options.scope)});
    return q;
}

// Same scheme as listQuery, with kind left out when it is "all". Default options therefore give
// only limit=30.
QueryParams TaskRepository::myListQuery(const MyListOptions &options)
{
    QueryParams q;
    if (options.kind != QLatin1String("all"))
        q.append({QStringLiteral("kind"), options.kind});
    q.append({QStringLiteral("limit"), QString::number(options.limit)});
    if (options.cursor)
        q.append({QStringLiteral("cursor"), *options.cursor});
    if (options.scope != TaskListScope::current)
        q.append({QStringLiteral("scope"), taskListScopeWire(options.scope)});
    return q;
}

QCoro::Task<TaskSnapshot> TaskRepository::get(QString id) const
{
    // The local copy of the shared pointer keeps the client alive while the coroutine is
    // suspended, even if this repository is destroyed meanwhile. The other coroutines do the same
    // or pass the pointer by value.
    auto api = m_apiClient;
    auto request = api->get(taskPath(id));
    const JsonBody body = co_await request;
    co_return readSnapshot(body.value());
}

// Uses the path and reader of get, but on the cached reply and without suspending.
std::optional<TaskSnapshot> TaskRepository::peekGet(const QString &id) const
{
    return peekSafely([&] { return parseCached(m_apiClient->peek(taskPath(id)).value(), readSnapshot); });
}

QCoro::Task<TaskListPage> TaskRepository::list(QString orvaneId, TaskView view, ListOptions options) const
{
    auto api = m_apiClient;
    auto request = api->get(spaceTasksPath(orvaneId), listQuery(view, options));
    const JsonBody body = co_await request;
    co_return readPage(body.value());
}

std::optional<TaskListPage> TaskRepository::peekList(const QString &orvaneId, TaskView view, ListOptions options) const
{
    // Peeking is for the first page only, whatever cursor was passed in. The options are a copy,
    // so the caller's cursor stays.
    options.cursor.reset();
    return peekSafely([&] {
        return parseCached(m_apiClient->peek(spaceTasksPath(orvaneId), listQuery(view, options)).value(), readPage);
    });
}

QCoro::Task<TaskListPage> TaskRepository::listMy(MyListOptions options) const
{
    auto api = m_apiClient;
    auto request = api->get(QStringLiteral("/tasks/my"), myListQuery(options));
    const JsonBody body = co_await request;
    co_return readPage(body.value());
}

std::optional<TaskListPage> TaskRepository::peekListMy(MyListOptions options) const
{
    options.cursor.reset();
    return peekSafely([&] {
        return parseCached(m_apiClient->peek(QStringLiteral("/tasks/my"), myListQuery(options)).value(), readPage);
    });
}

// Searches through the list path with a fixed scope of all and a limit of 50. No cursor is sent,
// so a caller gets one page and cannot ask this method for the next.
QCoro::Task<TaskListPage> TaskRepository::search(QString orvaneId, QString q) const
{
    auto api = m_apiClient;
    const QueryParams query{{QStringLiteral("q"), q},
                            {QStringLiteral("scope"), QStringLiteral("all")},
                            {QStringLiteral("limit"), QStringLiteral("50")}};
    auto request = api->get(spaceTasksPath(orvaneId), query);
    const JsonBody body = co_await request;
    co_return readPage(body.value());
}

QCoro::Task<TaskListPage> TaskRepository::searchMy(QString q) const
{
    auto api = m_apiClient;
    const QueryParams query{{QStringLiteral("q"), q},
                            {QStringLiteral("scope"), QStringLiteral("all")},
                            {QStringLiteral("limit"), QStringLiteral("50")}};
    auto request = api->get(QStringLiteral("/tasks/my"), query);
    const JsonBody body = co_await request;
    co_return readPage(body.value());
}

QCoro::Task<boost::json::object> TaskRepository::overview(QString orvaneId) const
{
    auto api = m_apiClient;
    auto request = api->get(apiPath({"orvanes", PathPart::id(orvaneId), "tasks", "overview"}));
    const JsonBody body = co_await request;
    co_return readOverview(body.value());
}

QCoro::Task<boost::json::object> TaskRepository::myOverview() const
{
    auto api = m_apiClient;
    auto request = api->get(QStringLiteral("/tasks/my/overview"));
    const JsonBody body = co_await request;
    co_return readOverview(body.value());
}

QCoro::Task<TaskSnapshot> TaskRepository::create(QString orvaneId, CreateTaskRequest request,
                                                 QString idempotencyKey) const
{
    auto api = m_apiClient;
    // Stays null for an empty key, which the client treats differently from a given one.
    std::optional<QString> key;
    if (!idempotencyKey.isEmpty())
        key = idempotencyKey;
    auto sending = api->post(spaceTasksPath(orvaneId), objectValue(request.toJson()), key);
    const JsonBody result = co_await sending;
    TaskSnapshot task = readSnapshot(result.value());
    // The task id comes from the reply, as it did not exist before, while the space is the one the
    // caller named.
    auto forget = forgetTaskCaches(api, task.id, orvaneId);
    co_await forget;
    co_return task;
}

QCoro::Task<TaskSnapshot> TaskRepository::createDirect(CreateDirectTaskRequest request, QString idempotencyKey) const
{
    auto api = m_apiClient;
    auto sending = api->post(QStringLiteral("/tasks/direct"), objectValue(request.toJson()), idempotencyKey);
    const JsonBody result = co_await sending;
    TaskSnapshot task = readSnapshot(result.value());
    auto forget = forgetTaskCaches(api, task.id, task.orvaneId);
    co_await forget;
    co_return task;
}

// Null fields are left out of the body, whereas a set but empty one is sent: an empty description
// goes out as "" and an empty assignee list as []. The expected version is always included.
QCoro::Task<TaskSnapshot> TaskRepository::updateTask(QString id, TaskChange change) const
{
    boost::json::object body;
    body["expectedTaskVersion"] = change.expectedTaskVersion;
    if (change.title)
        body["title"] = change.title->toStdString();
    if (change.description)
        body["description"] = change.description->toStdString();
    if (change.assigneeIds)
        body["assigneeIds"] = toJsonArray(*change.assigneeIds);
    auto run = changeTask(m_apiClient, Method::patch, taskPath(id), objectValue(std::move(body)), id);
    TaskSnapshot task = co_await run;
    co_return task;
}

QCoro::Task<TaskSnapshot> TaskRepository::updatePriority(QString id) const
{
    boost::json::object body;
    body["priority"] = "NORMAL";
    auto run = changeTask(m_apiClient, Method::patch, taskPath(id, "priority"), objectValue(std::move(body)), id);
    TaskSnapshot task = co_await run;
    co_return task;
}

QCoro::Task<TaskSnapshot> TaskRepository::addItem(QString id, TaskContent content, ItemKind kind) const
{
    boost::json::object body;
    body["kind"] = itemKindWire(kind).toStdString();
    body["content"] = content.toJson();
    auto run = changeTask(m_apiClient, Method::post, taskPath(id, "items"), objectValue(std::move(body)), id);
    TaskSnapshot task = co_await run;
    co_return task;
}

QCoro::Task<TaskSnapshot> TaskRepository::editItem(QString id, QString itemId, TaskContent content,
                                                   qint64 expectedItemVersion) const
{
    boost::json::object body;
    body["expectedItemVersion"] = expectedItemVersion;
    body["content"] = content.toJson();
    auto run = changeTask(m_apiClient, Method::patch, itemPath(id, itemId), objectValue(std::move(body)), id);
    TaskSnapshot task = co_await run;
    co_return task;
}

// Sends no body, yet the reply is still read as the whole task, like that of the other item
// changes.
QCoro::Task<TaskSnapshot> TaskRepository::deleteItem(QString id, QString itemId) const
{
    auto run = changeTask(m_apiClient, Method::del, itemPath(id, itemId), std::nullopt, id);
    TaskSnapshot task = co_await run;
    co_return task;
}

// Sends the complete list with PUT. An empty list is sent as [], unlike in TaskItemDraft, where
// empty dependencies are left out.
QCoro::Task<TaskSnapshot> TaskRepository::setDependencies(QString id, QString itemId, QStringList dependsOn) const
{
    boost::json::object body;
    body["dependsOn"] = toJsonArray(dependsOn);
    const QString path = apiPath({"tasks", PathPart::id(id), "items", PathPart::id(itemId), "dependencies"});
    auto run = changeTask(m_apiClient, Method::put, path, objectValue(std::move(body)), id);
    TaskSnapshot task = co_await run;
    co_return task;
}

QCoro::Task<TaskSnapshot> TaskRepository::reorder(QString id, QStringList itemIds, ItemKind kind) const
{
    boost::json::object body;
    body["kind"] = itemKindWire(kind).toStdString();
    body["itemIds"] = toJsonArray(itemIds);
    const QString path = apiPath({"tasks", PathPart::id(id), "items", "reorder"});
    auto run = changeTask(m_apiClient, Method::post, path, objectValue(std::move(body)), id);
    TaskSnapshot task = co_await run;
    co_return task;
}

// Does not use changeTask because the reply is a ConfirmationResult, not a task. It keeps the same
// order, though: send, parse, then forget. attachmentIds is left out when the list is empty.
QCoro::Task<ConfirmationResult> TaskRepository::confirm(QString id, QString itemId, QStringList attachmentIds,
                                                        qint64 expectedItemVersion) const
{
    auto api = m_apiClient;
    boost::json::object body;
    body["expectedItemVersion"] = expectedItemVersion;
    if (!attachmentIds.isEmpty())
        body["attachmentIds"] = toJsonArray(attachmentIds);
    const QString path = apiPath({"tasks", PathPart::id(id), "items", PathPart::id(itemId), "confirm"});
    auto request = api->post(path, objectValue(std::move(body)));
    const JsonBody result = co_await request;
    const ConfirmationResult confirmation = parseApiObject(result.value(), &ConfirmationResult::fromJson);
    // The reply model carries no space id, so none can be passed on.
    auto forget = forgetTaskCaches(api, id, std::nullopt);
    co_await forget;
    co_return confirmation;
}

QCoro::Task<ConfirmationResult> TaskRepository::revoke(QString id, QString confirmationId) const
{
    auto api = m_apiClient;
    const QString path = apiPath({"tasks", PathPart::id(id), "confirmations", PathPart::id(confirmationId), "revoke"});
    auto request = api->post(path);
    const JsonBody result = co_await request;
    const ConfirmationResult confirmation = parseApiObject(result.value(), &ConfirmationResult::fromJson);
    auto forget = forgetTaskCaches(api, id, std::nullopt);
    co_await forget;
    co_return confirmation;
}

// A null or blank reason is left out and the body is then an empty object. Otherwise the trimmed
// text is sent: "  late " becomes "late".
QCoro::Task<TaskSnapshot> TaskRepository::cancel(QString id, std::optional<QString> reason) const
{
    boost::json::object body;
    if (reason && !reason->trimmed().isEmpty())
        body["reason"] = reason->trimmed().toStdString();
    auto run = changeTask(m_apiClient, Method::post, taskPath(id, "cancel"), objectValue(std::move(body)), id);
    TaskSnapshot task = co_await run;
    co_return task;
}

QCoro::Task<Instant> TaskRepository::deleteTask(QString id) const
{
    auto api = m_apiClient;
    auto request = api->del(taskPath(id));
    const JsonBody result = co_await request;
    // Comes before the body is read, unlike in changeTask, so the caches are dropped even when
    // purgeAt turns out to be malformed.
    auto forget = forgetTaskCaches(api, id, std::nullopt);
    co_await forget;
    co_return readStrictly([&] {
        const JsonObject o = jsonMap(result.value(), "deleted");
        return jsonDateTime(field(o, "purgeAt"), "deleted.purgeAt");
    });
}

// Posts without any body, where cancel sends at least an empty object.
QCoro::Task<TaskSnapshot> TaskRepository::restore(QString id) const
{
    auto run = changeTask(m_apiClient, Method::post, taskPath(id, "restore"), std::nullopt, id);
    TaskSnapshot task = co_await run;
    co_return task;
}

// Fetches up to 30 entries. Without beforeSequence the query has no position; with it, the caller
// can page on from a known sequence number.
QCoro::Task<TimelinePage> TaskRepository::timeline(QString id, std::optional<qint64> beforeSequence) const
{
    auto api = m_apiClient;
    QueryParams query{{QStringLiteral("limit"), QStringLiteral("30")}};
    if (beforeSequence)
        query.append({QStringLiteral("beforeSequence"), QString::number(*beforeSequence)});
    auto request = api->get(taskPath(id, "timeline"), query);
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &TimelinePage::fromJson);
}

QCoro::Task<QList<TimelineEvent>> TaskRepository::eventsAfter(QString id, qint64 afterSequence) const
{
    auto api = m_apiClient;
    const QueryParams query{{QStringLiteral("afterSequence"), QString::number(afterSequence)}};
    auto request = api->get(taskPath(id, "events"), query);
    const JsonBody body = co_await request;
    co_return readStrictly([&] {
        JsonValue list = body.value();
        JsonObject o;
        // Accepts two reply shapes: a bare array, or an object holding the array under "events".
        // Reading the element as an object fails for an array, which leaves list as it was. A
        // missing body is not probed, since it has no element to look at.
        if (!list.isMissing() && list.element().get(o) == simdjson::SUCCESS)
            list = field(o, "events");
        return jsonObjectList(list, "events", &TimelineEvent::fromJson);
    });
}

QCoro::Task<TaskItemRevisionPage> TaskRepository::itemRevisions(QString id, QString itemId,
                                                                std::optional<qint64> beforeVersion) const
{
    auto api = m_apiClient;
    QueryParams query{{QStringLiteral("limit"), QStringLiteral("20")}};
    if (beforeVersion)
        query.append({QStringLiteral("beforeVersion"), QString::number(*beforeVersion)});
    const QString path = apiPath({"tasks", PathPart::id(id), "items", PathPart::id(itemId), "revisions"});
    auto request = api->get(path, query);
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &TaskItemRevisionPage::fromJson);
}

// The name in the reply is optional and comes from outside, so it is cleaned here before a caller
// can use it as a file name.
QCoro::Task<AuditExportDownload> TaskRepository::downloadAudit(QString id) const
{
    auto api = m_apiClient;
    auto request = api->download(taskPath(id, "audit-export"));
    const DownloadResult result = co_await request;
    co_return AuditExportDownload{result.bytes, safeFileName(result.fileName, id)};
}

// Turns a suggested name into one plain file name that ends in .ndjson and uses only ASCII
// letters, digits, dot, underscore and hyphen. The order matters: directories are cut before
// unwanted characters are replaced, and the length is checked after the suffix is added.
QString TaskRepository::safeFileName(const std::optional<QString> &name, const QString &taskId)
{
    static const QString suffix = QStringLiteral(".ndjson");
    QString n = name ? name->trimmed() : QString();
    // Without a usable name, one is made from the task id and the time: id 42 at 1700000000000
    // gives audit-42-1700000000000.ndjson. It still runs through the steps below, because the id
    // is not yet cleaned.
    if (n.isEmpty())
        n = QStringLiteral("audit-") + taskId + QLatin1Char('-') + QString::number(nowMs()) + suffix;
    // Keeps what follows the last slash of either kind, so "a/b\c.ndjson" becomes "c.ndjson". Both
    // searches give -1 when there is no slash, and the name then stays whole.
    const qsizetype cut = std::max(n.lastIndexOf(QLatin1Char('/')), n.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        n = n.mid(cut + 1);
    // Works on UTF-16 units, one out for each one in, so the length does not change. "a b" becomes
    // "a_b", and a character stored as a surrogate pair becomes two underscores.
    const auto sanitise = [](const QString &text) {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '.' ||
                            u == '_' || u == '-';
            out.append(ok ? c : QLatin1Char('_'));
        }
        return out;
    };
    QString safe = sanitise(n);
    // A name ending in a slash is empty after the cut, and "." and ".." pass sanitise unchanged.
    // These cases fall back to audit-, the cleaned task id and the suffix, without a time.
    if (safe.isEmpty() || safe == QLatin1String(".") || safe == QLatin1String(".."))
        safe = QStringLiteral("audit-") + sanitise(taskId) + suffix;
    // The comparison is case-sensitive: "log.json" becomes "log.json.ndjson", and "A.NDJSON" gets
    // the suffix as well.
    if (!safe.endsWith(suffix))
        safe += suffix;
    // Names of up to 120 characters stay as they are. A longer one keeps its first 100, which
    // loses the suffix, so it is added again after the time. With a 13-digit time that makes 100 +
    // 1 + 13 + 7 = 121 characters.
    if (safe.size() >= 121)
        safe = safe.left(100) + QLatin1Char('-') + QString::number(nowMs()) + suffix;
    return safe;
}

// There is no co_await inside, so the whole write, including the flush to disk, blocks the thread
// that runs it.
QCoro::Task<AuditExportResult> TaskRepository::writeAuditFallback(QString id, AuditExportDownload download)
{
    co_return writeAuditFallbackNow(id, download);
}

// Works in three stages: prepare the folder, write and flush a partial file, then give it its
// final name. The final name thus appears only once the content is complete. Failures inside the
// try block leave as EXPORT_WRITE_FAILED.
AuditExportResult TaskRepository::writeAuditFallbackNow(const QString &id, const AuditExportDownload &download)
{
    const QString home = AppPaths::homeDirectory(); // fails as AppPaths says
    try {
        const QString folder = home + QStringLiteral("/Library/Application Support/orvane_client/exports");
        // mkpath also succeeds when the folder already exists. The chmod after it runs either way,
        // so an older folder is set to mode 700 too.
        if (!QDir().mkpath(folder))
            exportFailed(QStringLiteral("无法创建目录 ") + folder);
        // Private folder.
        if (::chmod(QFile::encodeName(folder).constData(), 0700) != 0)
            exportFailed(errnoText());

        // Cleaned again because this static method accepts a download built by anyone. The result
        // always ends in .ndjson, which the removal of 7 characters below depends on.
        const QString base = safeFileName(download.fileName, id);
        const QString stem = base.left(base.size() - 7); // without ".ndjson"

        // The bytes go to a private partial file first, flushed to disk.
        const QString part = folder + QLatin1Char('/') + base + QStringLiteral(".part-") + QString::number(nowUs());
        const QByteArray partPath = QFile::encodeName(part);
        // O_EXCL makes the open fail if the name is taken, so another export's partial file is
        // never written into. O_CLOEXEC keeps child processes from inheriting the descriptor.
        const int fd = ::open(partPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            exportFailed(errnoText());
        const char *data = download.bytes.constData();
        qint64 left = download.bytes.size();
        bool ok = true;
        // write may take fewer bytes than offered, so the loop moves on by what was accepted until
        // nothing is left. Empty content skips the loop and yields an empty file.
        while (left > 0) {
            const ssize_t n = ::write(fd, data, size_t(left));
            // Interrupted by a signal before anything was written; the same range is tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = false;
                break;
            }
            data += n;
            left -= n;
        }
        // The error text is saved before close and unlink, since either could change errno. fsync
        // is tried only if all bytes were written.
        QString failure;
        if (!ok || ::fsync(fd) != 0)
            failure = errnoText();
        ::close(fd);
        if (!failure.isEmpty()) {
            ::unlink(partPath.constData());
            exportFailed(failure);
        }

        // Claim the first free name by a hard link, which never replaces an
        // existing file (also one created after we looked), then drop the
        // partial name.
        for (int n = 0;; ++n) {
            // Tries audit-42.ndjson first, then audit-42-1.ndjson, audit-42-2.ndjson and so on.
            const QString name =
                n == 0 ? base : stem + QLatin1Char('-') + QString::number(n) + QStringLiteral(".ndjson");
            const QString target = folder + QLatin1Char('/') + name;
            // Both names lie in the same folder, as a hard link cannot cross file systems. Once it
            // succeeds they share one file, so removing the partial name leaves the content and
            // its mode 600 in place.
            if (::link(partPath.constData(), QFile::encodeName(target).constData()) == 0) {
                ::unlink(partPath.constData());
                return AuditExportResult{target, qint64(download.bytes.size()), true};
            }
            // Only a taken name is worth another try. Any other error ends the export at once, as
            // does reaching number 100000, which keeps the loop finite.
            if (errno != EEXIST || n >= 100000) {
                failure = errnoText();
                ::unlink(partPath.constData());
                exportFailed(failure);
            }
        }
    } catch (const ApiException &) {
        // Errors from exportFailed already have their code and message and must not be wrapped a
        // second time.
        throw;
    } catch (const std::exception &e) {
        // Other standard exceptions, such as a failed allocation, get the same error code, so
        // callers have one to handle.
        exportFailed(QString::fromUtf8(e.what()));
    }
}

} // namespace orvane
