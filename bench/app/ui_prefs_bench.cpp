// The card-opacity slider dragged for two seconds: 60 changes a second
// through the controller, as the appearance page makes them. Measured: the
// time each change holds the calling (UI) thread and how often the preference
// file is replaced. Reference in the same run, alternating with it: the
// earlier path, which read, patched and synced the file on the calling thread
// for every change. Targets: under 0.1 ms per change, at most 5 file writes a
// second, and the last value exactly on disk.
#include "core/providers/provider_container.h"
#include "core/providers/ui_providers.h"
#include "core/storage/ui_prefs.h"
#include "core/storage/ui_prefs_reference.h"
#include "support/bench_main.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

namespace {

using namespace orvane;
using Steady = std::chrono::steady_clock;

constexpr int kChanges = 120; // 2 s at 60 a second
constexpr auto kStep = std::chrono::microseconds(1'000'000 / 60);

struct Outcome {
    double usPerChange = 0;
    double maxUs = 0;
    double medianUs = 0;
    double writesPerSecond = 0;
    bool exact = false;
};
std::map<int, std::vector<Outcome>> g_outcomes; // 0: background, 1: synchronous, 2: the floor

double valueAt(int i)
{
    return 0.5 + (i * 37 % 51) * 0.01;
}

bool lastValueOnDisk(double expected)
{
    QFile f(QString::fromLocal8Bit(qgetenv("HOME")) +
            QStringLiteral("/Library/Application Support/orvane_client/ui_prefs.json"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("cardOpacity")).toDouble() == expected;
}

void BM_OpacityBurst(benchmark::State &state)
{
    const int mode = int(state.range(0)); // 0 background, 1 synchronous, 2 nothing (the floor)
    const bool synchronous = mode == 1;
    for (auto _ : state) {
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        ProviderContainer container;
        registerUiProviders(container.registry());
        CardOpacityController &slider = *container.notifier(cardOpacityProvider);

        UiPrefs::flush();
        const quint64 writesBefore = UiPrefs::writeStats().fileWrites;
        double heldUs = 0;
        double maxUs = 0;
        std::vector<double> each;
        each.reserve(kChanges);
        const auto begin = Steady::now();
        for (int i = 0; i < kChanges; ++i) {
            std::this_thread::sleep_until(begin + i * kStep);
            const auto t0 = Steady::now();
            if (mode == 1)
                ui_prefs_reference::writeCardOpacitySynchronously(valueAt(i));
            else if (mode == 0)
                slider.set(valueAt(i));
            else
                benchmark::DoNotOptimize(valueAt(i));
            const double us = std::chrono::duration<double, std::micro>(Steady::now() - t0).count();
            heldUs += us;
            maxUs = std::max(maxUs, us);
            each.push_back(us);
        }
        const double seconds = std::chrono::duration<double>(Steady::now() - begin).count();
        UiPrefs::flush();
        const quint64 writes = synchronous ? kChanges : UiPrefs::writeStats().fileWrites - writesBefore;
        if (mode == 2) {
            g_outcomes[2].push_back(Outcome{heldUs / kChanges, maxUs, 0, 0, true});
            state.counters["us_per_change"] = heldUs / kChanges;
            continue;
        }
        Outcome o;
        o.usPerChange = heldUs / kChanges;
        o.maxUs = maxUs;
        std::nth_element(each.begin(), each.begin() + kChanges / 2, each.end());
        o.medianUs = each[kChanges / 2];
        o.writesPerSecond = double(writes) / seconds;
        o.exact = lastValueOnDisk(valueAt(kChanges - 1));
        g_outcomes[mode].push_back(o);
        state.counters["us_per_change"] = o.usPerChange;
        state.counters["median_us"] = o.medianUs;
        state.counters["max_us"] = o.maxUs;
        state.counters["writes_per_s"] = o.writesPerSecond;
        state.counters["final_exact"] = o.exact ? 1 : 0;
        if (!o.exact)
            state.SkipWithError("the last value is not on disk");
    }
}
// The same changes back to back, unpaced: what one change costs the caller
// when nothing sleeps between them.
void BM_OpacityChangeUnpaced(benchmark::State &state)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    ProviderContainer container;
    registerUiProviders(container.registry());
    CardOpacityController &slider = *container.notifier(cardOpacityProvider);
    int i = 0;
    for (auto _ : state)
        slider.set(valueAt(++i));
    UiPrefs::flush();
}
BENCHMARK(BM_OpacityChangeUnpaced)->Unit(benchmark::kMicrosecond);

// Alternating: background, reference, background, reference; then the
// floor: the same paced loop doing nothing, which is what waking from each
// 16.7 ms pause alone costs on this machine.
BENCHMARK(BM_OpacityBurst)
    ->ArgName("mode")
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// The figures of the alternating runs, averaged: background against the reference.
void printSummary(const orvane::bench::FigureReporter &, orvane::bench::Figures &figures)
{
    const auto mean = [](const std::vector<Outcome> &v, double Outcome::*field) {
        double sum = 0;
        for (const auto &o : v)
            sum += o.*field;
        return v.empty() ? 0 : sum / double(v.size());
    };
    const auto &bg = g_outcomes[0];
    const auto &ref = g_outcomes[1];
    if (!bg.empty() && !ref.empty()) {
        const double bgUs = mean(bg, &Outcome::usPerChange);
        const double refUs = mean(ref, &Outcome::usPerChange);
        std::printf("\nUI-thread time per change: %.1f us (reference %.1f us), %.0fx less\n", bgUs, refUs,
                    bgUs > 0 ? refUs / bgUs : 0.0);
        std::printf("Median per change: %.1f us (reference %.1f us)\n", mean(bg, &Outcome::medianUs),
                    mean(ref, &Outcome::medianUs));
        if (!g_outcomes[2].empty())
            std::printf("Floor (the paced loop doing nothing): %.1f us per step\n",
                        mean(g_outcomes[2], &Outcome::usPerChange));
        std::printf("File writes per second: %.1f (reference %.1f)\n", mean(bg, &Outcome::writesPerSecond),
                    mean(ref, &Outcome::writesPerSecond));
        bool exact = true;
        for (const auto &o : bg)
            exact = exact && o.exact;
        std::printf("Targets: under 100 us per change: %s; at most 5 writes a second: %s; last value on disk: %s\n",
                    bgUs < 100 ? "met" : "MISSED", mean(bg, &Outcome::writesPerSecond) <= 5 ? "met" : "MISSED",
                    exact ? "met" : "MISSED");
        figures.lower("UI-thread time per change", bgUs, "us", 100);
        figures.higher("UI-thread time per change vs reference", bgUs > 0 ? refUs / bgUs : 0.0, "x");
        figures.lower("file writes per second", mean(bg, &Outcome::writesPerSecond), "/s", 5);
        figures.higher("last value exactly on disk", exact ? 1 : 0, "", 1);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return orvane::bench::runBenchmarks(argc, argv, "ui_prefs_bench", {.summary = printSummary});
}
