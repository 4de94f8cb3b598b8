// Reading a ~1 MB task (1,000 items, 500 attachments, confirmations) and a
// 20-row task page into their models: the strict readers over simdjson against
// the same models read through QJsonDocument with the same checks. The *_ratio
// benchmarks time both sides in every iteration and report reference / ours.

#include "core/json/json_document.h"
#include "features/tasks/api/task_revision_models.h"
#include "support/bench_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <chrono>
#include <cmath>
#include <stdexcept>

using namespace orvane;

namespace {

// ---- generated input -------------------------------------------------------

boost::json::object assignee(int i)
{
    boost::json::object a;
    a["id"] = "user-" + std::to_string(i);
    a["displayName"] = "成员 " + std::to_string(i);
    a["avatarPreset"] = "fox";
    return a;
}

// Kinds follow i % 4, which gives 250 preconditions and 749 actions; item 999 would be an action
// by that rule and is turned into the one final confirmation.
QByteArray makeTask()
{
    const char *kinds[] = {"PRECONDITION", "ACTION", "ACTION", "ACTION"};
    boost::json::array items;
    for (int i = 0; i < 1000; ++i) {
        boost::json::object item;
        item["id"] = "item-" + std::to_string(i);
        item["kind"] = i == 999 ? "FINAL_CONFIRMATION" : kinds[i % 4];
        item["sortOrder"] = i;
        item["currentVersion"] = 1 + i % 3;
        boost::json::object content;
        content["contentSchemaVersion"] = 1;
        content["title"] = "条目 " + std::to_string(i);
        // Each pass adds about 70 bytes of UTF-8, so five give an item some 350 bytes of text, or
        // about 350 KB over the 1,000 items. Changing the repeat count changes the input size.
        std::string text;
        for (int r = 0; r < 5; ++r)
            text += "检查部署清单中的第 " + std::to_string(i) + " 项，并附上截图 review deploy。";
        content["text"] = text;
        // The modulus keeps the reference within the 500 attachments generated below: items 3 and
        // 503 both name att-3.
        content["attachments"] = boost::json::array{"att-" + std::to_string(i % 500)};
        item["content"] = content;
        item["edited"] = i % 7 == 0;
        item["confirmed"] = i % 2 == 0;
        boost::json::array confirmations;
        // Same test as for the confirmed flag, so the two agree. Odd items still get an empty
        // array, because qList throws when the key is missing.
        if (i % 2 == 0) {
            boost::json::object c;
            c["id"] = "conf-" + std::to_string(i);
            c["userId"] = "user-" + std::to_string(i % 9);
            c["displayName"] = "成员 " + std::to_string(i % 9);
            c["accountType"] = "HUMAN";
            c["confirmedAt"] = "2026-03-01T08:00:00.123Z";
            c["eventSequence"] = i;
            c["sticker"] = nullptr;
            c["avatarPreset"] = "cat";
            c["attachmentIds"] = boost::json::array{"att-" + std::to_string(i % 500)};
            confirmations.emplace_back(c);
        }
        item["activeConfirmations"] = confirmations;
        item["myConfirmationId"] = nullptr;
        item["canConfirm"] = true;
        item["canRevokeOwn"] = false;
        // A chain through the whole list: item-7 depends on item-6, and item-0 on nothing.
        // blockedBy and dependencyLevel are set on their own and don't follow from the chain.
        item["dependsOn"] = i > 0 ? boost::json::array{"item-" + std::to_string(i - 1)} : boost::json::array{};
        item["blockedBy"] = boost::json::array{};
        item["dependencyLevel"] = i % 5;
        items.emplace_back(item);
    }
    boost::json::array attachments;
    // The ids must stay distinct, since readTaskQt keys the attachments by id and BM_TaskRatio
    // expects 500 of them.
    for (int i = 0; i < 500; ++i) {
        boost::json::object a;
        a["id"] = "att-" + std::to_string(i);
        a["fileName"] = "截图-" + std::to_string(i) + ".png";
        a["mimeType"] = "image/png";
        a["mediaKind"] = "IMAGE";
        a["byteSize"] = 120000 + i;
        a["sha256"] = std::string(64, 'a');
        a["width"] = 1280;
        a["height"] = 720;
        a["hasThumbnail"] = true;
        a["originalExpired"] = false;
        a["uploadedBy"] = "user-1";
        a["createdAt"] = "2026-03-01T08:00:00Z";
        attachments.emplace_back(a);
    }
    boost::json::object t;
    t["id"] = "task-1";
    t["orvaneId"] = "orv-1";
    t["orvaneName"] = "晨星";
    t["scope"] = "ORVANE";
    t["visibility"] = "PUBLIC";
    t["title"] = "新版官网上线";
    t["description"] = "按检查单逐项确认后上线。";
    t["createdBy"] = "user-1";
    t["creator"] = assignee(1);
    t["sourceBlueprint"] = nullptr;
    t["allowOtherMembersEdit"] = false;
    t["lifecycleStatus"] = "PUBLISHED";
    t["executionStatus"] = "IN_PROGRESS";
    t["taskVersion"] = 42;
    t["lastEventSequence"] = 900;
    t["completedAt"] = nullptr;
    t["createdAt"] = "2026-03-01T08:00:00Z";
    // The one time with an offset: 08:00 at +08:00 is midnight UTC, so the parser has to shift it.
    t["updatedAt"] = "2026-03-02T08:00:00+08:00";
    t["myRole"] = "OWNER";
    t["assignees"] = boost::json::array{assignee(1), assignee(2), assignee(3)};
    t["items"] = items;
    t["gates"] =
        boost::json::object{{"preconditionsComplete", true}, {"actionsComplete", false}, {"finalReady", false}};
    t["capabilities"] = boost::json::object{
        {"canEditTask", true}, {"canChangeAssignees", true}, {"canDelete", true}, {"canConfirmAny", true}};
    t["priority"] = "URGENT";
    t["cancelledAt"] = nullptr;
    t["cancelReason"] = nullptr;
    t["attachments"] = attachments;
    t["purgedAttachments"] = boost::json::array{};
    t["sourceScheduleId"] = nullptr;
    t["attachmentsExpireAt"] = nullptr;
    return QByteArray::fromStdString(boost::json::serialize(t));
}

QByteArray makePage()
{
    boost::json::array rows;
    for (int i = 0; i < 20; ++i) {
        boost::json::object r;
        r["id"] = "task-" + std::to_string(i);
        r["orvaneId"] = "orv-1";
        r["orvaneName"] = "晨星";
        r["scope"] = "ORVANE";
        r["visibility"] = "PUBLIC";
        r["title"] = "季度复盘材料准备 " + std::to_string(i);
        r["description"] = "整理本季度的数据与结论，周五前完成。";
        r["executionStatus"] = "IN_PROGRESS";
        r["taskVersion"] = i;
        r["completedAt"] = nullptr;
        r["updatedAt"] = "2026-03-01T08:00:00Z";
        r["counts"] = boost::json::object{{"preconditionsTotal", 1},
                                          {"preconditionsConfirmed", 1},
                                          {"actionsTotal", 3},
                                          {"actionsConfirmed", 1},
                                          {"finalConfirmed", false}};
        r["assignees"] = boost::json::array{assignee(1), assignee(2)};
        r["isAssignedToMe"] = true;
        r["priority"] = "NORMAL";
        r["lifecycleStatus"] = "PUBLISHED";
        r["cancelledAt"] = nullptr;
        r["deletedAt"] = nullptr;
        r["purgeAt"] = nullptr;
        rows.emplace_back(r);
    }
    boost::json::object page;
    page["items"] = rows;
    page["nextCursor"] = "20";
    return QByteArray::fromStdString(boost::json::serialize(page));
}

// Built on the first call and kept until the program ends. BM_TaskRatio calls it before the timed
// loop, and the library may enter a benchmark function several times to settle the iteration
// count, so the building is neither timed nor repeated.
const QByteArray &taskInput()
{
    static const QByteArray bytes = makeTask();
    return bytes;
}

const QByteArray &pageInput()
{
    static const QByteArray bytes = makePage();
    return bytes;
}

// ---- ours ------------------------------------------------------------------

TaskSnapshot readTaskOurs(const QByteArray &bytes)
{
    // The document stays in a local so that it outlives the walk over its root. It is freed on
    // return, which puts both the parse and the release inside the timed call.
    const JsonDocument doc = JsonDocument::parse(bytes);
    return TaskSnapshot::fromJson(jsonMap(doc.root(), "task"));
}

TaskListPage readPageOurs(const QByteArray &bytes)
{
    const JsonDocument doc = JsonDocument::parse(bytes);
    return TaskListPage::fromJson(jsonMap(doc.root(), "taskList"));
}

// ---- the same through QJsonDocument ----------------------------------------

[[noreturn]] void bad(const char *path)
{
    // The message is the bare key, not the way to it: a bad confirmedAt in any confirmation reads
    // just "confirmedAt". Being noreturn, it lets callers go on to use the value after their
    // check.
    throw std::runtime_error(path);
}

// QJsonObject::value gives an undefined value for a missing key, so one isString test turns away
// missing, null and wrongly typed entries alike.
QString qStr(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (!v.isString())
        bad(k);
    return v.toString();
}
// Missing and null both mean no value, but a number or an object still throws, because the second
// lookup goes through qStr.
std::optional<QString> qStrOrNull(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return qStr(o, k);
}
std::optional<QString> qLoose(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}
// Takes whole numbers in qint64's range: 42.0 passes, 3.5 fails the rounding test, and 1e19 is
// whole but too large. The upper bound is exclusive because 2^63 itself doesn't fit, while -2^63
// does. The test has to come before the cast, which is undefined outside that range.
qint64 qInt(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::round(d) || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        bad(k);
    return qint64(d);
}
// toBool alone would turn the string "true" into false; the type test makes it an error.
bool qBool(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (!v.isBool())
        bad(k);
    return v.toBool();
}
Instant qTime(const QJsonObject &o, const char *k)
{
    // The view points into the temporary string from qStr, which lives until the end of this
    // statement. Moving the view into a variable of its own would leave it dangling.
    const auto t = parseIso8601(QStringView(qStr(o, k)));
    if (!t)
        bad(k);
    return *t;
}
std::optional<Instant> qTimeOrNull(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    return qTime(o, k);
}
// Without the test a wrong type would come back as an empty object, and the error would name a key
// inside it instead of k.
QJsonObject qObj(const QJsonObject &o, const char *k)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (!v.isObject())
        bad(k);
    return v.toObject();
}
// The lenient counterpart of qList. A missing or non-array value gives an empty list, and entries
// that aren't strings are dropped: ["a", 3, "b"] reads as a and b.
QStringList qIds(const QJsonObject &o, const char *k)
{
    QStringList out;
    for (const QJsonValue &v : o.value(QLatin1String(k)).toArray()) {
        if (v.isString())
            out.append(v.toString());
    }
    return out;
}
// The element type is whatever read returns, so passing qAssignee gives a QList<AssigneeView>. The
// key must hold an array, though it may be empty; one element that isn't an object fails the whole
// list.
template <typename F> auto qList(const QJsonObject &o, const char *k, F read)
{
    const QJsonValue v = o.value(QLatin1String(k));
    if (!v.isArray())
        bad(k);
    QList<std::invoke_result_t<F, QJsonObject>> out;
    for (const QJsonValue &e : v.toArray()) {
        if (!e.isObject())
            bad(k);
        out.append(read(e.toObject()));
    }
    return out;
}

// Filled by position, so the order has to match the fields of AssigneeView. Braces evaluate left
// to right, so a bad id is reported before a bad name.
AssigneeView qAssignee(const QJsonObject &o)
{
    return {qStr(o, "id"), qStr(o, "displayName"), qLoose(o, "avatarPreset")};
}

TaskItemView qItem(const QJsonObject &o)
{
    TaskItemView i;
    i.id = qStr(o, "id");
    // No fallback here, unlike accountType and mediaKind: a string that itemKindFromWire can't map
    // ends the read.
    const auto kind = itemKindFromWire(qStr(o, "kind"));
    if (!kind)
        bad("item.kind");
    i.kind = *kind;
    i.sortOrder = qInt(o, "sortOrder");
    i.currentVersion = qInt(o, "currentVersion");
    const QJsonObject c = qObj(o, "content");
    i.content = {qStrOrNull(c, "title"), qStr(c, "text"), qIds(c, "attachments")};
    i.edited = qBool(o, "edited");
    i.confirmed = qBool(o, "confirmed");
    i.activeConfirmations = qList(o, "activeConfirmations", [](const QJsonObject &co) {
        ConfirmationView v;
        v.id = qStr(co, "id");
        v.userId = qStr(co, "userId");
        v.displayName = qStr(co, "displayName");
        // Anything but the exact string BOT, a missing key included, counts as HUMAN, so this
        // field can't fail the read.
        v.accountType = co.value(QLatin1String("accountType")).toString() == QLatin1String("BOT")
                            ? QStringLiteral("BOT")
                            : QStringLiteral("HUMAN");
        v.confirmedAt = qTime(co, "confirmedAt");
        v.eventSequence = qInt(co, "eventSequence");
        v.avatarPreset = qLoose(co, "avatarPreset");
        v.attachmentIds = qIds(co, "attachmentIds");
        return v;
    });
    i.myConfirmationId = qStrOrNull(o, "myConfirmationId");
    i.canConfirm = qBool(o, "canConfirm");
    i.canRevokeOwn = qBool(o, "canRevokeOwn");
    i.dependsOn = qIds(o, "dependsOn");
    i.blockedBy = qIds(o, "blockedBy");
    // toInteger gives 0 when the key is missing or holds no whole number, so this can't throw as
    // the qInt fields do.
    i.dependencyLevel = o.value(QLatin1String("dependencyLevel")).toInteger();
    return i;
}

AttachmentMeta qAttachment(const QJsonObject &o)
{
    AttachmentMeta a;
    a.id = qStr(o, "id");
    a.fileName = qStr(o, "fileName");
    a.mimeType = qStr(o, "mimeType");
    a.mediaKind = o.value(QLatin1String("mediaKind")).toString() == QLatin1String("IMAGE") ? AttachmentMediaKind::image
                                                                                           : AttachmentMediaKind::file;
    a.byteSize = qInt(o, "byteSize");
    a.sha256 = qStr(o, "sha256");
    a.width = qInt(o, "width");
    a.height = qInt(o, "height");
    a.hasThumbnail = o.value(QLatin1String("hasThumbnail")).toBool();
    a.originalExpired = o.value(QLatin1String("originalExpired")).toBool();
    a.uploadedBy = qStr(o, "uploadedBy");
    a.createdAt = qTime(o, "createdAt");
    return a;
}

TaskSnapshot readTaskQt(const QByteArray &bytes)
{
    // Malformed bytes give a null document and so an empty object, and the read then fails on the
    // first required key, id.
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    TaskSnapshot t;
    t.id = qStr(o, "id");
    t.orvaneId = qStrOrNull(o, "orvaneId");
    t.orvaneName = qStrOrNull(o, "orvaneName");
    t.scope =
        o.value(QLatin1String("scope")).toString() == QLatin1String("DIRECT") ? TaskScope::direct : TaskScope::orvane;
    t.title = qStr(o, "title");
    t.description = qStr(o, "description");
    t.createdBy = qStr(o, "createdBy");
    // A missing or null creator leaves the field as constructed, but an object must carry a valid
    // id and displayName.
    if (o.value(QLatin1String("creator")).isObject())
        t.creator = qAssignee(qObj(o, "creator"));
    t.allowOtherMembersEdit = qBool(o, "allowOtherMembersEdit");
    t.lifecycleStatus = qStr(o, "lifecycleStatus");
    t.taskVersion = qInt(o, "taskVersion");
    t.lastEventSequence = qInt(o, "lastEventSequence");
    t.completedAt = qTimeOrNull(o, "completedAt");
    t.createdAt = qTime(o, "createdAt");
    t.updatedAt = qTime(o, "updatedAt");
    t.assignees = qList(o, "assignees", qAssignee);
    t.items = qList(o, "items", qItem);
    const QJsonObject g = qObj(o, "gates");
    t.gates = {qBool(g, "preconditionsComplete"), qBool(g, "actionsComplete"), qBool(g, "finalReady")};
    const QJsonObject c = qObj(o, "capabilities");
    t.capabilities = {qBool(c, "canEditTask"), qBool(c, "canChangeAssignees"),
                      c.value(QLatin1String("canDelete")).toBool()};
    (void)qBool(c, "canConfirmAny");
    t.priority = o.value(QLatin1String("priority")).toString() == QLatin1String("URGENT") ? TaskPriority::urgent
                                                                                          : TaskPriority::normal;
    t.cancelledAt = qTimeOrNull(o, "cancelledAt");
    t.cancelReason = qLoose(o, "cancelReason");
    for (const QJsonValue &v : o.value(QLatin1String("attachments")).toArray()) {
        // An entry that isn't an object is skipped, and a missing array adds nothing; an object,
        // though, has to pass qAttachment in full.
        if (v.isObject()) {
            AttachmentMeta a = qAttachment(v.toObject());
            // Copied before the move, so the key isn't a reference into the object whose contents
            // are being moved away.
            const QString id = a.id;
            t.attachments.insert(id, std::move(a));
        }
    }
    t.sourceScheduleId = qLoose(o, "sourceScheduleId");
    t.attachmentsExpireAt = qTimeOrNull(o, "attachmentsExpireAt");
    return t;
}

TaskListPage readPageQt(const QByteArray &bytes)
{
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    TaskListPage p;
    p.items = qList(o, "items", [](const QJsonObject &r) {
        TaskListItem t;
        t.id = qStr(r, "id");
        t.orvaneId = qStrOrNull(r, "orvaneId");
        t.orvaneName = qStrOrNull(r, "orvaneName");
        t.title = qStr(r, "title");
        t.description = qStr(r, "description");
        t.taskVersion = qInt(r, "taskVersion");
        t.completedAt = qTimeOrNull(r, "completedAt");
        t.updatedAt = qTime(r, "updatedAt");
        const QJsonObject c = qObj(r, "counts");
        // Filled by position: swapping two of the integers would still compile and give wrong
        // counts.
        t.counts = {qInt(c, "preconditionsTotal"), qInt(c, "preconditionsConfirmed"), qInt(c, "actionsTotal"),
                    qInt(c, "actionsConfirmed"), qBool(c, "finalConfirmed")};
        t.assignees = qList(r, "assignees", qAssignee);
        t.isAssignedToMe = qBool(r, "isAssignedToMe");
        // A row without a usable lifecycleStatus counts as PUBLISHED instead of failing the page.
        t.lifecycleStatus = qLoose(r, "lifecycleStatus").value_or(QStringLiteral("PUBLISHED"));
        t.cancelledAt = qTimeOrNull(r, "cancelledAt");
        t.deletedAt = qTimeOrNull(r, "deletedAt");
        t.purgeAt = qTimeOrNull(r, "purgeAt");
        return t;
    });
    p.nextCursor = qStrOrNull(o, "nextCursor");
    return p;
}

// ---- benchmarks ------------------------------------------------------------

template <typename Ours, typename Reference>
void ratio(benchmark::State &state, const QByteArray &input, Ours ours, Reference reference)
{
    using clock = std::chrono::steady_clock;
    // Totals in seconds. With both sides in each iteration, a slow spell of the machine tends to
    // hit both and disturbs the ratio less than two separate benchmarks would.
    double oursTotal = 0;
    double refTotal = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        // The result is a temporary that dies at the end of the statement, before the next clock
        // read, so freeing the model counts towards its reader's time.
        benchmark::DoNotOptimize(ours(input));
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(reference(input));
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        refTotal += std::chrono::duration<double>(t2 - t1).count();
        // Only our time goes to the library, which with UseManualTime sets the reported time and
        // the number of iterations. The wall time of a run is longer by the reference's share.
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["input_bytes"] = double(input.size());
    // MB is 10^6 bytes. With 1,200,000 bytes, 10 iterations and 0.024 s in all: 24 ms / (1.2 * 10)
    // = 2 ms per MB.
    state.counters["ours_ms_per_MB"] = oursTotal * 1e3 / (double(input.size()) / 1e6 * n);
    state.counters["ours_ms_each"] = oursTotal * 1e3 / n;
    state.counters["qjson_ms_each"] = refTotal * 1e3 / n;
    // A quotient of totals, not a mean of single ratios, so longer iterations weigh more. 8 ms
    // against 2 ms gives 4.
    state.counters["ratio"] = refTotal / oursTotal;
}

void BM_TaskRatio(benchmark::State &state)
{
    // Both readers must agree on what they read.
    const TaskSnapshot a = readTaskOurs(taskInput());
    const TaskSnapshot b = readTaskQt(taskInput());
    // The expected sizes are the loop counts in makeTask and have to change with them.
    if (a.items.size() != 1000 || b.items.size() != 1000 || a.attachments.size() != 500 || b.attachments.size() != 500)
        state.SkipWithError("the readers disagree");
    ratio(state, taskInput(), readTaskOurs, readTaskQt);
}

void BM_PageRatio(benchmark::State &state)
{
    if (readPageOurs(pageInput()).items.size() != 20 || readPageQt(pageInput()).items.size() != 20)
        state.SkipWithError("the readers disagree");
    ratio(state, pageInput(), readPageOurs, readPageQt);
}

} // namespace

// UseManualTime is needed for SetIterationTime to count; without it the library would time both
// readers together.
BENCHMARK(BM_TaskRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageRatio)->UseManualTime()->Unit(benchmark::kMicrosecond);
int main(int argc, char **argv)
{
    // BM_ is the common start of both names, and a ratio of 1 is the point where the two readers
    // are equally fast.
    return orvane::bench::runBenchmarks(argc, argv, "task_bench",
                                        {.targets = {{"BM_", "ratio", 1, orvane::bench::Better::higher}}});
}
