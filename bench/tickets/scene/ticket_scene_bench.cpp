// What a frame of the receipt scene costs on the GUI thread: the scene as
// the client draws it (the machine and the holder in cached layers, the card
// in its own layers, every frame only moved by transforms) rendered in an
// offscreen window, frame by frame over a scripted moment (print, stamp, a
// pull and its spring-back, the tear and the fall), against the naive form
// that paints the machine and the card again for every frame. Each frame's
// time is the scene's property updates plus the render and read-back of the
// window; the naive form's is its painting alone.
#include "core/time/clock.h"
#include "features/tickets/presentation/machines/ticket_machine.h"
#include "features/tickets/presentation/paper/ticket_paper.h"
#include "features/tickets/presentation/scene/ticket_moment.h"
#include "support/bench_figures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace orvane;
using namespace orvane::tickets;

namespace {

// A clock moved by hand, so that every run sees the same frames.
class BenchClock final : public Clock {
public:
    struct Timer final : ClockTimer {
        BenchClock *clock;
        std::function<void()> fn;
        bool single = false, active = false;
        qint64 interval = 0, due = 0;
        explicit Timer(BenchClock *c) : clock(c) { clock->timers.push_back(this); }
        ~Timer() override { std::erase(clock->timers, this); }
        void setCallback(std::function<void()> f) override { fn = std::move(f); }
        void setSingleShot(bool s) override { single = s; }
        void start(qint64 ms) override
        {
            interval = std::max<qint64>(0, ms);
            due = clock->ms + interval;
            active = true;
        }
        void stop() override { active = false; }
        bool isActive() const override { return active; }
    };
    TimePoint now() const override { return TimePoint(std::chrono::milliseconds(1'790'000'000'000 + ms)); }
    qint64 monotonicMs() const override { return ms; }
    std::unique_ptr<ClockTimer> createTimer() override { return std::make_unique<Timer>(this); }
    void advance(qint64 by)
    {
        const qint64 target = ms + by;
        for (;;) {
            Timer *next = nullptr;
            for (Timer *t : timers)
                if (t->active && t->due <= target && (!next || t->due < next->due))
                    next = t;
            if (!next)
                break;
            ms = next->due;
            if (next->single)
                next->active = false;
            else
                next->due += std::max<qint64>(1, next->interval);
            auto fn = next->fn;
            if (fn)
                fn();
        }
        ms = target;
        QCoreApplication::processEvents();
    }
    qint64 ms = 0;
    std::vector<Timer *> timers;
};

TicketData receipt()
{
    TicketData t;
    t.id = QStringLiteral("0f0e0d0c-0b0a-4908-8706-050403020100");
    t.kind = TicketKind::receipt;
    t.title = QStringLiteral("修理厨房水龙头并检查所有管道接口");
    t.dateLabel = QStringLiteral("12/31");
    for (int i = 0; i < 3; ++i)
        t.lines.append({QStringLiteral("第 %1 项：更换阀芯和密封圈").arg(i + 1), QStringLiteral("林小满"), true});
    t.meta = {{QStringLiteral("发布"), QStringLiteral("林小满")},
              {QStringLiteral("执行"), QStringLiteral("周一鸣、陈默")},
              {QStringLiteral("完成于"), QStringLiteral("12月31日 10:05")},
              {QStringLiteral("用时"), QStringLiteral("2 天 2 小时")}};
    TicketSigner s;
    s.userId = QStringLiteral("u1");
    s.name = QStringLiteral("林小满");
    t.signers = {s};
    return t;
}

// The script: one frame every 16 ms, with the pull, the let-go and the tap at fixed frames.
struct Script {
    std::function<void(int frame, TicketSceneController &scene)> input = [](int frame, TicketSceneController &scene) {
        if (frame == 140)
            scene.dragStarted();
        if (frame > 140 && frame <= 150)
            scene.dragMoved((frame - 140) * 4.0);
        if (frame == 151)
            scene.dragEnded();
        if (frame == 190)
            scene.tapped();
    };
    int frames = 260;
};

struct Run {
    std::vector<double> frameMs;
    std::vector<int> stages;
    double worst() const { return frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end()); }
    double mean() const
    {
        double sum = 0;
        for (double v : frameMs)
            sum += v;
        return frameMs.empty() ? 0 : sum / double(frameMs.size());
    }
    double p99() const
    {
        std::vector<double> v = frameMs;
        std::sort(v.begin(), v.end());
        return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    }
};

const char *kScene = R"(
import QtQuick
import Orvane.Tickets
TicketScene {
    width: 390
    height: 800
}
)";

Run layered(QQmlEngine &engine)
{
    BenchClock clock;
    Clock::setInstance(&clock);
    TicketStyleSettings style;
    style.enabled = true;
    style.era = TicketEra::industrial;
    TicketSceneController scene(receipt(), TicketMomentKind::receipt, style, std::nullopt,
                                TicketMoment::timingOf(style.era), nullptr);
    QQuickWindow window;
    window.resize(390, 800);
    QQmlComponent component(&engine);
    component.setData(kScene, QUrl(QStringLiteral("bench-scene.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue<QObject *>(&scene)}}));
    if (!item) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    item->setParentItem(window.contentItem());
    window.show();
    (void)window.grabWindow(); // warm: fonts, the QR symbol, the layers
    Run run;
    Script script;
    scene.start();
    QElapsedTimer timer;
    for (int frame = 0; frame < script.frames; ++frame) {
        timer.start();
        script.input(frame, scene);
        clock.advance(16);
        const QImage shown = window.grabWindow();
        run.frameMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        run.stages.push_back(int(scene.stage()));
        if (shown.isNull())
            std::exit(1);
    }
    delete item;
    Clock::setInstance(nullptr);
    return run;
}

Run naive()
{
    BenchClock clock;
    Clock::setInstance(&clock);
    TicketStyleSettings style;
    style.enabled = true;
    style.era = TicketEra::industrial;
    TicketSceneController scene(receipt(), TicketMomentKind::receipt, style, std::nullopt,
                                TicketMoment::timingOf(style.era), nullptr);
    const TicketSkin &skin = TicketSkin::of(style.era, false);
    QImage canvas(390, 800, QImage::Format_ARGB32_Premultiplied);
    Run run;
    Script script;
    scene.start();
    QElapsedTimer timer;
    for (int frame = 0; frame < script.frames; ++frame) {
        timer.start();
        script.input(frame, scene);
        clock.advance(16);
        canvas.fill(QColor::fromRgba(skin.background));
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing);
        p.save();
        p.translate(24, 78);
        paintTicketMachine(p, skin, scene.machineBusy(), scene.machineSending(),
                           machineRestPose(skin, scene.machineBusy()));
        p.restore();
        p.setClipRect(QRectF(45 - 240, 282, 300 + 480, 410 + 1600));
        p.translate(45 + scene.ticketX(), 282 + scene.ticketY());
        p.translate(300, 0);
        p.rotate(scene.ticketAngle());
        p.translate(-300, 0);
        p.translate(150, 0);
        p.scale(scene.ticketScale(), scene.ticketScale());
        p.translate(-150, 0);
        p.setOpacity(scene.ticketOpacity());
        TicketCardSpec card;
        card.data = scene.data();
        card.skin = &skin;
        card.progress = scene.cardProgress();
        card.tilt = scene.cardTilt();
        paintTicketCard(p, card);
        p.end();
        run.frameMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Clock::setInstance(nullptr);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Best of three of each, interleaved.
    Run best, bestNaive;
    for (int round = 0; round < 3; ++round) {
        const Run l = layered(engine);
        const Run n = naive();
        if (round == 0 || l.mean() < best.mean())
            best = l;
        if (round == 0 || n.mean() < bestNaive.mean())
            bestNaive = n;
    }
    std::printf("receipt scene, %zu frames: layered mean %.3f ms, p99 %.3f ms, worst %.3f ms (target: none > 1 ms)\n",
                best.frameMs.size(), best.mean(), best.p99(), best.worst());
    std::printf("naive (machine and card painted every frame): mean %.3f ms, worst %.3f ms; naive over layered %.2fx\n",
                bestNaive.mean(), bestNaive.worst(), best.mean() > 0 ? bestNaive.mean() / best.mean() : 0.0);
    // Where the frames over 1 ms fall (frame: stage), for a look at what repainted.
    std::printf("frames over 1 ms:");
    for (size_t i = 0; i < best.frameMs.size(); ++i)
        if (best.frameMs[i] > 1)
            std::printf(" %zu:%d(%.2f)", i, best.stages[i], best.frameMs[i]);
    std::printf("\n");
    orvane::bench::Figures figures("ticket_scene_bench");
    figures.lower("scene_frame_mean_ms", best.mean(), "ms");
    figures.lower("scene_frame_p99_ms", best.p99(), "ms");
    figures.lower("scene_frame_worst_ms", best.worst(), "ms", 1);
    figures.lower("naive_frame_mean_ms", bestNaive.mean(), "ms");
    figures.higher("naive_over_layered", best.mean() > 0 ? bestNaive.mean() / best.mean() : 0.0, "x");
    figures.print();
    return 0;
}
