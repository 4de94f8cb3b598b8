// The room's actions measured against the obvious form in the same run:
//   estimate  where a row 2,000 back lies, from prefix sums of the measured
//             heights (half of 2,500 rows measured), against a walk over every
//             row with a hash look-up each;
//   measure   one new row height entered into the prefix sums;
//   menu      the message menu's entries decided for 1,000 rows.
// One run; figures are for the build type it is compiled in; on a loaded
// machine compare the ratios, not the times.

#include "features/chat/application/room/actions/jump_estimate.h"
#include "features/chat/application/room/actions/message_menu_rules.h"
#include "support/bench_main.h"

#include "core/json/shared_json_object.h"

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::chat;

namespace {

constexpr int kRows = 2500;
constexpr int kTarget = 2000;

QList<RowSlot> rowSlots()
{
    QList<RowSlot> rows;
    for (int i = 0; i < kRows; ++i)
        rows << RowSlot{QStringLiteral("pending-%1").arg(i), QStringLiteral("msg_%1").arg(i), i % 7 == 3};
    return rows;
}

QHash<QString, double> measured()
{
    QHash<QString, double> heights;
    for (int i = 0; i < kRows; i += 2)
        heights.insert(QStringLiteral("pending-%1").arg(i), 40 + (i % 9) * 20);
    return heights;
}

void BM_JumpEstimate(benchmark::State &state)
{
    RowHeightIndex index;
    index.setRows(rowSlots());
    const QHash<QString, double> heights = measured();
    for (auto it = heights.cbegin(); it != heights.cend(); ++it)
        index.setHeight(it.key(), *it);
    for (auto _ : state) {
        const double at = index.offsetOfRow(kTarget, 80, 1e9);
        benchmark::DoNotOptimize(jumpTargetOffset(at, 600, 1e9));
    }
}

void BM_NaiveJumpEstimate(benchmark::State &state)
{
    const QList<RowSlot> rows = rowSlots();
    const QHash<QString, double> heights = measured();
    for (auto _ : state) {
        const double at = naiveOffsetOfRow(rows, heights, kTarget, 80, 1e9);
        benchmark::DoNotOptimize(jumpTargetOffset(at, 600, 1e9));
    }
}

void BM_RowMeasured(benchmark::State &state)
{
    RowHeightIndex index;
    index.setRows(rowSlots());
    int i = 0;
    for (auto _ : state) {
        index.setHeight(QStringLiteral("pending-%1").arg(i % kRows), 50 + (i % 13));
        ++i;
    }
}

void BM_MenuEntries1000(benchmark::State &state)
{
    Conversation hall;
    hall.kind = ConversationKind::orvane;
    hall.orvane = ConversationOrvane{"s1", "晨星", {}, OrvaneRole::admin};
    hall.canPin = true;
    const Instant now = Instant(std::chrono::seconds(1'800'000'000));
    QList<ChatMessage> messages;
    for (int i = 0; i < 1000; ++i) {
        ChatMessage m;
        m.id = QStringLiteral("msg_%1").arg(i);
        m.seq = i + 1;
        m.kind = i % 5 == 0 ? ChatMessageKind::image : ChatMessageKind::text;
        m.sender =
            ChatUser{i % 3 == 0 ? QStringLiteral("me") : QStringLiteral("u%1").arg(i % 17), "小林", {}, {}, "HUMAN"};
        m.body = SharedJsonObject(boost::json::object{{"text", "今天的进度同步一下"}});
        m.createdAt = now - std::chrono::seconds(i * 7);
        messages << m;
    }
    const std::optional<QString> me = QStringLiteral("me");
    for (auto _ : state) {
        int entries = 0;
        for (const ChatMessage &m : messages) {
            MessageMenuInput in{&hall, &m, me, false, now};
            entries += int(messageMenuEntries(in).size());
        }
        benchmark::DoNotOptimize(entries);
    }
}

void summary(const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures)
{
    const double fast = runs.timeOf("BM_JumpEstimate");
    const double naive = runs.timeOf("BM_NaiveJumpEstimate");
    if (fast > 0)
        figures.add("estimate_speedup", naive / fast, "x", std::nullopt, orvane::bench::Better::higher);
}

} // namespace

BENCHMARK(BM_JumpEstimate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NaiveJumpEstimate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RowMeasured)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuEntries1000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "chat_actions_bench",
        {.targets = {{"BM_JumpEstimate", "", 20, Better::lower}, {"BM_MenuEntries1000", "", 1000, Better::lower}},
         .summary = summary});
}
