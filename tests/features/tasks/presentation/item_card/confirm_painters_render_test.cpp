// The confirm painters keep every frame between frames cheap: these tests
// hold what they draw to the earlier painters, which filled every layer over
// the whole card on every frame, across a drag, the seal and the burst, in
// both directions and tones, at pixel ratios 1 and 2, over a clear and an
// opaque card, and through a rounded clip and a painter that is not at the
// card's origin. The card's own items, which cut their rounded corners after
// painting, are held to the earlier painters under the rounded clip.
#include "features/tasks/presentation/item_card/confirm_painter_items.h"
#include "reference_confirm_painters.h"
#include "shared/design/painters/task_confirm_painters.h"
#include "shared/design/render/render_harness.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace orvane;
using namespace orvane::test;

namespace {

// The premultiplied pixels, read as plain ones: what a picture adds to what
// is under it. A faint edge pixel whose alpha moves by one level changes its
// plain colour by up to 255 and what is seen by at most one level.
QImage asComposited(const QImage &image)
{
    QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    premultiplied.reinterpretAsFormat(QImage::Format_ARGB32);
    return premultiplied;
}

// Same picture: no channel of what it adds further apart than `tolerance`,
// but for the few pixels where an antialiased seam falls aside.
::testing::AssertionResult samePicture(const QImage &now, const QImage &before, const QString &name, int tolerance = 3,
                                       double maxFraction = 0.002)
{
    const render::ImageDiff diff = render::compare(asComposited(now), asComposited(before), tolerance);
    if (diff.sameSize && diff.fraction <= maxFraction)
        return ::testing::AssertionSuccess();
    render::save(now, name + QStringLiteral("-now"));
    render::save(before, name + QStringLiteral("-before"));
    if (!diff.visual.isNull())
        render::save(diff.visual, name + QStringLiteral("-diff"));
    return ::testing::AssertionFailure() << name.toStdString() << ": " << diff.differing << " pixels (" << diff.fraction
                                         << ") differ, the largest by " << diff.maxDelta;
}

// The ring and the burst compose their circles exactly, where the engine
// drew them as flattened polygons: their antialiased edges move by a fraction
// of a pixel. Seen through a blur of one device pixel that is a small change,
// where a circle a pixel larger, thicker or in another colour is a large one.
QImage blurred(const QImage &image)
{
    constexpr int reach = 3;
    constexpr int taps = 2 * reach + 1;
    double weights[taps];
    double total = 0;
    for (int i = -reach; i <= reach; ++i)
        total += weights[i + reach] = std::exp(-0.5 * i * i);
    for (double &weight : weights)
        weight /= total;
    const QImage in = asComposited(image);
    const int w = in.width(), h = in.height();
    // Four channels per pixel, row after row; plain pointers keep the
    // unoptimised test build quick over a full card at pixel ratio 2.
    std::vector<double> channels(std::size_t(w) * std::size_t(h) * 4), across(channels.size());
    double *const plain = channels.data();
    double *const row = across.data();
    for (int y = 0; y < h; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(in.constScanLine(y));
        double *out = plain + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            out[0] = qRed(line[x]);
            out[1] = qGreen(line[x]);
            out[2] = qBlue(line[x]);
            out[3] = qAlpha(line[x]);
        }
    }
    // Along each row, the edge pixel standing in for what lies beyond it.
    for (int y = 0; y < h; ++y) {
        const double *in4 = plain + std::size_t(y) * std::size_t(w) * 4;
        double *out = row + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x, out += 4) {
            double sum[4] = {0, 0, 0, 0};
            for (int i = -reach; i <= reach; ++i) {
                const double *c = in4 + std::size_t(std::clamp(x + i, 0, w - 1)) * 4;
                const double k = weights[i + reach];
                sum[0] += c[0] * k;
                sum[1] += c[1] * k;
                sum[2] += c[2] * k;
                sum[3] += c[3] * k;
            }
            out[0] = sum[0];
            out[1] = sum[1];
            out[2] = sum[2];
            out[3] = sum[3];
        }
    }
    // Then down each column.
    QImage out(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        const double *lines[taps];
        for (int i = -reach; i <= reach; ++i)
            lines[i + reach] = row + std::size_t(std::clamp(y + i, 0, h - 1)) * std::size_t(w) * 4;
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int i = 0; i < taps; ++i) {
                const double *c = lines[i] + std::size_t(x) * 4;
                sum[0] += c[0] * weights[i];
                sum[1] += c[1] * weights[i];
                sum[2] += c[2] * weights[i];
                sum[3] += c[3] * weights[i];
            }
            line[x] = qRgba(int(std::lround(sum[0])), int(std::lround(sum[1])), int(std::lround(sum[2])),
                            int(std::lround(sum[3])));
        }
    }
    return out;
}

::testing::AssertionResult samePictureUpToRoundEdges(const QImage &now, const QImage &before, const QString &name,
                                                     int tolerance = 20, double maxFraction = 0.002)
{
    const render::ImageDiff diff = render::compare(blurred(now), blurred(before), tolerance);
    if (qEnvironmentVariableIsSet("SHOWDIFF"))
        fprintf(stderr, "%s max %d differing %d\n", qPrintable(name), diff.maxDelta, diff.differing);
    if (diff.sameSize && diff.fraction <= maxFraction)
        return ::testing::AssertionSuccess();
    render::save(now, name + QStringLiteral("-now"));
    render::save(before, name + QStringLiteral("-before"));
    return ::testing::AssertionFailure() << name.toStdString() << ": " << diff.differing << " pixels (" << diff.fraction
                                         << ") differ after a blur, the largest by " << diff.maxDelta;
}

struct Canvas {
    QSizeF size;
    qreal dpr;
    QColor background;
    double clipRadius = 0;
    QPointF offset; // where the card sits on a larger canvas
};

QImage paintOn(const Canvas &c, const std::function<void(QPainter &)> &paint)
{
    const QSizeF whole(c.size.width() + c.offset.x(), c.size.height() + c.offset.y());
    return render::paintImage(
        whole, c.dpr,
        [&](QPainter &p) {
            p.translate(c.offset);
            if (c.clipRadius > 0) {
                QPainterPath clip;
                clip.addRoundedRect(QRectF(QPointF(0, 0), c.size), c.clipRadius, c.clipRadius);
                p.setClipPath(clip);
            }
            paint(p);
        },
        c.background);
}

std::vector<Canvas> canvases()
{
    return {
        {QSizeF(600, 140), 2, Qt::transparent, 0, {}},
        {QSizeF(600, 140), 1, Qt::transparent, 0, {}},
        {QSizeF(600, 140), 2, QColor(250, 248, 244), 0, {}},
        {QSizeF(420, 96), 2, Qt::transparent, 18, {}},
        {QSizeF(333.5, 121.25), 1.5, Qt::transparent, 0, QPointF(7.25, 3.5)},
    };
}

QString canvasName(const Canvas &c)
{
    return QStringLiteral("%1x%2@%3%4%5")
        .arg(c.size.width())
        .arg(c.size.height())
        .arg(c.dpr)
        .arg(c.background.alpha() ? QStringLiteral("-opaque") : QString())
        .arg(c.clipRadius > 0 ? QStringLiteral("-clipped") : QString());
}

TEST(ConfirmPaintersRenderTest, TheWaveFillDrawsWhatItDrewBeforeAcrossADragAndTheSeal)
{
    struct Frame {
        double progress;
        double phase;
        double seal;
        TaskWaveDirection direction;
        TaskWaveTone tone;
        bool reduceMotion;
        bool dark;
    };
    using D = TaskWaveDirection;
    using T = TaskWaveTone;
    const Frame frames[] = {
        {0.02, 0.3, 0, D::rightToLeft, T::approve, false, false},
        {0.31, 1.7, 0, D::rightToLeft, T::approve, false, false},
        {0.5, 4.1, 0, D::rightToLeft, T::approve, false, true},
        {0.66, 5.9, 0, D::leftToRight, T::approve, false, false},
        {0.5, 2.2, 0, D::leftToRight, T::reject, false, true},
        {0.83, 0.9, 0, D::rightToLeft, T::reject, false, false},
        {0.45, 3.3, 0, D::rightToLeft, T::approve, true, false},
        {0.995, 1.1, 0, D::rightToLeft, T::approve, false, false},
        {1, 0, 0.35, D::rightToLeft, T::approve, false, false},
        {1, 0, 0.8, D::rightToLeft, T::approve, false, true},
        {1, 2.5, 1, D::leftToRight, T::approve, false, false},
    };
    for (const Canvas &canvas : canvases()) {
        for (std::size_t i = 0; i < std::size(frames); ++i) {
            const Frame &f = frames[i];
            TaskWaveFillInput in;
            in.progress = f.progress;
            in.wavePhase = f.phase;
            in.sealProgress = f.seal;
            in.direction = f.direction;
            in.tone = f.tone;
            in.reduceMotion = f.reduceMotion;
            in.palette = f.dark ? AppV2Palette::dark() : AppV2Palette::light();
            TaskWaveFillParts nowParts, beforeParts;
            const QImage now = paintOn(canvas, [&](QPainter &p) { nowParts = paintTaskWaveFill(p, canvas.size, in); });
            const QImage before =
                paintOn(canvas, [&](QPainter &p) { beforeParts = reference::paintTaskWaveFill(p, canvas.size, in); });
            const QString name = QStringLiteral("wave-%1-%2").arg(canvasName(canvas)).arg(i);
            EXPECT_TRUE(samePicture(now, before, name));
            EXPECT_EQ(nowParts.bubbles, beforeParts.bubbles) << name.toStdString();
            EXPECT_EQ(nowParts.backgroundLayers, beforeParts.backgroundLayers) << name.toStdString();
            EXPECT_EQ(nowParts.edge, beforeParts.edge) << name.toStdString();
            EXPECT_EQ(nowParts.seal, beforeParts.seal) << name.toStdString();
        }
    }
}

TEST(ConfirmPaintersRenderTest, TheRingAndTheBurstDrawWhatTheyDrewBefore)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const Canvas box{QSizeF(48, 48), dpr, Qt::transparent, 0, {}};
        struct Ring {
            double progress;
            double clock;
            bool active, busy, reverse, dark;
            double intensity;
        };
        const Ring rings[] = {
            {0, 0, false, false, false, false, 0},   {0.4, 0.13, true, false, false, false, 1},
            {0.9, 0.71, true, false, true, true, 1}, {0.2, 0.5, false, true, false, false, 0.6},
            {1, 0.99, true, false, false, false, 1},
        };
        for (std::size_t i = 0; i < std::size(rings); ++i) {
            const Ring &r = rings[i];
            TaskRadiantRingInput in;
            in.progress = r.progress;
            in.clock = r.clock;
            in.active = r.active;
            in.busy = r.busy;
            in.reverse = r.reverse;
            in.isDark = r.dark;
            in.intensity = r.intensity;
            in.color = r.dark ? AppV2Palette::dark().accent : AppV2Palette::light().accent;
            const QImage now = paintOn(box, [&](QPainter &p) { paintTaskRadiantRing(p, box.size, in); });
            const QImage before = paintOn(box, [&](QPainter &p) { reference::paintTaskRadiantRing(p, box.size, in); });
            EXPECT_TRUE(samePictureUpToRoundEdges(now, before, QStringLiteral("ring-%1-%2").arg(dpr).arg(i)));
        }
    }
    for (const Canvas &canvas : canvases()) {
        for (const double a : {0.004, 0.05, 0.2, 0.42, 0.69, 0.72, 0.76, 0.9, 0.995}) {
            TaskSealBurstInput in;
            in.progress = a;
            in.originX = canvas.size.width() - 38;
            in.palette = a > 0.5 ? AppV2Palette::dark() : AppV2Palette::light();
            const QImage now = paintOn(canvas, [&](QPainter &p) { paintTaskSealBurst(p, canvas.size, in); });
            const QImage before =
                paintOn(canvas, [&](QPainter &p) { reference::paintTaskSealBurst(p, canvas.size, in); });
            EXPECT_TRUE(
                samePictureUpToRoundEdges(now, before, QStringLiteral("burst-%1-%2").arg(canvasName(canvas)).arg(a)));
        }
    }
}

TEST(ConfirmPaintersRenderTest, TheCardsRoundedItemsDrawWhatTheEarlierPaintersDrewUnderTheRoundedClip)
{
    struct Card {
        QSizeF size;
        qreal dpr;
        double radius;
    };
    // The card as it is, a small one, and one whose edges fall inside device pixels.
    const Card cards[] = {{QSizeF(600, 140), 2, 22}, {QSizeF(420, 96), 1, 18}, {QSizeF(333.5, 121.25), 1.5, 22}};
    struct Frame {
        double progress, phase, seal, burst;
        bool leftToRight, dark;
    };
    // A drag just begun (the wave reaches into the right corners), mid-drag,
    // nearly across, the seal with its burst, and a full card.
    const Frame frames[] = {
        {0.01, 0.4, 0, 0, false, false}, {0.5, 2.1, 0, 0, false, true},   {0.97, 5.2, 0, 0, true, false},
        {1, 0, 0.4, 0.3, false, false},  {1, 1.3, 0.9, 0.05, true, true}, {1, 0, 1, 0, false, false},
    };
    for (const Card &card : cards) {
        const Canvas clipped{card.size, card.dpr, Qt::transparent, card.radius, {}};
        for (std::size_t i = 0; i < std::size(frames); ++i) {
            const Frame &f = frames[i];
            const AppV2Palette palette = f.dark ? AppV2Palette::dark() : AppV2Palette::light();
            TaskWaveFillItem wave;
            wave.setSize(card.size);
            wave.setClipRadius(card.radius);
            wave.setProgress(f.progress);
            wave.setWavePhase(f.phase);
            wave.setSealProgress(f.seal);
            wave.setLeftToRight(f.leftToRight);
            wave.setPalette(palette);
            const QString name = QStringLiteral("rounded-wave-%1x%2@%3-%4")
                                     .arg(card.size.width())
                                     .arg(card.size.height())
                                     .arg(card.dpr)
                                     .arg(i);
            EXPECT_TRUE(samePicture(
                render::paintItem(wave, card.dpr),
                paintOn(clipped, [&](QPainter &p) { reference::paintTaskWaveFill(p, card.size, wave.input()); }),
                name));
            if (!(f.burst > 0))
                continue;
            TaskSealBurstItem burst;
            burst.setSize(card.size);
            burst.setClipRadius(card.radius);
            burst.setProgress(f.burst);
            burst.setOriginX(card.size.width() - 38);
            burst.setPalette(palette);
            EXPECT_TRUE(samePictureUpToRoundEdges(
                render::paintItem(burst, card.dpr),
                paintOn(clipped, [&](QPainter &p) { reference::paintTaskSealBurst(p, card.size, burst.input()); }),
                QStringLiteral("rounded-burst-%1x%2@%3-%4")
                    .arg(card.size.width())
                    .arg(card.size.height())
                    .arg(card.dpr)
                    .arg(i)));
        }
    }
}

// The corners are cut the way the rounded clip cuts them: nothing is left
// outside the rounded box, and inside it nothing is touched. A card whose
// edges fall inside pixels is left to the clip.
TEST(ConfirmPaintersRenderTest, CuttingTheCornersMatchesTheRoundedClipOnAFullCard)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QSizeF size(420, 96);
        const Canvas plain{size, dpr, Qt::transparent, 0, {}};
        const Canvas clipped{size, dpr, Qt::transparent, 22, {}};
        const auto fill = [&](QPainter &p) { p.fillRect(QRectF(QPointF(0, 0), size), QColor(40, 120, 200)); };
        const QImage cut = paintOn(plain, [&](QPainter &p) {
            fill(p);
            ASSERT_TRUE(canRoundTaskCardCorners(p, size));
            roundTaskCardCorners(p, size, 22);
        });
        EXPECT_TRUE(samePicture(cut, paintOn(clipped, fill), QStringLiteral("corners-%1").arg(dpr)));
        // Cut again from the kept mask: the same picture.
        const QImage again = paintOn(plain, [&](QPainter &p) {
            fill(p);
            roundTaskCardCorners(p, size, 22);
        });
        EXPECT_EQ(again, cut);
    }
    paintOn({QSizeF(333.5, 121.25), 1.5, Qt::transparent, 0, {}},
            [](QPainter &p) { EXPECT_FALSE(canRoundTaskCardCorners(p, QSizeF(333.5, 121.25))); });
}

} // namespace
