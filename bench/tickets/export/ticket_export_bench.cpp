// What saving a receipt as a picture costs the GUI thread: the save copies
// what the card shows and hands painting, composing, PNG encoding and the
// atomic write to a worker; the naive form does all of it on the GUI thread.
// The GUI thread's share must stay within a frame (16 ms) and the whole save
// within 300 ms; the ratio is the naive GUI time over ours.
#include "features/tickets/application/export/ticket_image_export.h"
#include "features/tickets/presentation/paper/ticket_paper.h"
#include "features/tickets/presentation/wallet/detail/ticket_wallet_card.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <benchmark/benchmark.h>

#include "support/bench_main.h"
#include <cstdio>

namespace {

using namespace orvane::tickets;

TicketCardSpec receiptSpec()
{
    TicketCardSpec s;
    s.data.id = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
    s.data.kind = TicketKind::receipt;
    s.data.title = QStringLiteral("修理厨房水龙头并检查所有管道接口");
    s.data.dateLabel = QStringLiteral("12/31");
    for (int i = 0; i < 8; ++i)
        s.data.lines.append({QStringLiteral("第 %1 项：更换阀芯和密封圈").arg(i + 1), QStringLiteral("林小满"), true});
    s.data.meta = {{QStringLiteral("发布"), QStringLiteral("林小满")},
                   {QStringLiteral("执行"), QStringLiteral("周一鸣、陈默")},
                   {QStringLiteral("完成于"), QStringLiteral("12月31日 10:05")},
                   {QStringLiteral("用时"), QStringLiteral("2 天 2 小时")}};
    for (int i = 0; i < 5; ++i) {
        TicketSigner signer;
        signer.userId = QStringLiteral("u-%1").arg(i);
        signer.name = QStringLiteral("签收人%1").arg(i);
        signer.isBot = i == 2;
        s.data.signers.append(signer);
    }
    s.skin = &TicketSkin::of(TicketEra::industrial, false);
    s.height = ticketLongHeight(s.data);
    return s;
}

QString outPath()
{
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("ticket.png"));
}

// The save as built: the GUI thread takes the capture and starts the worker.
void BM_SaveOnWorker(benchmark::State &state)
{
    const TicketCardSpec spec = receiptSpec();
    double gui = 0, total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        TicketCapture capture = ticketCardCapture(spec);
        QFuture<QString> written = QtConcurrent::run(
            [capture = std::move(capture)] { return TicketImageExport::writePicture(outPath(), capture); });
        const qint64 guiNs = timer.nsecsElapsed();
        written.waitForFinished(); // the event loop would run meanwhile
        total += double(timer.nsecsElapsed()) / 1e6;
        gui += double(guiNs) / 1e6;
        benchmark::DoNotOptimize(written.result());
    }
    state.counters["gui_ms"] = benchmark::Counter(gui, benchmark::Counter::kAvgIterations);
    state.counters["total_ms"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveOnWorker)->Unit(benchmark::kMillisecond)->Iterations(20);

// The naive form: painting, encoding and writing on the GUI thread.
void BM_SaveOnGuiThread(benchmark::State &state)
{
    const TicketCardSpec spec = receiptSpec();
    double gui = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QString written = TicketImageExport::writePicture(outPath(), ticketCardCapture(spec));
        gui += double(timer.nsecsElapsed()) / 1e6;
        benchmark::DoNotOptimize(written);
    }
    state.counters["gui_ms"] = benchmark::Counter(gui, benchmark::Counter::kAvgIterations);
    state.counters["total_ms"] = benchmark::Counter(gui, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SaveOnGuiThread)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Both forms write the same picture, 1152 px wide.
    const TicketCardSpec spec = receiptSpec();
    TicketImageExport::writePicture(outPath(), ticketCardCapture(spec)); // warm: fonts, outlines, the QR symbol
    const QImage picture(outPath());
    if (picture.width() != 1152) {
        std::fprintf(stderr, "the saved picture is %d px wide, not 1152\n", picture.width());
        return 1;
    }
    return orvane::bench::runBenchmarks(
        argc, argv, "ticket_export_bench",
        {.summary = [](const orvane::bench::FigureReporter &runs, orvane::bench::Figures &figures) {
            const double ours = runs.counter("BM_SaveOnWorker", "gui_ms");
            const double naive = runs.counter("BM_SaveOnGuiThread", "gui_ms");
            figures.lower("save_gui_thread_ms", ours, "ms", 16);
            figures.lower("save_total_ms", runs.counter("BM_SaveOnWorker", "total_ms"), "ms", 300);
            figures.lower("save_naive_gui_thread_ms", naive, "ms");
            figures.higher("save_gui_naive_over_worker", ours > 0 ? naive / ours : 0.0, "x");
        }});
}
