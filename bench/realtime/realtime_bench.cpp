// Realtime frames as the service handles them: decode (simdjson and the
// strict readers), de-duplicate, advance the cursor and publish on the
// streams, against decoding the same frames into the same records with
// QJsonDocument. One thread; "items_per_second" is frames per second per core.
// BM_Ratio times both in every iteration and reports reference / ours, with
// QJsonDocument making the same records; BM_RatioQtJson lets it keep the
// JSON as QJsonObject instead (no conversion), the lighter reference.

#include "core/config/app_config.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_service.h"
#include "core/time/iso8601.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <chrono>
#include <random>

using namespace orvane;

namespace {

// More frames than the de-duplicator remembers, so a replay never repeats an id
// it still knows: every task event is decoded, checked and published.
constexpr int kFrames = 4096;

// A session without a token. The frames are handed straight to handleFrame, so the benchmark needs
// no signed-in user; the coroutine finishes without waiting on anything.
class NoSession final : public RealtimeSession {
public:
    QCoro::Task<std::optional<QString>> ensureFreshAccessToken(std::chrono::seconds) override
    {
        co_return std::nullopt;
    }
    std::optional<QString> currentAccessToken() const override { return std::nullopt; }
    void refreshProfile() override {}
};

// A mix like a busy space's feed: mostly task events, some chat, notifications,
// presence and bot activity.
const QList<QString> &frames()
{
    // Built on the first call and shared by both sides, so ours and the reference read the very
    // same strings.
    static const QList<QString> list = [] {
        // The seed is fixed and the numbers are taken with % rather than a standard distribution,
        // so the mix is the same on each run and with each standard library.
        std::mt19937 rng(11);
        const char *words[] = {"整理",   "发布", "季度", "报告",   "review",
                               "deploy", "检查", "合同", "design", "会议纪要"};
        // Joins n random words with single spaces. Each word draws one number from rng, so
        // changing a phrase's length also changes the kind and text of every later frame.
        auto phrase = [&](int n) {
            std::string s;
            for (int i = 0; i < n; ++i)
                s += std::string(i ? " " : "") + words[rng() % 10];
            return s;
        };
        QList<QString> out;
        for (int i = 0; i < kFrames; ++i) {
            boost::json::object f;
            // Out of 20: 0 to 13 is a task event (70%), 14 and 15 chat, 16 and 17 a notification
            // (10% each), 18 presence and 19 bot activity (5% each).
            const int pick = int(rng() % 20);
            if (pick < 14) {
                // The event id comes from i, so it is unique within the list. Every third i has a
                // null itemId, to exercise the optional member: i = 12 gives event 1000012, orv-5,
                // task-12, no item and taskVersion 4, while i = 13 gives item-0.
                f = {{"kind", "task_event"},
                     {"eventId", std::to_string(1000000 + i)},
                     {"orvaneId", "orv-" + std::to_string(i % 7)},
                     {"taskId", "task-" + std::to_string(i % 97)},
                     {"itemId", (i % 3) ? boost::json::value("item-" + std::to_string(i % 13)) : nullptr},
                     {"sequence", i},
                     {"taskVersion", i / 3},
                     {"type", "ITEM_UPDATED"},
                     {"occurredAt", "2026-03-07T09:05:00.123456Z"},
                     {"actorUserId", "user-" + std::to_string(i % 5)},
                     {"payload",
                      {{"title", phrase(4)}, {"done", bool(i % 2)}, {"order", i}, {"tags", {"a", "b", phrase(1)}}}},
                     {"actor", {{"id", "user-" + std::to_string(i % 5)}, {"displayName", phrase(1)}}},
                     {"summary", {{"text", phrase(6)}}}};
            } else if (pick < 16) {
                f = {{"kind", "chat_message"},
                     {"conversationId", "conv-" + std::to_string(i % 9)},
                     {"orvaneId", "orv-1"},
                     {"message",
                      {{"id", "m-" + std::to_string(i)}, {"seq", i}, {"text", phrase(10)}, {"senderId", "user-2"}}}};
            } else if (pick < 18) {
                f = {{"kind", "notification"},
                     {"notificationId", "n-" + std::to_string(i)},
                     {"orvaneId", "orv-2"},
                     {"taskId", nullptr},
                     {"type", "TASK_ASSIGNED"},
                     {"createdAt", "2026-03-07T09:05:00Z"},
                     {"payload", {{"title", phrase(3)}}}};
            } else if (pick < 19) {
                f = {{"kind", "presence_changed"},
                     {"userId", "user-" + std::to_string(i % 50)},
                     {"online", bool(i % 2)},
                     {"hidden", false},
                     {"lastSeenAt", "2026-03-07T09:00:00Z"}};
            } else {
                f = {{"kind", "bot_activity"},     {"orvaneId", "orv-1"},
                     {"conversationId", "conv-1"}, {"botUserId", "bot-1"},
                     {"botName", "阿岚"},          {"phase", "tool"},
                     {"detail", phrase(2)},        {"expiresAt", "2026-03-07T09:05:30Z"}};
            }
            out.append(QString::fromStdString(boost::json::serialize(f)));
        }
        return out;
    }();
    return list;
}

// ---- ours: the service's frame handler, listeners attached ----

struct Ours {
    Ours()
        : service(AppConfig::parse(QStringLiteral("https://api.example.com/api/v1")), std::make_shared<NoSession>(),
                  AppLogger::instance())
    {
        // The listeners capture this, so an Ours must stay where it was built: a copied or moved
        // one would still count into the old object. Adding up the sequence makes each listener
        // read the published record.
        subs.push_back(service.taskEvents().listen([this](const RealtimeTaskEvent &e) { sequences += e.sequence; }));
        subs.push_back(service.chatEvents().listen([this](const RealtimeChatEvent &) { ++others; }));
        subs.push_back(service.notificationEvents().listen([this](const RealtimeNotificationEvent &) { ++others; }));
        subs.push_back(service.presenceChanges().listen([this](const PresenceChangedEnvelope &) { ++others; }));
        subs.push_back(service.botActivities().listen([this](const RealtimeBotActivityEvent &) { ++others; }));
    }
    void run()
    {
        for (const QString &f : frames())
            service.handleFrame(f);
    }
    // Declared before subs, so it is destroyed after them: the subscriptions are released while
    // the service still exists.
    RealtimeService service;
    std::vector<EventSubscription> subs;
    qint64 sequences = 0;
    qint64 others = 0;
};

// ---- reference: QJsonDocument, with the same type checks ----
//
// Two forms: into the very records the service publishes (the JSON they keep
// converted to Boost.JSON, as every record keeps it), and the lighter form
// that keeps the JSON as QJsonObject.

struct QtTaskEvent {
    // The members of RealtimeTaskEvent that the reference fills, with payload, actor and summary
    // left as QJsonObject, so filling it needs no conversion.
    QString eventId, taskId, type;
    std::optional<QString> orvaneId, itemId, actorUserId;
    qint64 sequence = 0, taskVersion = 0;
    Instant occurredAt;
    QJsonObject payload;
    std::optional<QJsonObject> actor;
    QJsonObject summary;
};

// Declared ahead because the two overloads call each other: an object converts its values, and a
// value may be an object or an array again.
boost::json::value toBoost(const QJsonValue &v);

boost::json::object toBoost(const QJsonObject &o)
{
    boost::json::object out;
    out.reserve(size_t(o.size()));
    for (auto it = o.begin(); it != o.end(); ++it)
        out.emplace(it.key().toStdString(), toBoost(it.value()));
    return out;
}

boost::json::value toBoost(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // QJsonValue reports every number as Double, so whole numbers are turned back into
        // integers here: 7.0 becomes 7, 2.5 stays a double. Below 9e15, just under 2^53, a double
        // holds each whole number exactly and the cast cannot overflow.
        if (d == std::floor(d) && std::abs(d) < 9e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String:
        return boost::json::string(v.toString().toStdString());
    case QJsonValue::Array: {
        boost::json::array a;
        for (const QJsonValue &e : v.toArray())
            a.push_back(toBoost(e));
        return a;
    }
    case QJsonValue::Object:
        return toBoost(v.toObject());
    // Null and Undefined both end up as a JSON null.
    default:
        return nullptr;
    }
}

// The exception's message is the name of the member that failed. Being noreturn, it lets the
// readers below go on to use the value after the check without an else.
[[noreturn]] void bad(const char *member)
{
    throw std::runtime_error(member);
}

QString text(const QJsonObject &o, const char *m)
{
    // A missing member reads as Undefined, so this one test refuses missing, null and wrongly
    // typed members alike.
    const QJsonValue v = o.value(QLatin1String(m));
    if (!v.isString())
        bad(m);
    return v.toString();
}
std::optional<QString> textOrNull(const QJsonObject &o, const char *m)
{
    const QJsonValue v = o.value(QLatin1String(m));
    // Missing and null mean the same here, no value; a number or an object in this place still
    // throws.
    if (v.isNull() || v.isUndefined())
        return std::nullopt;
    if (!v.isString())
        bad(m);
    return v.toString();
}
qint64 integer(const QJsonObject &o, const char *m)
{
    const QJsonValue v = o.value(QLatin1String(m));
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d))
        bad(m);
    return qint64(d);
}
Instant dateTime(const QJsonObject &o, const char *m)
{
    // The temporary string from text lives until the end of this statement, so the view stays
    // valid while it is parsed; the view must not be kept beyond it.
    const auto t = parseIso8601(QStringView(text(o, m)));
    if (!t)
        bad(m);
    return *t;
}
QJsonObject object(const QJsonObject &o, const char *m)
{
    const QJsonValue v = o.value(QLatin1String(m));
    if (!v.isObject())
        bad(m);
    return v.toObject();
}

// Decodes one frame and returns the sequence of a task event, or 0 for the other kinds.
// SameRecords picks the form: true converts the JSON members to Boost.JSON, false leaves them as
// QJsonObject. The first member that fails its check throws.
template <bool SameRecords> qint64 decodeQt(const QString &frame)
{
    // fromJson takes UTF-8 bytes, so the conversion from QString is part of the reference's cost.
    // Text that does not parse gives a null document, which the next test refuses.
    const QJsonDocument doc = QJsonDocument::fromJson(frame.toUtf8());
    if (!doc.isObject())
        bad("realtimeEnvelope");
    const QJsonObject o = doc.object();
    const QString kind = text(o, "kind");
    // With SameRecords false this branch is never taken, and a task event falls through to the
    // QtTaskEvent one below.
    if (kind == QLatin1String("task_event") && SameRecords) {
        RealtimeTaskEvent t{
            .eventId = text(o, "eventId"),
            .orvaneId = textOrNull(o, "orvaneId"),
            .taskId = text(o, "taskId"),
            .itemId = textOrNull(o, "itemId"),
            .sequence = integer(o, "sequence"),
            .taskVersion = integer(o, "taskVersion"),
            .type = text(o, "type"),
            .occurredAt = dateTime(o, "occurredAt"),
            .actorUserId = textOrNull(o, "actorUserId"),
            .payload = toBoost(object(o, "payload")),
        };
        // The members differ in strictness: payload must be an object or the frame is refused, an
        // actor that is not an object leaves the optional empty, and a summary that is not one
        // becomes an empty object.
        if (o.value(QLatin1String("actor")).isObject())
            t.actor = toBoost(o.value(QLatin1String("actor")).toObject());
        t.summary = toBoost(o.value(QLatin1String("summary")).toObject());
        return t.sequence;
    }
    if (kind == QLatin1String("task_event")) {
        QtTaskEvent t;
        t.eventId = text(o, "eventId");
        t.orvaneId = textOrNull(o, "orvaneId");
        t.taskId = text(o, "taskId");
        t.itemId = textOrNull(o, "itemId");
        t.sequence = integer(o, "sequence");
        t.taskVersion = integer(o, "taskVersion");
        t.type = text(o, "type");
        t.occurredAt = dateTime(o, "occurredAt");
        t.actorUserId = textOrNull(o, "actorUserId");
        t.payload = object(o, "payload");
        if (o.value(QLatin1String("actor")).isObject())
            t.actor = o.value(QLatin1String("actor")).toObject();
        t.summary = o.value(QLatin1String("summary")).toObject();
        return t.sequence;
    }
    if (kind == QLatin1String("chat_message")) {
        (void)text(o, "conversationId");
        (void)textOrNull(o, "orvaneId");
        // Nothing uses the converted message, so DoNotOptimize keeps the compiler from dropping
        // the conversion that this form is meant to pay for.
        if constexpr (SameRecords)
            benchmark::DoNotOptimize(toBoost(object(o, "message")));
        else
            (void)object(o, "message");
    } else if (kind == QLatin1String("notification")) {
        (void)text(o, "notificationId");
        (void)textOrNull(o, "orvaneId");
        (void)textOrNull(o, "taskId");
        (void)text(o, "type");
        (void)dateTime(o, "createdAt");
        // Unlike the chat message above, a payload that is missing or not an object is read as an
        // empty object and does not throw.
        if constexpr (SameRecords)
            benchmark::DoNotOptimize(toBoost(o.value(QLatin1String("payload")).toObject()));
        else
            (void)o.value(QLatin1String("payload")).toObject();
    } else if (kind == QLatin1String("presence_changed")) {
        (void)text(o, "userId");
        (void)(o.value(QLatin1String("online")) == QJsonValue(true));
        (void)(o.value(QLatin1String("hidden")) == QJsonValue(true));
        (void)dateTime(o, "lastSeenAt");
    } else if (kind == QLatin1String("bot_activity")) {
        (void)text(o, "orvaneId");
        (void)text(o, "conversationId");
        (void)text(o, "botUserId");
        (void)text(o, "botName");
        (void)text(o, "phase");
        (void)textOrNull(o, "detail");
        (void)dateTime(o, "expiresAt");
    }
    return 0;
}

template <bool SameRecords> qint64 runQt()
{
    // One pass over all frames. The sum depends on every task event, which gives the caller a
    // result to keep alive.
    qint64 sum = 0;
    for (const QString &f : frames())
        sum += decodeQt<SameRecords>(f);
    return sum;
}

void setFrames(benchmark::State &state)
{
    // One iteration is a whole pass, so 10 iterations count as 40960 frames. Call this after the
    // timed loop, as it needs the final iteration count.
    state.SetItemsProcessed(int64_t(state.iterations()) * kFrames);
    qint64 bytes = 0;
    // Bytes are counted as UTF-8, the size of the JSON text itself, not as the two bytes per unit
    // that QString stores.
    for (const QString &f : frames())
        bytes += f.toUtf8().size();
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_DecodeDedupePublish(benchmark::State &state)
{
    // One service for all iterations: its setup is not timed, and what it remembers carries over
    // from one pass to the next.
    Ours ours;
    for (auto _ : state) {
        ours.run();
        benchmark::DoNotOptimize(ours.sequences);
    }
    setFrames(state);
    // About three frames in ten are not task events, so a zero here means the listeners were not
    // reached and the time says nothing.
    if (ours.others == 0)
        state.SkipWithError("nothing was published");
}

// QJsonDocument into the same records as ours.
void BM_DecodeQJsonDocument(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runQt<true>());
    setFrames(state);
}

// QJsonDocument keeping the JSON as QJsonObject (less work than ours does).
void BM_DecodeQJsonDocumentQtJson(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runQt<false>());
    setFrames(state);
}

// Times ours and the reference back to back in each iteration, so a slow spell of the machine
// tends to hit both and mostly cancels out in the ratio.
template <bool SameRecords> void ratio(benchmark::State &state)
{
    using clock = std::chrono::steady_clock;
    Ours ours;
    double oursTotal = 0;
    double refTotal = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        ours.run();
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(runQt<SameRecords>());
        const auto t2 = clock::now();
        oursTotal += std::chrono::duration<double>(t1 - t0).count();
        refTotal += std::chrono::duration<double>(t2 - t1).count();
    }
    // The rates use the totals measured here, because the benchmark's own time covers both halves.
    // With 10 iterations, 0.2 s for ours and 0.5 s for the reference give 204800 and 81920 frames
    // per second.
    state.counters["ours_frames_per_s"] = double(state.iterations()) * kFrames / oursTotal;
    state.counters["qjson_frames_per_s"] = double(state.iterations()) * kFrames / refTotal;
    // Reference time over ours, so above 1 means ours is faster: 0.5 s / 0.2 s = 2.5. Dividing the
    // totals lets long iterations weigh more than an average of ratios would.
    state.counters["ratio"] = refTotal / oursTotal;
}

// main names this function and its "ratio" counter in its target, so a rename has to be made in
// both places.
void BM_Ratio(benchmark::State &state)
{
    ratio<true>(state);
}
void BM_RatioQtJson(benchmark::State &state)
{
    ratio<false>(state);
}

// The times shown are for a pass of 4096 frames, not for one: 8.192 ms is 2 µs a frame.
BENCHMARK(BM_DecodeDedupePublish)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeQJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeQJsonDocumentQtJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ratio)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RatioQtJson)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Created before the benchmarks build a service and alive until they end. It also takes Qt's
    // own options out of argc and argv before runBenchmarks reads them.
    QCoreApplication app(argc, argv);
    // Only BM_Ratio has a target, a ratio of 1 with higher being better; the lighter
    // BM_RatioQtJson is registered without one.
    return orvane::bench::runBenchmarks(argc, argv, "realtime_bench",
                                        {.targets = {{"BM_Ratio", "ratio", 1, orvane::bench::Better::higher}}});
}
