// What drawing a chat text costs: a plain text with mentions, a 2 KB bot
// message (a table, a fence, a details block and stray HTML) through the text
// layer and the parser with the cache cold and warm, its blocks, a 100 KB
// plan, and the parse cache full. Reference in the same run: Qt's own
// markdown reader (QTextDocument::setMarkdown) on the same texts.
#include "features/chat/application/markdown/chat_markdown_blocks.h"
#include "features/chat/application/markdown/chat_markdown_cache.h"
#include "features/chat/application/markdown/chat_markdown_stream.h"
#include "features/chat/application/markdown/chat_markdown_text.h"
#include "features/chat/application/markdown/chat_markdown_view.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "support/bench_main.h"

namespace {

using namespace orvane::chat;

QString plainText()
{
    QString s = QStringLiteral("明天上午十点开会，@林晓 负责准备会议材料，@阿强 记得把上周的数据整理好发到群里。");
    while (s.size() < 200)
        s += QStringLiteral("大家提前十分钟到场，会议室在三楼东侧，带上电脑和充电器。");
    return s.left(200);
}

QString message2k(int n = 0)
{
    QString s =
        QStringLiteral(
            "## 发布检查 %1\n@林晓 请确认下面的 <b>所有</b> 项目，详情见 https://example.com/release/%1<br>\n\n")
            .arg(n);
    s += QStringLiteral("| 模块 | 负责人 | 状态 | 备注 |\n|---|---|:---:|---|\n");
    for (int i = 0; i < 6; ++i)
        s += QStringLiteral("| 模块%1 | 同事%1 | **完成** | `v1.%1` 已验证 |\n").arg(i);
    s += QStringLiteral("\n```cpp\n");
    for (int i = 0; i < 10; ++i)
        s += QStringLiteral("int step%1() { return run(\"<task>\", %1); }\n").arg(i);
    s += QStringLiteral("```\n\n<details><summary>▶ 执行日志</summary><p>第一步 <i>完成</i></p><ul><li>拉取代码</li>"
                        "<li>编译</li><li>测试</li></ul>&amp; 全部通过</details>\n\n");
    s += QStringLiteral("> 注意：<span style=\"color:red\">上线</span>前备份数据库。\n\n");
    while (s.toUtf8().size() < 2048)
        s += QStringLiteral("- [ ] 检查项 %1：确认 _配置_ 与 ~~旧版~~ 新版一致\n").arg(s.size());
    return s;
}

QString plan100k()
{
    QString s;
    int section = 0;
    while (s.toUtf8().size() < 100 * 1024) {
        ++section;
        s += QStringLiteral("## 阶段 %1\n\n本阶段目标：完成 **模块 %1** 的迁移，并通知 @负责人%1。\n\n").arg(section);
        for (int i = 1; i <= 5; ++i)
            s += QStringLiteral("%1. 步骤 %1：更新 `config_%2.yaml`，参见 https://example.com/doc/%2/%1\n")
                     .arg(i)
                     .arg(section);
        s += QStringLiteral("\n> 风险：回滚需要 *十分钟*\n> > 负责人确认\n\n```bash\nmake deploy STAGE=%1\n```\n\n")
                 .arg(section);
    }
    return s;
}

ChatMarkdownStyle benchStyle()
{
    ChatMarkdownStyle style;
    style.color = QColor(0x22, 0x22, 0x22);
    style.accent = QColor(0x33, 0x66, 0xff);
    style.linksTappable = true;
    return style;
}

// The text layer and the parser, as a view does before it lays anything out.
void parseThrough(const QString &text, ChatMarkdownCache &cache)
{
    if (!looksLikeMarkdown(text))
        return;
    for (const ChatMarkdownSegment &segment : splitChatSegments(text)) {
        if (segment.kind == ChatMarkdownSegment::Kind::Markdown && !segment.markdown.trimmed().isEmpty())
            benchmark::DoNotOptimize(cache.parse(segment.markdown));
        if (segment.kind == ChatMarkdownSegment::Kind::Details && !segment.body.isEmpty())
            benchmark::DoNotOptimize(cache.parse(segment.body));
    }
}

void BM_PlainMentions(benchmark::State &state)
{
    const QString text = plainText();
    ChatMarkdownCache cache;
    const ChatMarkdownStyle style = benchStyle();
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutChatMarkdown(text, style, cache));
}
BENCHMARK(BM_PlainMentions)->Unit(benchmark::kMicrosecond);

void BM_SetMarkdownPlain(benchmark::State &state)
{
    const QString text = plainText();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setMarkdown(text);
        benchmark::DoNotOptimize(doc.blockCount());
    }
}
BENCHMARK(BM_SetMarkdownPlain)->Unit(benchmark::kMicrosecond);

void BM_MessageMiss(benchmark::State &state)
{
    const QString text = message2k();
    for (auto _ : state) {
        ChatMarkdownCache cache;
        parseThrough(text, cache);
    }
}
BENCHMARK(BM_MessageMiss)->Unit(benchmark::kMicrosecond);

void BM_MessageHit(benchmark::State &state)
{
    const QString text = message2k();
    ChatMarkdownCache cache;
    const QString segment = splitChatSegments(text).front().markdown;
    cache.parse(segment);
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.parse(segment));
}
BENCHMARK(BM_MessageHit)->Unit(benchmark::kMicrosecond);

void BM_SetMarkdownMessage(benchmark::State &state)
{
    const QString text = message2k();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setMarkdown(text);
        benchmark::DoNotOptimize(doc.blockCount());
    }
}
BENCHMARK(BM_SetMarkdownMessage)->Unit(benchmark::kMicrosecond);

void BM_MessageBlocks(benchmark::State &state)
{
    const QString text = message2k();
    ChatMarkdownCache cache;
    const ChatMarkdownStyle style = benchStyle();
    layoutChatMarkdown(text, style, cache);
    for (auto _ : state)
        benchmark::DoNotOptimize(layoutChatMarkdown(text, style, cache));
}
BENCHMARK(BM_MessageBlocks)->Unit(benchmark::kMicrosecond);

void BM_Plan100K(benchmark::State &state)
{
    const QString text = plan100k();
    const ChatMarkdownStyle style = benchStyle();
    for (auto _ : state) {
        ChatMarkdownCache cache;
        benchmark::DoNotOptimize(layoutChatMarkdown(text, style, cache));
    }
}
BENCHMARK(BM_Plan100K)->Unit(benchmark::kMillisecond);

void BM_SetMarkdownPlan100K(benchmark::State &state)
{
    const QString text = plan100k();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setMarkdown(text);
        benchmark::DoNotOptimize(doc.blockCount());
    }
}
BENCHMARK(BM_SetMarkdownPlan100K)->Unit(benchmark::kMillisecond);

// Texts built to find a step that grows faster than the text: 100 KB of
// each, laid out whole. Each must stay far from seconds.
QString repeated(const QString &unit)
{
    const qsizetype unitBytes = unit.toUtf8().size();
    QString s;
    for (qsizetype bytes = 0; bytes < 100 * 1024; bytes += unitBytes)
        s += unit;
    return s;
}

const std::vector<std::pair<const char *, QString>> &hardTexts()
{
    static const std::vector<std::pair<const char *, QString>> texts = {
        {"bold_style", repeated(QStringLiteral("<b>粗体<style>"))},
        {"bold_open", repeated(QStringLiteral("<b class=x 粗体 "))},
        {"style_open", repeated(QStringLiteral("<style>a{} "))},
        {"comment_open", repeated(QStringLiteral("<!-- 注释 "))},
        {"details_open", repeated(QStringLiteral("<details>展开 "))},
        {"details_nested",
         repeated(QStringLiteral("<details><summary>一</summary>")) + repeated(QStringLiteral("</details>"))},
        {"details_runs", repeated(QStringLiteral("<details><summary>标题</summary>内容 `x`</details>\n"))},
        {"summary_open", QStringLiteral("<details>") + repeated(QStringLiteral("<summary>标题 "))},
        {"code_and_details", repeated(QStringLiteral("`a` <details>b</details> "))},
        {"fence_open", repeated(QStringLiteral("```\n<b>x</b>\n"))},
    };
    return texts;
}

void BM_HardText(benchmark::State &state)
{
    const auto &[name, text] = hardTexts()[size_t(state.range(0))];
    const ChatMarkdownStyle style = benchStyle();
    for (auto _ : state) {
        ChatMarkdownCache cache;
        benchmark::DoNotOptimize(layoutChatMarkdown(text, style, cache));
    }
    state.SetLabel(name);
}
BENCHMARK(BM_HardText)->DenseRange(0, 9)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every input of the fuzz corpora, repeated to 100 KB and laid out whole: the
// slowest of them is the figure.
void BM_FuzzInputsWorst(benchmark::State &state)
{
    std::vector<QString> texts;
    QDirIterator it(QStringLiteral(ORVANE_FUZZ_CORPUS), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly)) {
            const QString unit = QString::fromUtf8(file.readAll());
            if (!unit.isEmpty())
                texts.push_back(repeated(unit));
        }
    }
    const ChatMarkdownStyle style = benchStyle();
    double worst = 0;
    for (auto _ : state) {
        for (const QString &text : texts) {
            const auto start = std::chrono::steady_clock::now();
            ChatMarkdownCache cache;
            benchmark::DoNotOptimize(layoutChatMarkdown(text, style, cache));
            worst = std::max(
                worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["inputs"] = double(texts.size());
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_FuzzInputsWorst)->Unit(benchmark::kMillisecond)->Iterations(1);

// A reply streamed 50 characters at a time, passed on as grown (the one who
// streams it appended): the time of every update in all, against one layout
// of the whole final text, and the slowest update.
QString streamedText(int kind, int bytes)
{
    QString s;
    int i = 0;
    if (kind == 0)
        s = QStringLiteral("| 序号 | 名称 | 状态 |\n|---|---|---|\n");
    // The length in UTF-8 counted line by line, so that making the text
    // takes no time beside what is measured.
    qsizetype made = s.toUtf8().size();
    while (made < bytes) {
        ++i;
        QString line;
        switch (kind) {
        case 0:
            line = QStringLiteral("| %1 | 模块 %1 | **完成** |\n").arg(i);
            break;
        case 1:
            line = QStringLiteral("- 第 %1 项：更新 `config_%1` 并通知负责人\n").arg(i);
            break;
        case 2:
            line = QStringLiteral("> 引用的第 %1 行，说明回滚需要十分钟\n").arg(i);
            break;
        default:
            line = QStringLiteral("第 %1 段：本阶段完成模块的迁移，并通知负责人。\n\n").arg(i);
            break;
        }
        made += line.toUtf8().size();
        s += line;
    }
    return s;
}

const char *const kStreamedKinds[] = {"table", "tight list", "quote", "paragraphs"};

// The fonts and the parser's tables made once before anything is timed, as
// a running client has them.
void warmUp(int kind)
{
    ChatMarkdownCache cache;
    benchmark::DoNotOptimize(layoutChatMarkdown(streamedText(kind, 1024), benchStyle(), cache));
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One figure of a streamed reply: every update in all, the slowest update,
// and one layout of the whole final text in the same run.
void reportStreamed(benchmark::State &state, double totalMs, double worstMs, double worstCpuMs, double wholeMs)
{
    state.counters["total_ms"] = totalMs;
    state.counters["worst_update_ms"] = worstMs;
    // The slowest update in the thread's own time: what a loaded machine's
    // other work adds to the clock is not in it.
    state.counters["worst_update_cpu_ms"] = worstCpuMs;
    state.counters["whole_ms"] = wholeMs;
    state.counters["total_vs_whole"] = wholeMs > 0 ? totalMs / wholeMs : 0;
    state.SetLabel(kStreamedKinds[state.range(0)]);
}

void BM_Streamed(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString text = streamedText(kind, int(state.range(1)) * 1024);
    const ChatMarkdownStyle style = benchStyle();
    warmUp(kind);
    double totalMs = 0, worstMs = 0, worstCpuMs = 0, wholeMs = 0, parsesPerUpdate = 0;
    for (auto _ : state) {
        ChatMarkdownCache cache;
        ChatMarkdownStream stream;
        totalMs = worstMs = worstCpuMs = 0;
        qint64 updates = 0;
        for (qsizetype n = 50;; n += 50) {
            const QString part = text.left(std::min(n, text.size()));
            const double cpuStart = threadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            stream.grow(part, style, cache);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            worstCpuMs = std::max(worstCpuMs, threadCpuMs() - cpuStart);
            ++updates;
            if (part.size() == text.size())
                break;
        }
        parsesPerUpdate = double(stream.parses()) / double(updates);
        // The whole text laid out three times, each with the cache cold: the middle time.
        std::vector<double> wholes;
        for (int i = 0; i < 3; ++i) {
            ChatMarkdownCache fresh;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(layoutChatMarkdown(text, style, fresh));
            wholes.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        std::sort(wholes.begin(), wholes.end());
        wholeMs = wholes[1];
    }
    reportStreamed(state, totalMs, worstMs, worstCpuMs, wholeMs);
    state.counters["parses_per_update"] = parsesPerUpdate;
}
BENCHMARK(BM_Streamed)->ArgsProduct({{0, 1, 2, 3}, {100}})->Unit(benchmark::kMillisecond)->Iterations(1);

// The same through the view that the page reads: what the GUI thread pays
// for its rows (blocks, patches, measured widths) at every update, against
// a view given the whole final text.
void BM_StreamedView(benchmark::State &state)
{
    const int kind = int(state.range(0));
    const QString text = streamedText(kind, int(state.range(1)) * 1024);
    warmUp(kind);
    double totalMs = 0, worstMs = 0, worstCpuMs = 0, wholeMs = 0;
    const auto styled = [](ChatMarkdownView &view) {
        view.setTextColor(QColor(0x22, 0x22, 0x22));
        view.setAccent(QColor(0x33, 0x66, 0xff));
        view.setLinksTappable(true);
    };
    for (auto _ : state) {
        ChatMarkdownView view;
        styled(view);
        totalMs = worstMs = worstCpuMs = 0;
        for (qsizetype n = 50;; n += 50) {
            const QString part = text.left(std::min(n, text.size()));
            const double cpuStart = threadCpuMs();
            const auto start = std::chrono::steady_clock::now();
            view.setGrownFrom(int(view.text().size()));
            view.setText(part);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            totalMs += ms;
            worstMs = std::max(worstMs, ms);
            worstCpuMs = std::max(worstCpuMs, threadCpuMs() - cpuStart);
            if (part.size() == text.size())
                break;
        }
        // Another size, so that the widths measured while streaming are not
        // measured already.
        ChatMarkdownView fresh;
        styled(fresh);
        fresh.setFontSize(16);
        const auto start = std::chrono::steady_clock::now();
        fresh.setText(text);
        wholeMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    reportStreamed(state, totalMs, worstMs, worstCpuMs, wholeMs);
}
BENCHMARK(BM_StreamedView)->ArgsProduct({{0, 1, 2, 3}, {100}})->Unit(benchmark::kMillisecond)->Iterations(1);

// The parse cache full of distinct 2 KB messages: the heap it holds.
void BM_CacheFull(benchmark::State &state)
{
    std::vector<QString> texts;
    for (int i = 0; i < ChatMarkdownCache::kCapacity; ++i)
        texts.push_back(splitChatSegments(message2k(i)).front().markdown);
    double mib = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        auto cache = std::make_unique<ChatMarkdownCache>();
        for (const QString &t : texts)
            cache->parse(t);
        const size_t after = mallinfo2().uordblks;
        mib = double(after - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(cache->size());
    }
    state.counters["MiB"] = mib;
}
BENCHMARK(BM_CacheFull)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "chat_markdown_bench",
        {.targets = {{"BM_PlainMentions", "", 5, Better::lower},
                     {"BM_MessageMiss", "", 300, Better::lower},
                     {"BM_MessageHit", "", 2, Better::lower},
                     {"BM_MessageBlocks", "", 1000, Better::lower},
                     {"BM_Plan100K", "", 25, Better::lower},
                     {"BM_CacheFull", "MiB", 20, Better::lower},
                     {"BM_HardText", "", 100, Better::lower},
                     {"BM_FuzzInputsWorst", "worst_ms", 100, Better::lower},
                     // A reply streamed 50 characters at a time, and through the view.
                     {"BM_Streamed", "total_vs_whole", 3, Better::lower},
                     {"BM_Streamed", "worst_update_ms", 4, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &r, orvane::bench::Figures &f) {
             const auto ratio = [&](const char *name, const char *naive, const char *ours) {
                 const double o = r.timeOf(ours);
                 if (o > 0)
                     f.add(name, r.timeOf(naive) / o, "x", std::nullopt, Better::higher);
             };
             ratio("plain_vs_setMarkdown", "BM_SetMarkdownPlain", "BM_PlainMentions");
             ratio("message_miss_vs_setMarkdown", "BM_SetMarkdownMessage", "BM_MessageMiss");
             ratio("plan_vs_setMarkdown", "BM_SetMarkdownPlan100K", "BM_Plan100K");
         }});
}
