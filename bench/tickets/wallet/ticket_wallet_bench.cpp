// The wallet's paint of 60 cached receipts on a phone (358 wide at DPR 2):
// the first paint (the 60 list tickets built, the rows grouped by month, the
// row model filled, and the stubs of the rows the list shows on a 844-high
// window painted) must take under 16 ms. A silent reload that brings the
// same receipts then rebuilds nothing: the list tickets come from their
// cache, the model patches no row and no stub repaints; the naive form
// builds every ticket again, fills a new model and repaints the shown stubs.
#include "core/providers/list_model.h"
#include "features/tickets/application/wallet/ticket_wallet_rules.h"
#include "features/tickets/presentation/paper/ticket_paper.h"
#include "features/tickets/presentation/skins/ticket_skin.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>

#include "support/bench_main.h"

namespace {

using namespace orvane;
using namespace orvane::tickets;
using namespace std::chrono;

constexpr double kWidth = 358;
// The list's height on a 844-high phone below the header; a header row is 44 high, a receipt's 96.
constexpr double kViewport = 844 - 88;

QList<TaskListItem> cachedPage()
{
    QList<TaskListItem> items;
    const Instant start = Instant(sys_days(2026y / December / 30)) + hours(12);
    for (int i = 0; i < 60; ++i) {
        TaskListItem item;
        item.id = QStringLiteral("0f0e0d0c-0b0a-4908-8706-0504030201%1").arg(i, 2, 10, QLatin1Char('0'));
        item.title = QStringLiteral("第 %1 张回执：更换厨房水龙头").arg(i + 1);
        item.description = QStringLiteral("按清单逐项确认");
        item.executionStatus = ExecutionStatus::completed;
        item.completedAt = start - hours(29 * i);
        item.updatedAt = *item.completedAt;
        item.counts.actionsTotal = 3;
        item.counts.actionsConfirmed = 3;
        item.counts.finalConfirmed = true;
        item.assignees.append(AssigneeView{});
        item.assignees.last().displayName = QStringLiteral("林小满");
        items.append(item);
    }
    return items;
}

KeyedListModel<TicketWalletRow> *newModel()
{
    return new KeyedListModel<TicketWalletRow>(
        [](const TicketWalletRow &r) { return r.key; },
        {{"row", [](const TicketWalletRow &r) { return QVariant::fromValue(r); }}});
}

// One stub layer per row, painted when its ticket is new to it (as the stub item does).
struct StubLayers {
    QHash<QString, TicketData> shown;
    QHash<QString, QImage> images;

    int paint(const std::vector<TicketWalletRow> &rows, bool always)
    {
        const TicketSkin &skin = TicketSkin::of(TicketEra::modern, false);
        int painted = 0;
        double y = 0;
        for (const TicketWalletRow &row : rows) {
            if (y >= kViewport)
                break;
            y += row.header ? 44 : 96;
            if (row.header)
                continue;
            const auto it = shown.constFind(row.key);
            if (!always && it != shown.constEnd() && *it == row.ticket)
                continue;
            QImage &image = images[row.key];
            if (image.isNull()) {
                image = QImage(int(kWidth * 2), int(stubHeight * 2), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(2);
            }
            image.fill(Qt::transparent);
            QPainter p(&image);
            paintTicketStub(p, row.ticket, skin, kWidth);
            shown.insert(row.key, row.ticket);
            ++painted;
        }
        return painted;
    }
};

// The list tickets kept by id, as the wallet keeps them.
struct TicketCache {
    QHash<QString, TicketData> tickets;
    const TicketData &of(const TaskListItem &item)
    {
        auto it = tickets.find(item.id);
        if (it == tickets.end())
            it = tickets.insert(item.id, TicketData::fromListItem(item));
        return *it;
    }
};

void BM_FirstPaint(benchmark::State &state)
{
    const QList<TaskListItem> page = cachedPage();
    const ReceiptSource source{page, std::nullopt, true};
    for (auto _ : state) {
        TicketCache cache;
        std::unique_ptr<KeyedListModel<TicketWalletRow>> model(newModel());
        StubLayers layers;
        const QList<TaskListItem> items = mergeReceipts({&source});
        auto rows = walletRows(items, 2026, [&](const TaskListItem &i) -> const TicketData & { return cache.of(i); });
        layers.paint(rows, false);
        model->apply(std::move(rows));
        benchmark::DoNotOptimize(model->rowCount());
    }
}
BENCHMARK(BM_FirstPaint)->Unit(benchmark::kMillisecond);

// One stub's layer, for scale.
void BM_OneStub(benchmark::State &state)
{
    const QList<TaskListItem> page = cachedPage();
    const TicketData ticket = TicketData::fromListItem(page.first());
    const TicketSkin &skin = TicketSkin::of(TicketEra::modern, false);
    QImage image(int(kWidth * 2), int(stubHeight * 2), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        paintTicketStub(p, ticket, skin, kWidth);
    }
}
BENCHMARK(BM_OneStub)->Unit(benchmark::kMillisecond);

void BM_ReloadCached(benchmark::State &state)
{
    const QList<TaskListItem> page = cachedPage();
    const ReceiptSource source{page, std::nullopt, true};
    TicketCache cache;
    std::unique_ptr<KeyedListModel<TicketWalletRow>> model(newModel());
    StubLayers layers;
    const auto ticketOf = [&](const TaskListItem &i) -> const TicketData & { return cache.of(i); };
    auto first = walletRows(mergeReceipts({&source}), 2026, ticketOf);
    layers.paint(first, false);
    model->apply(std::move(first));
    for (auto _ : state) {
        auto rows = walletRows(mergeReceipts({&source}), 2026, ticketOf);
        benchmark::DoNotOptimize(layers.paint(rows, false));
        model->apply(std::move(rows));
    }
}
BENCHMARK(BM_ReloadCached)->Unit(benchmark::kMillisecond);

void BM_ReloadNaive(benchmark::State &state)
{
    const QList<TaskListItem> page = cachedPage();
    const ReceiptSource source{page, std::nullopt, true};
    StubLayers layers;
    for (auto _ : state) {
        std::unique_ptr<KeyedListModel<TicketWalletRow>> model(newModel());
        TicketData fresh;
        auto rows = walletRows(mergeReceipts({&source}), 2026, [&](const TaskListItem &i) -> const TicketData & {
            fresh = TicketData::fromListItem(i);
            return fresh;
        });
        benchmark::DoNotOptimize(layers.paint(rows, true));
        model->apply(std::move(rows));
    }
}
BENCHMARK(BM_ReloadNaive)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    using orvane::bench::Better;
    return orvane::bench::runBenchmarks(
        argc, argv, "ticket_wallet_bench",
        {.targets = {{"BM_FirstPaint", "", 16, Better::lower}},
         .summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
             const double cached = runs.timeOf("BM_ReloadCached");
             figures.lower("wallet_first_paint_60_ms", runs.timeOf("BM_FirstPaint"), "ms", 16);
             figures.lower("wallet_reload_60_cached_ms", cached, "ms");
             figures.higher("wallet_reload_naive_over_cached",
                            cached > 0 ? runs.timeOf("BM_ReloadNaive") / cached : 0.0, "x");
         }});
}
