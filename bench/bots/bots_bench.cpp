// The bots feature's hot paths, each against its target:
//   read bots       200 bots with their configuration, local state and 50 sessions each, read from
//                   the parsed answer (and, apart, the JSON parse of its 700 KB of text)
//   read pending    1,000 interactions
//   book            10,000 upserts and removals over 200 pending items, each emitting the sorted list
//                   (beside a naive book that sorts on every change)
//   live list       10,000 local-state and metrics events over 50 bots, each read, patched into the
//                   space's list and its row (beside the naive path: copy the list, patch it, compare
//                   it whole and rebuild every row)
//   match           command matching over 200 commands, per keystroke
//   slider paint    one frame of the slider's track at 540 px, and the frames painted at rest
// One run; figures are for the build type it is compiled in.

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/providers/list_model.h"
#include "core/time/iso8601.h"
#include "features/bots/api/bot_commands.h"
#include "features/bots/api/bot_models.h"
#include "features/bots/api/bot_runtime.h"
#include "features/bots/application/bot_interactions.h"
#include "features/bots/domain/bot_interaction_models.h"
#include "features/bots/presentation/wave_slider.h"
#include "support/bench_figures.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::bots;
using Steady = std::chrono::steady_clock;

namespace {

double ms(Steady::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

template <typename F> double bestOf(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Steady::now();
        f();
        best = std::min(best, ms(Steady::now() - t0));
    }
    return best;
}

boost::json::object interactionJson(int i, int createdSeconds)
{
    const std::string at = toIso8601Utf8(Instant(std::chrono::seconds(1790000000 + createdSeconds)));
    // Open for ten hours from now, whatever day the bench runs on: an expired
    // interaction never reaches the book's list.
    const std::string until = toIso8601Utf8(std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now() + std::chrono::hours(10)));
    return {{"id", "bi-" + std::to_string(i)},
            {"orvaneId", "o"},
            {"botId", "b"},
            {"botUserId", "bu"},
            {"botName", "Scout"},
            {"targetUserId", "u"},
            {"conversationId", "c"},
            {"kind", "APPROVAL"},
            {"status", "PENDING"},
            {"title", "Run"},
            {"payload", {{"command", "ctest"}, {"cwd", "/w"}}},
            {"expiresAt", until},
            {"createdAt", at}};
}

// The live list as a first version patched it: a copy of the whole list, the
// bot patched, the list compared whole with the one shown, and every row built
// and diffed again.
struct NaiveLiveList {
    std::optional<OrvaneBotList> state;
    KeyedListModel<BotRow> rows{[](const BotRow &r) { return r.botId; },
                                {{"bot", [](const BotRow &r) { return QVariant::fromValue(r); }}}};
    void apply(const BotListPatch &patch)
    {
        OrvaneBotList next = *state;
        for (OrvaneBot &b : next.items) {
            if (b.botUserId == patch.botUserId) {
                b = patch.isMetrics ? b.copyWith(std::nullopt, std::nullopt, patch.metrics, false, !patch.metrics)
                                    : b.copyWith(patch.state.has_value(), patch.state, std::nullopt, !patch.state);
                if (next == *state)
                    return;
                state = std::move(next);
                std::vector<BotRow> all;
                for (const OrvaneBot &bot : state->items)
                    all.push_back(botRowOf(bot));
                rows.apply(std::move(all));
                return;
            }
        }
    }
};

// The same as the notifier does it: the bot found, patched alone where it
// stands, and its row replaced.
struct LiveList {
    std::optional<OrvaneBotList> state;
    KeyedListModel<BotRow> rows{[](const BotRow &r) { return r.botId; },
                                {{"bot", [](const BotRow &r) { return QVariant::fromValue(r); }}}};
    void apply(const BotListPatch &patch)
    {
        const int at = botIndexOfUser(*state, patch.botUserId);
        if (at < 0)
            return;
        if (!botPatchChanges(state->items.at(at), patch))
            return;
        applyBotPatch(state->items[at], patch);
        rows.replace(botRowOf(state->items.at(at)));
    }
};

// The book as a first version had it: every change copies the items out of
// the hash in arrival order and sorts them again.
class NaiveBook {
public:
    explicit NaiveBook(std::function<void(QList<BotInteractionItem>)> publish) : m_publish(std::move(publish)) {}
    void onEvent(const RealtimeBotInteractionEvent &event)
    {
        const BotInteractionItem item = BotInteractionItem::fromJson(event.interaction);
        if (event.kind == BotInteractionEventKind::created && item.status == BotInteractionStatus::pending) {
            if (!m_items.contains(item.id))
                m_order.append(item.id);
            m_items.insert(item.id, item);
            publish();
        } else if (m_items.remove(item.id) > 0) {
            m_order.removeOne(item.id);
            publish();
        }
    }

private:
    void publish()
    {
        QList<BotInteractionItem> out;
        out.reserve(m_order.size());
        for (const QString &id : m_order)
            out.append(m_items.value(id));
        std::stable_sort(out.begin(), out.end(), [](const BotInteractionItem &a, const BotInteractionItem &b) {
            return a.createdAt < b.createdAt;
        });
        m_publish(std::move(out));
    }
    std::function<void(QList<BotInteractionItem>)> m_publish;
    QStringList m_order;
    QHash<QString, BotInteractionItem> m_items;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    boost::json::array sessions;
    for (int s = 0; s < 50; ++s)
        sessions.push_back({{"id", "s" + std::to_string(s)}, {"title", "会话"}, {"turnCount", s}});
    boost::json::array items;
    for (int i = 0; i < 200; ++i) {
        items.push_back(boost::json::object{
            {"id", "b" + std::to_string(i)},
            {"orvaneId", "o"},
            {"botUserId", "u" + std::to_string(i)},
            {"name", "Bot"},
            {"status", "ACTIVE"},
            {"bridgeMode", "LOCAL_BRIDGE"},
            {"scopes", {"chat:read"}},
            {"tokenPrefix", "ovb"},
            {"createdBy", "u"},
            {"createdAt", "2026-01-01T00:00:00Z"},
            {"updatedAt", "2026-01-01T00:00:00Z"},
            {"byok",
             {{"enabled", true},
              {"provider", "deepseek"},
              {"baseUrl", "https://x"},
              {"model", "m"},
              {"apiKeyMask", "*"},
              {"triggerOnMention", true},
              {"triggerOnTaskAssigned", false},
              {"maxSteps", 8},
              {"reasoningEffort", "low"},
              {"updatedAt", "2026-01-01T00:00:00Z"}}},
            {"localState",
             {{"engine", "codex"}, {"recentSessions", sessions}, {"nativeCommands", {{{"name", "/review"}}}}}},
            {"runtimeMetrics", {{"contextUsedTokens", 100}, {"contextWindowTokens", 1000}}}});
    }
    const std::string botsText = boost::json::serialize(boost::json::object{{"items", items}});
    // The readers over the parsed answer, and the JSON parse of its text on its own.
    const JsonDocument botsDoc = JsonDocument::parse(std::string_view(botsText));
    const double readBots = bestOf(5, [&] {
        const OrvaneBotList list = OrvaneBotList::fromJson(jsonMap(botsDoc.root(), "bots"));
        if (list.items.size() != 200)
            std::abort();
    });
    const double parseBots = bestOf(5, [&] {
        const JsonDocument doc = JsonDocument::parse(std::string_view(botsText));
        if (!doc.root().element().is_object())
            std::abort();
    });

    boost::json::array pending;
    for (int i = 0; i < 1000; ++i)
        pending.push_back(interactionJson(i, i));
    const std::string pendingText = boost::json::serialize(boost::json::object{{"items", pending}});
    const double readPending = bestOf(5, [&] {
        const JsonDocument doc = JsonDocument::parse(std::string_view(pendingText));
        const auto list = jsonObjectList(field(jsonMap(doc.root(), "x"), "items"), "items",
                                         [](JsonObject o) { return BotInteractionItem::fromJson(o); });
        if (list.size() != 1000)
            std::abort();
    });

    std::vector<RealtimeBotInteractionEvent> events;
    for (int i = 0; i < 10000; ++i) {
        const int id = i % 200;
        events.push_back({i % 3 == 2 ? BotInteractionEventKind::resolved : BotInteractionEventKind::created,
                          interactionJson(id, (i * 7919) % 5000)});
    }
    int emitted = 0;
    const double book = bestOf(3, [&] {
        PendingInteractionBook b([](const BotInteractionItem &) { return true; },
                                 [&](QList<BotInteractionItem> list) { emitted += int(list.size() > 0); });
        for (const auto &e : events)
            b.onEvent(e);
    });

    // The same events through the naive book, its receiver keeping each list
    // as a notifier's state does.
    QList<BotInteractionItem> kept;
    const double naiveBook = bestOf(3, [&] {
        NaiveBook b([&](QList<BotInteractionItem> list) { kept = std::move(list); });
        for (const auto &e : events)
            b.onEvent(e);
    });
    const double keptBook = bestOf(3, [&] {
        PendingInteractionBook b([](const BotInteractionItem &) { return true; },
                                 [&](QList<BotInteractionItem> list) { kept = std::move(list); });
        for (const auto &e : events)
            b.onEvent(e);
    });

    // The live list of 50 bots and a burst of their events: every other one a
    // local state (busy or idle, three sessions), the rest metrics.
    boost::json::array liveItems;
    for (int i = 0; i < 50; ++i) {
        boost::json::object bot = items[size_t(i)].as_object();
        bot["localState"] =
            boost::json::object{{"engine", "codex"}, {"recentSessions", {sessions[0], sessions[1], sessions[2]}}};
        liveItems.push_back(bot);
    }
    const std::string liveText = boost::json::serialize(boost::json::object{{"items", liveItems}});
    const JsonDocument liveDoc = JsonDocument::parse(std::string_view(liveText));
    const OrvaneBotList liveList = OrvaneBotList::fromJson(jsonMap(liveDoc.root(), "bots"));
    std::vector<RealtimeBotLocalStateEvent> stateEvents;
    std::vector<RealtimeBotMetricsEvent> metricsEvents;
    for (int i = 0; i < 5000; ++i) {
        const QString user = QStringLiteral("u") + QString::number((i * 7) % 50);
        stateEvents.push_back({QStringLiteral("o"), user,
                               boost::json::object{{"engine", "codex"},
                                                   {"busy", i % 2 == 0},
                                                   {"pendingInteractions", i % 3},
                                                   {"currentSessionId", "s1"},
                                                   {"recentSessions", {sessions[0], sessions[1], sessions[2]}}}});
        metricsEvents.push_back({QStringLiteral("o"), user,
                                 boost::json::object{{"contextUsedTokens", 1000 + i},
                                                     {"contextWindowTokens", 128000},
                                                     {"lastCacheHitRatio", 0.5},
                                                     {"turnCount", i}}});
    }
    auto liveBurst = [&](auto &list) {
        list.state = liveList;
        list.rows.apply({});
        std::vector<BotRow> first;
        for (const OrvaneBot &b : liveList.items)
            first.push_back(botRowOf(b));
        list.rows.apply(std::move(first));
        const auto t0 = Steady::now();
        for (size_t i = 0; i < stateEvents.size(); ++i) {
            list.apply(BotListPatch::of(stateEvents[i]));
            list.apply(BotListPatch::of(metricsEvents[i]));
        }
        return ms(Steady::now() - t0);
    };
    double live = 1e300, naiveLive = 1e300;
    for (int run = 0; run < 3; ++run) {
        LiveList fast;
        NaiveLiveList naive;
        live = std::min(live, liveBurst(fast));
        naiveLive = std::min(naiveLive, liveBurst(naive));
        if (fast.state != naive.state)
            std::abort();
    }

    OrvaneBot bridge;
    bridge.bridgeMode = BotBridgeMode::localBridge;
    bridge.localState = BotLocalRuntimeState{};
    for (int i = 0; i < 192; ++i)
        bridge.localState->nativeCommands.append({"/cmd" + QString::number(i), QString(), std::nullopt});
    const QList<BotSlashCommand> commands = resolveBotCommands(QList<OrvaneBot>{bridge}, {}, std::nullopt, true);
    const QStringList typed{"/", "/c", "/cm", "/cmd1", "/cmd12", "/ov ", "/ov t"};
    const double matchMs = bestOf(5, [&] {
        for (int round = 0; round < 100; ++round)
            for (const QString &t : typed)
                (void)matchBotCommands(commands, t);
    });
    const double matchUs = matchMs * 1000 / (100.0 * typed.size());

    BidirectionalWaveSlider slider;
    slider.setWidth(540);
    slider.setHeight(62);
    slider.beginDrag(BidirectionalWaveSlider::Side::approve, 600);
    slider.updateDrag(400);
    QImage canvas(540, 62, QImage::Format_ARGB32_Premultiplied);
    const double paintMs = bestOf(20, [&] {
        QPainter p(&canvas);
        slider.paint(&p);
    });
    slider.cancelDrag();
    const int before = slider.paintCount();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const int restPaints = slider.paintCount() - before;

    bench::Figures figures("bots_bench");
    figures.lower("read 200 bots with 50 sessions each", readBots, "ms", 5);
    figures.lower("parse the text of those 200 bots (JSON only)", parseBots, "ms");
    figures.lower("read 1000 interactions", readPending, "ms", 3);
    figures.lower("10000 interaction events over 200 pending", book, "ms", 30);
    figures.lower("10000 interaction events, the list kept by the receiver", keptBook, "ms", 30);
    figures.lower("10000 interaction events, naive book (sort on every change)", naiveBook, "ms");
    figures.lower("10000 local-state and metrics events over 50 bots", live, "ms", 30);
    figures.lower("10000 local-state and metrics events, naive list (copy, compare, rebuild rows)", naiveLive, "ms");
    figures.lower("command match over 200 commands per keystroke", matchUs, "us", 50);
    figures.lower("slider paint at 540 px", paintMs, "ms", 1);
    figures.lower("slider frames painted at rest", restPaints, "frames", 0);
    figures.print();
    std::printf("naive book %.3g ms, kept book %.3g ms: %.2fx\n", naiveBook, keptBook, naiveBook / keptBook);
    std::printf("JSON parse of the 200 bots' text (apart from the readers): %.3g ms\n", parseBots);
    std::printf("naive live list %.3g ms, live list %.3g ms: %.2fx\n", naiveLive, live, naiveLive / live);
    return emitted > 0 ? 0 : 1;
}
