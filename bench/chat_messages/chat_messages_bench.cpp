// The messages tab's two hot paths, each against the obvious form in the same run:
//   sort     5,000 conversations with 20 pinned put in order, each with its
//            preview line and time label, against a sort whose comparator
//            looks the pins up and builds the titles on every comparison;
//   snippet  the windows of 1,000 hits of 2 KB each, against lower-casing
//            every text and the query before searching.
// On a loaded machine compare the ratios, not the times.

#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/messages/conversation_card_rules.h"
#include "features/chat/application/search/chat_snippet.h"
#include "features/chat/application/visuals/conversation_time_label.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace orvane;
using namespace orvane::chat;

namespace {

// Builds fixed input once per benchmark, then in every iteration runs the application's function
// and a plain rewrite of it on that same input, one after the other, each with its own clock
// interval. The sort pair also derives the row texts on both sides, so its figures cover ordering
// and presenting together. Results are checked against each other after the last clock reading,
// and a mismatch marks the run as failed. Only the application's time goes to the framework; the
// naive time and the ratio are reported as counters.
constexpr int kConversations = 5000;
constexpr int kPinned = 20;
constexpr int kHits = 1000;

Instant at(int seconds)
{
    return Instant{std::chrono::seconds(1'790'000'000 + seconds)};
}

// Every third conversation is an orvane one, the rest are direct. Titles repeat, as their numbers
// are taken modulo 97 and 89.
QList<Conversation> conversations()
{
    QList<Conversation> out;
    for (int i = 0; i < kConversations; ++i) {
        Conversation c;
        c.id = QStringLiteral("c%1").arg(i);
        const bool hall = i % 3 == 0;
        c.kind = hall ? ConversationKind::orvane : ConversationKind::direct;
        if (hall)
            c.orvane =
                ConversationOrvane{c.id, QStringLiteral("岚驿 %1").arg(i % 97), std::nullopt, OrvaneRole::member};
        else
            c.peer = ConversationPeer{QStringLiteral("u%1").arg(i), QStringLiteral("成员 %1").arg(i % 89)};
        c.updatedAt = at(i);
        c.unreadCount = i % 5;
        c.lastSeq = i;
        ChatMessage m;
        m.id = c.id + QStringLiteral("-m");
        m.preview = QStringLiteral("第 %1 条消息，明天上午十点开会").arg(i);
        // 7919 shares no factor with 100000, so all 5,000 times differ and are out of list order:
        // 0, 7919, 15838, and for i = 13 it is 102947 % 100000 = 2947. The sort goes by this time;
        // updatedAt counts only where there is no last message.
        m.createdAt = at((i * 7919) % 100000); // shuffled activity
        c.lastMessage = m;
        out.push_back(std::move(c));
    }
    return out;
}

// Gives c0, c211, c422 up to c4009, all different and all in the list. The position in this list
// is the pin's rank.
QStringList pins()
{
    QStringList out;
    for (int i = 0; i < kPinned; ++i)
        out << QStringLiteral("c%1").arg(i * 211 % kConversations);
    return out;
}

// Every row's derived texts, as the list shows them.
std::size_t present(const QList<Conversation> &sorted, const Instant now)
{
    // The sum of text lengths, in UTF-16 units, exists to give the caller a result to keep, so
    // that the compiler can't drop the work.
    std::size_t bytes = 0;
    for (const Conversation &c : sorted) {
        const PreviewLine line = previewLine(c, QStringLiteral("me"), std::nullopt);
        const QString time = conversationTimeLabel(c.lastMessage ? c.lastMessage->createdAt : c.updatedAt, now);
        bytes += std::size_t(line.text.size() + time.size());
    }
    return bytes;
}

// Takes the list by value: sorting detaches the copy, so the caller's list stays unsorted and each
// iteration starts from the same input.
QList<Conversation> naiveSort(QList<Conversation> list, const QStringList &pinnedIds)
{
    std::stable_sort(list.begin(), list.end(), [&](const Conversation &a, const Conversation &b) {
        // indexOf walks the pins and gives -1 for an unpinned id, so each comparison can cost up
        // to 40 string comparisons with 20 pins.
        const qsizetype pa = pinnedIds.indexOf(a.id);
        const qsizetype pb = pinnedIds.indexOf(b.id);
        // Exactly one of the two is pinned, and that one goes first. Below this line both are
        // pinned or neither is.
        if ((pa >= 0) != (pb >= 0))
            return pa >= 0;
        const Instant ta = a.lastMessage ? a.lastMessage->createdAt : a.updatedAt;
        const Instant tb = b.lastMessage ? b.lastMessage->createdAt : b.updatedAt;
        if (ta != tb)
            return ta > tb;
        // Pin rank decides only between pinned rows of equal time; two unpinned rows both have -1
        // and go on to the title.
        if (pa >= 0 && pa != pb)
            return pa < pb;
        return a.title() < b.title();
    });
    return list;
}

void BM_SortWithRows(benchmark::State &state)
{
    const QList<Conversation> list = conversations();
    const QStringList pinned = pins();
    // Later than every activity time, the largest of which is below at(100000), so no label is
    // made for a moment in the future.
    const Instant now = at(200000);
    using clock = std::chrono::steady_clock;
    double ours = 0, naive = 0;
    for (auto _ : state) {
        const auto t0 = clock::now();
        const QList<Conversation> a = sortConversations(list, pinned);
        benchmark::DoNotOptimize(present(a, now));
        const auto t1 = clock::now();
        const QList<Conversation> b = naiveSort(list, pinned);
        benchmark::DoNotOptimize(present(b, now));
        const auto t2 = clock::now();
        // Compares the two ends of the orders, after t2 so that it costs neither side. Both lists
        // are also freed after t2, at the end of the iteration.
        if (a.first().id != b.first().id || a.last().id != b.last().id)
            state.SkipWithError("the two orders disagree");
        const double o = std::chrono::duration<double>(t1 - t0).count();
        ours += o;
        naive += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours * 1e3 / n;
    state.counters["naive_ms"] = naive * 1e3 / n;
    state.counters["ratio"] = naive / ours;
}

// Cuts up to 20 characters before the hit and 42 after it, with an ellipsis on each side where
// text was left out. A hit at 705 with a query of 8 gives the window 685 to 755; a hit at 5 starts
// at 0 and gets no leading ellipsis.
ChatSnippet naiveSnippet(const QString &text, const QString &query)
{
    const QString lowerText = text.toLower();
    const QString lowerQuery = query.toLower();
    const qsizetype i = lowerText.indexOf(lowerQuery);
    ChatSnippet s;
    if (i < 0) {
        // Without a hit the match stays empty and the text's first 80 characters are given, with
        // an ellipsis only if there are more.
        s.before = text.size() <= 80 ? text : text.left(80) + QStringLiteral("…");
        return s;
    }
    const qsizetype n = query.size();
    const qsizetype from = std::max<qsizetype>(0, i - 20);
    const qsizetype to = std::min<qsizetype>(text.size(), i + n + 42);
    s.before = (from > 0 ? QStringLiteral("…") : QString()) + text.mid(from, i - from);
    s.match = text.mid(i, n);
    s.after = text.mid(i + n, to - i - n) + (to < text.size() ? QStringLiteral("…") : QString());
    return s;
}

void BM_SnippetWindows(benchmark::State &state)
{
    // About 2 KB of UTF-16 each, the match somewhere in the second half.
    QList<QString> texts;
    // At least 700 units of filler come before the match, so both searches have to go through most
    // of a text to reach it. The index in the filler makes the texts differ.
    for (int i = 0; i < kHits; ++i) {
        QString t;
        while (t.size() < 700)
            t += QStringLiteral("今天的 Standup 记录第 %1 段，").arg(i);
        t += QStringLiteral("周报Review");
        while (t.size() < 1024)
            t += QStringLiteral("其余内容 %1 ").arg(i);
        texts << t;
    }
    // Lower-case where the texts have "Review", so a search that minds case would find nothing.
    const QString query = QStringLiteral("周报review");
    using clock = std::chrono::steady_clock;
    double ours = 0, naive = 0;
    for (auto _ : state) {
        std::size_t a = 0, b = 0;
        const auto t0 = clock::now();
        for (const QString &t : texts)
            a += std::size_t(snippetOf(t, query).match.size());
        const auto t1 = clock::now();
        for (const QString &t : texts)
            b += std::size_t(naiveSnippet(t, query).match.size());
        const auto t2 = clock::now();
        // Compares the summed match lengths, 8 for each hit and so 8,000 in all. The test for zero
        // catches the case where both sides find nothing and would agree.
        if (a != b || a == 0)
            state.SkipWithError("the two windows disagree");
        const double o = std::chrono::duration<double>(t1 - t0).count();
        ours += o;
        naive += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(o);
    }
    const double n = double(state.iterations());
    state.counters["ours_ms"] = ours * 1e3 / n;
    state.counters["naive_ms"] = naive * 1e3 / n;
    state.counters["ratio"] = naive / ours;
}

} // namespace

// Iteration counts are fixed, so the averages cover the same number of runs each time.
BENCHMARK(BM_SortWithRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_SnippetWindows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Each ratio has to reach 1, the point where the naive form costs as much; the time limits are
    // 3 ms for one sort with its rows and 2 ms for all 1,000 snippets.
    return orvane::bench::runBenchmarks(
        argc, argv, "chat_messages_bench",
        {.targets = {{"BM_SortWithRows", "ours_ms", 3, orvane::bench::Better::lower},
                     {"BM_SortWithRows", "ratio", 1, orvane::bench::Better::higher},
                     {"BM_SnippetWindows", "ours_ms", 2, orvane::bench::Better::lower},
                     {"BM_SnippetWindows", "ratio", 1, orvane::bench::Better::higher}}});
}
