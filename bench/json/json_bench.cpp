// Reading and writing a ~1 MB list of task-like records: our strict readers
// over simdjson and Boost.JSON writing, against QJsonDocument doing the same
// work with the same checks. The *_ratio benchmarks time both sides in every
// iteration and report reference time / our time as "ratio".

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/time/iso8601.h"
#include "support/bench_main.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <chrono>
#include <random>
#include <stdexcept>

using namespace orvane;

namespace {

// Builds one reproducible JSON text and turns it into records, then times a fast and a reference
// route for reading the text and for writing the records. input() keeps the text and records()
// keeps what readOurs makes of it, so both sides of a comparison start from the same data. Each
// reader builds the same record structs, which own their strings and outlive the parsed document.
// main runs checkRoundTrip first, which stops on a mismatch and also fills both caches before
// timing starts.
struct Person {
    QString id;
    QString displayName;
};

// Both readers fill this by position from a braced list. The three leading strings share a type,
// so reordering them here without changing readItem and readTaskQt would compile and swap their
// values.
struct Item {
    QString id;
    QString kind;
    QString title;
    bool done;
    qint64 order;
};

struct TaskRecord {
    QString id;
    QString orvaneId;
    QString title;
    // Empty stands for JSON null, which stays distinct from an empty string when records are
    // compared.
    std::optional<QString> description;
    QString status;
    qint64 priority;
    qint64 version;
    bool archived;
    Instant createdAt;
    Instant updatedAt;
    std::optional<Instant> dueAt;
    Person owner;
    QStringList tags;
    QList<Item> items;
};

// ---- generated input -------------------------------------------------------

QByteArray makeInput(size_t targetBytes)
{
    // The seed is fixed and the standard defines this generator's sequence, so every run gets the
    // same text. An added or removed draw shifts all the values after it.
    std::mt19937 rng(7);
    const char *words[] = {"整理", "发布", "季度", "报告", "review", "deploy", "检查", "合同", "design", "会议纪要"};
    // Joins n random words with single spaces, using one draw per word. The 10 in the modulo is
    // the length of the word table, and the tag loop below relies on it too.
    auto phrase = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i)
                s += ' ';
            s += words[rng() % 10];
        }
        return s;
    };
    const Instant base = *parseIso8601(std::string_view("2026-01-01T00:00:00Z"));
    boost::json::array list;
    size_t approx = 0;
    // The size check comes before each record, so the last one may run past the target but no
    // further record is started. A target of 0 gives an empty array.
    for (int i = 0; approx < targetBytes; ++i) {
        boost::json::object t;
        t["id"] = "task-" + std::to_string(100000 + i);
        t["orvaneId"] = "orv-" + std::to_string(i % 17);
        t["title"] = phrase(4);
        if (i % 3)
            t["description"] = phrase(12);
        else
            t["description"] = nullptr;
        t["status"] = (i % 4) ? "ACTIVE" : "DONE";
        t["priority"] = i % 5;
        t["version"] = 1 + i % 9;
        t["archived"] = i % 7 == 0;
        // Widening to 64 bits before multiplying matters: the largest draw, 4294967295, times 997
        // is about 4.28e12 microseconds. Creation times therefore spread over roughly 49.6 days
        // from the base.
        const Instant created = base + std::chrono::microseconds(std::int64_t(rng()) * 997);
        t["createdAt"] = toIso8601Utf8(created);
        // The offset is 0 to 299 minutes, so a record is never updated before it was created.
        t["updatedAt"] = toIso8601Utf8(created + std::chrono::minutes(i % 300));
        if (i % 2)
            t["dueAt"] = toIso8601Utf8(created + std::chrono::hours(48));
        else
            t["dueAt"] = nullptr;
        // Boost.JSON turns a braced list of pairs that each start with a string into an object, so
        // this becomes an object and not an array of arrays.
        t["owner"] = {{"id", "user-" + std::to_string(i % 31)}, {"displayName", phrase(1) + "同学"}};
        boost::json::array tags;
        for (int k = 0; k < i % 4; ++k)
            tags.emplace_back(words[(i + k) % 10]);
        // Record i carries i % 4 tags: record 4 has an empty array, record 7 has the words at 7, 8
        // and 9. The readers thus meet empty lists as well.
        t["tags"] = std::move(tags);
        boost::json::array items;
        for (int k = 0; k < 3; ++k) {
            // Three ids per record keep item ids unique across the list: record 2 gets item-6,
            // item-7 and item-8.
            items.push_back(boost::json::object{{"id", "item-" + std::to_string(i * 3 + k)},
                                                {"kind", k == 2 ? "FINAL" : "ACTION"},
                                                {"title", phrase(3)},
                                                {"done", (i + k) % 2 == 0},
                                                {"order", k}});
        }
        t["items"] = std::move(items);
        // The extra byte stands for the comma between records. The record is serialised here just
        // to measure it; the text that is returned comes from serialising the whole list below.
        approx += boost::json::serialize(t).size() + 1;
        list.push_back(std::move(t));
    }
    const std::string text = boost::json::serialize(list);
    return QByteArray(text.data(), qsizetype(text.size()));
}

const QByteArray &input()
{
    // Built on the first call and then shared, so later calls inside timed loops cost next to
    // nothing.
    static const QByteArray bytes = makeInput(size_t(1) << 20);
    return bytes;
}

// ---- ours: simdjson + strict readers ---------------------------------------

Person readPerson(JsonObject o)
{
    return {jsonString(field(o, "id"), "person.id"), jsonString(field(o, "displayName"), "person.displayName")};
}

Item readItem(JsonObject o)
{
    return {jsonString(field(o, "id"), "item.id"), jsonString(field(o, "kind"), "item.kind"),
            jsonString(field(o, "title"), "item.title"), jsonBool(field(o, "done"), "item.done"),
            jsonInt(field(o, "order"), "item.order")};
}

TaskRecord readTask(JsonObject o)
{
    // The integers and the bool have no default value, so each must be assigned before the record
    // is returned.
    TaskRecord t;
    t.id = jsonString(field(o, "id"), "task.id");
    t.orvaneId = jsonString(field(o, "orvaneId"), "task.orvaneId");
    t.title = jsonString(field(o, "title"), "task.title");
    t.description = jsonStringOrNull(field(o, "description"), "task.description");
    t.status = jsonString(field(o, "status"), "task.status");
    t.priority = jsonInt(field(o, "priority"), "task.priority");
    t.version = jsonInt(field(o, "version"), "task.version");
    t.archived = jsonBool(field(o, "archived"), "task.archived");
    t.createdAt = jsonDateTime(field(o, "createdAt"), "task.createdAt");
    t.updatedAt = jsonDateTime(field(o, "updatedAt"), "task.updatedAt");
    t.dueAt = jsonDateTimeOrNull(field(o, "dueAt"), "task.dueAt");
    t.owner = readPerson(jsonMap(field(o, "owner"), "task.owner"));
    for (simdjson::dom::element tag : jsonList(field(o, "tags"), "task.tags"))
        t.tags.append(jsonString(tag, "task.tags[]"));
    t.items = jsonObjectList(field(o, "items"), "task.items", readItem);
    return t;
}

QList<TaskRecord> readOurs(const QByteArray &bytes)
{
    // The document has to stay alive while readTask walks its elements. The finished records hold
    // no elements, so it can go when this returns.
    const JsonDocument doc = JsonDocument::parse(bytes);
    return jsonObjectList(doc.root(), "tasks", readTask);
}

// ---- reference: QJsonDocument with the same checks --------------------------

[[noreturn]] void bad(const char *path)
{
    // The path becomes the exception's message, so it tells which field failed.
    throw std::runtime_error(path);
}

QString qString(const QJsonValue &v, const char *path)
{
    if (!v.isString())
        bad(path);
    return v.toString();
}

qint64 qInt(const QJsonValue &v, const char *path)
{
    if (!v.isDouble())
        bad(path);
    const double d = v.toDouble();
    // QJsonValue reports every number as a double, so whole numbers are told apart by rounding:
    // 3.0 passes, 2.5 throws.
    if (d != std::round(d))
        bad(path);
    // Reads the integer from the value itself and not from d, since a double cannot hold every
    // integer above 2^53.
    return v.toInteger();
}

bool qBool(const QJsonValue &v, const char *path)
{
    if (!v.isBool())
        bad(path);
    return v.toBool();
}

Instant qTime(const QJsonValue &v, const char *path)
{
    // A value that is not a string already throws in qString. QDateTime keeps whole milliseconds,
    // so any finer digits do not reach the Instant.
    const QDateTime dt = QDateTime::fromString(qString(v, path), Qt::ISODateWithMs);
    if (!dt.isValid())
        bad(path);
    return Instant{std::chrono::milliseconds{dt.toMSecsSinceEpoch()}};
}

TaskRecord readTaskQt(const QJsonObject &o)
{
    TaskRecord t;
    t.id = qString(o.value(u"id"), "task.id");
    t.orvaneId = qString(o.value(u"orvaneId"), "task.orvaneId");
    t.title = qString(o.value(u"title"), "task.title");
    // A missing key yields an undefined value, so missing and null both leave the field empty.
    // Anything else must be a string: a number here throws.
    if (const QJsonValue d = o.value(u"description"); !d.isNull() && !d.isUndefined())
        t.description = qString(d, "task.description");
    t.status = qString(o.value(u"status"), "task.status");
    t.priority = qInt(o.value(u"priority"), "task.priority");
    t.version = qInt(o.value(u"version"), "task.version");
    t.archived = qBool(o.value(u"archived"), "task.archived");
    t.createdAt = qTime(o.value(u"createdAt"), "task.createdAt");
    t.updatedAt = qTime(o.value(u"updatedAt"), "task.updatedAt");
    if (const QJsonValue d = o.value(u"dueAt"); !d.isNull() && !d.isUndefined())
        t.dueAt = qTime(d, "task.dueAt");
    const QJsonValue owner = o.value(u"owner");
    if (!owner.isObject())
        bad("task.owner");
    const QJsonObject ow = owner.toObject();
    t.owner = {qString(ow.value(u"id"), "person.id"), qString(ow.value(u"displayName"), "person.displayName")};
    const QJsonValue tags = o.value(u"tags");
    if (!tags.isArray())
        bad("task.tags");
    for (const QJsonValue tag : tags.toArray())
        t.tags.append(qString(tag, "task.tags[]"));
    const QJsonValue items = o.value(u"items");
    if (!items.isArray())
        bad("task.items");
    for (const QJsonValue iv : items.toArray()) {
        // toObject() on another type would quietly give an empty object, so the type is checked
        // first to name the item rather than its first missing field.
        if (!iv.isObject())
            bad("task.items[]");
        const QJsonObject io = iv.toObject();
        t.items.append({qString(io.value(u"id"), "item.id"), qString(io.value(u"kind"), "item.kind"),
                        qString(io.value(u"title"), "item.title"), qBool(io.value(u"done"), "item.done"),
                        qInt(io.value(u"order"), "item.order")});
    }
    return t;
}

QList<TaskRecord> readQt(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Both tests are needed: malformed text sets the error, while a well-formed object at the top
    // level parses without one and is still rejected. An empty array gives an empty list.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        bad("tasks");
    const QJsonArray array = doc.array();
    QList<TaskRecord> out;
    out.reserve(array.size());
    for (const QJsonValue v : array) {
        if (!v.isObject())
            bad("tasks[]");
        out.append(readTaskQt(v.toObject()));
    }
    return out;
}

// ---- writing ---------------------------------------------------------------

boost::json::string_view sv(const QByteArray &b)
{
    // Borrows the bytes without copying. Callers pass a temporary toUtf8() result, which lives
    // until the end of the full expression, long enough for the JSON value to copy it; a view kept
    // in a variable would dangle.
    return {b.constData(), size_t(b.size())};
}

QByteArray writeOurs(const QList<TaskRecord> &tasks)
{
    // The tree only lives until it is serialised: one arena for all of it.
    boost::json::monotonic_resource arena;
    // The list holds only a pointer to the arena, so the arena must be declared first and be
    // destroyed last.
    boost::json::array list(&arena);
    list.reserve(size_t(tasks.size()));
    for (const TaskRecord &t : tasks) {
        // Creating the object in place makes it share the list's arena. An object built on the
        // default storage and moved in would be copied, because the two storages differ.
        boost::json::object &o = list.emplace_back(boost::json::object_kind).as_object();
        // One slot for each of the 14 keys set below. A monotonic arena does not reuse a buffer
        // that was outgrown, so growing step by step would waste memory as well as time.
        o.reserve(14);
        o["id"] = sv(t.id.toUtf8());
        o["orvaneId"] = sv(t.orvaneId.toUtf8());
        o["title"] = sv(t.title.toUtf8());
        if (t.description)
            o["description"] = sv(t.description->toUtf8());
        else
            o["description"] = nullptr;
        o["status"] = sv(t.status.toUtf8());
        o["priority"] = t.priority;
        o["version"] = t.version;
        o["archived"] = t.archived;
        o["createdAt"] = toIso8601Utf8(t.createdAt);
        o["updatedAt"] = toIso8601Utf8(t.updatedAt);
        if (t.dueAt)
            o["dueAt"] = toIso8601Utf8(*t.dueAt);
        else
            o["dueAt"] = nullptr;
        o["owner"] = {{"id", sv(t.owner.id.toUtf8())}, {"displayName", sv(t.owner.displayName.toUtf8())}};
        // The new key starts as null and is turned into an array on the arena, so a record without
        // tags is written as [] and not null. The reference is used up before the next key is
        // inserted into the object.
        boost::json::array &tags = o["tags"].emplace_array();
        tags.reserve(size_t(t.tags.size()));
        for (const QString &tag : t.tags)
            tags.emplace_back(sv(tag.toUtf8()));
        boost::json::array &items = o["items"].emplace_array();
        items.reserve(size_t(t.items.size()));
        for (const Item &i : t.items) {
            boost::json::object &io = items.emplace_back(boost::json::object_kind).as_object();
            io.reserve(5);
            io["id"] = sv(i.id.toUtf8());
            io["kind"] = sv(i.kind.toUtf8());
            io["title"] = sv(i.title.toUtf8());
            io["done"] = i.done;
            io["order"] = i.order;
        }
    }
    // The text is copied into the returned array, so nothing in the result refers to the arena or
    // the tree.
    const std::string text = boost::json::serialize(list);
    return QByteArray(text.data(), qsizetype(text.size()));
}

QString qtTime(Instant t)
{
    return toQDateTime(t).toString(Qt::ISODateWithMs);
}

QByteArray writeQt(const QList<TaskRecord> &tasks)
{
    QJsonArray list;
    for (const TaskRecord &t : tasks) {
        QJsonObject o;
        o.insert(u"id", t.id);
        o.insert(u"orvaneId", t.orvaneId);
        o.insert(u"title", t.title);
        // Both branches are wrapped in QJsonValue because a conditional needs one common type;
        // dueAt does the same.
        o.insert(u"description", t.description ? QJsonValue(*t.description) : QJsonValue(QJsonValue::Null));
        o.insert(u"status", t.status);
        o.insert(u"priority", t.priority);
        o.insert(u"version", t.version);
        o.insert(u"archived", t.archived);
        o.insert(u"createdAt", qtTime(t.createdAt));
        o.insert(u"updatedAt", qtTime(t.updatedAt));
        o.insert(u"dueAt", t.dueAt ? QJsonValue(qtTime(*t.dueAt)) : QJsonValue(QJsonValue::Null));
        o.insert(u"owner", QJsonObject{{"id", t.owner.id}, {"displayName", t.owner.displayName}});
        o.insert(u"tags", QJsonArray::fromStringList(t.tags));
        QJsonArray items;
        for (const Item &i : t.items)
            items.append(
                QJsonObject{{"id", i.id}, {"kind", i.kind}, {"title", i.title}, {"done", i.done}, {"order", i.order}});
        // Inserting stores the array as it is now, so it must be filled first: items appended to
        // the local array afterwards would not appear in the object.
        o.insert(u"items", items);
        list.append(o);
    }
    // Compact leaves out indentation, as Boost.JSON's serialiser does. QJsonObject sorts its keys,
    // so the bytes differ from writeOurs even for equal records.
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// ---- benchmarks ------------------------------------------------------------

const QList<TaskRecord> &records()
{
    // Both writers take these records, so the Qt writer too is fed what the strict reader
    // produced.
    static const QList<TaskRecord> r = readOurs(input());
    return r;
}

void setBytes(benchmark::State &state, qsizetype bytes)
{
    // Runs after the timed loop, when the iteration count is final. The writing benchmarks also
    // pass the input's size, so all four throughputs share one base even where the written text
    // has another length.
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["records"] = double(records().size());
    state.counters["input_bytes"] = double(input().size());
}

void BM_ReadSimdjsonStrict(benchmark::State &state)
{
    // The result is a temporary that dies within the iteration, so the time includes freeing the
    // records. The same holds for the other loops here.
    for (auto _ : state)
        benchmark::DoNotOptimize(readOurs(input()));
    setBytes(state, input().size());
}

void BM_ReadQJsonDocument(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readQt(input()));
    setBytes(state, input().size());
}

void BM_WriteBoostJson(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeOurs(records()));
    setBytes(state, input().size());
}

void BM_WriteQJsonDocument(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(writeQt(records()));
    setBytes(state, input().size());
}

// Times ours and the reference in every iteration; the iteration time is ours.
template <typename Ours, typename Reference> void ratio(benchmark::State &state, Ours ours, Reference reference)
{
    using clock = std::chrono::steady_clock;
    double oursTotal = 0;
    double refTotal = 0;
    // Running both sides in turn lets slow drifts in machine speed touch both totals. Each result
    // is destroyed before the next clock reading, so its cleanup counts towards its own side.
    for (auto _ : state) {
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(ours());
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(reference());
        const auto t2 = clock::now();
        const double o = std::chrono::duration<double>(t1 - t0).count();
        oursTotal += o;
        refTotal += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    // Decimal megabytes over all iterations. With about 1.05 MB of input, 100 iterations and 0.2 s
    // in total, the throughput is about 525 MB/s.
    const double mb = double(input().size()) / 1e6 * double(state.iterations());
    state.counters["ours_MBps"] = mb / oursTotal;
    state.counters["qjson_MBps"] = mb / refTotal;
    // Above 1 means ours is faster: 1.0 s for the reference against 0.2 s for ours gives 5.
    state.counters["ratio"] = refTotal / oursTotal;
}

void BM_ReadRatio(benchmark::State &state)
{
    ratio(
        state, [] { return readOurs(input()); }, [] { return readQt(input()); });
}

void BM_WriteRatio(benchmark::State &state)
{
    ratio(
        state, [] { return writeOurs(records()); }, [] { return writeQt(records()); });
}

// Our output reads back to the same records (a benchmark of wrong output is worthless).
void checkRoundTrip()
{
    // Writes the cached records and reads them back, which exercises our writer and reader
    // together; the reference reader is tried on the original text.
    const QList<TaskRecord> again = readOurs(writeOurs(records()));
    const QList<TaskRecord> viaQt = readQt(input());
    // The sizes are compared first because the loop indexes all three lists with the same i.
    if (again.size() != records().size() || viaQt.size() != records().size())
        throw std::runtime_error("record count differs");
    for (qsizetype i = 0; i < again.size(); ++i) {
        const TaskRecord &a = again[i], &b = records()[i];
        if (a.id != b.id || a.title != b.title || a.createdAt != b.createdAt || a.dueAt != b.dueAt ||
            a.items.size() != b.items.size() || a.tags != b.tags || a.description != b.description)
            throw std::runtime_error("round trip differs");
        // Times are not compared for the reference, since qTime yields whole milliseconds and a
        // finer Instant would differ.
        if (viaQt[i].id != b.id || viaQt[i].items.size() != b.items.size())
            throw std::runtime_error("reference read differs");
    }
}

} // namespace

BENCHMARK(BM_ReadSimdjsonStrict)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadQJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBoostJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteQJsonDocument)->Unit(benchmark::kMillisecond);
// Manual time makes the library use what ratio() passes to SetIterationTime. Without it the
// reported time would include the reference's share.
BENCHMARK(BM_ReadRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    checkRoundTrip();
    // The strings must match the registered benchmark names and the counter key set in ratio(). A
    // ratio of 1 is the point where both sides take equally long.
    return orvane::bench::runBenchmarks(argc, argv, "json_bench",
                                        {.targets = {{"BM_ReadRatio", "ratio", 1, orvane::bench::Better::higher},
                                                     {"BM_WriteRatio", "ratio", 1, orvane::bench::Better::higher}}});
}
