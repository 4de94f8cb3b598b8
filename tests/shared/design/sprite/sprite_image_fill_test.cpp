// The mascot fills its ball straight into image targets; everything it
// draws must look as QPainter's own fills of the same shapes do, and any
// target or painter state the direct fill cannot honour goes through QPainter.
#include "sprite_test_support.h"

#include <QPainter>
#include <QRegion>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::testColors;

// Every shape of the frame filled or stroked by QPainter.
void paintThroughQPainter(QPainter &p, double width, const SpriteFrameInput &in)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QTransform base = p.transform();
    for (const auto &s : SpritePainter::compose(width, in, testColors())) {
        p.setTransform(s.transform * base);
        if (s.stroked())
            p.strokePath(s.path, s.pen);
        else
            p.fillPath(s.path, s.brush);
    }
    p.restore();
}

struct Target {
    double width;
    qreal dpr;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    QColor background = Qt::transparent;
    double turn = 0; // degrees the painter is turned by
};

// Paints one frame the way the mascot's canvas does: the box's origin moved
// into the canvas by the paint bounds.
QImage render(const Target &t, const SpriteFrameInput &in, bool reference,
              const std::function<void(QPainter &)> &setUp = {})
{
    const QRectF bounds = SpritePainter::paintBounds(t.width);
    QImage image((bounds.size() * t.dpr).toSize(), t.format);
    image.setDevicePixelRatio(t.dpr);
    image.fill(t.background);
    QPainter p(&image);
    if (setUp)
        setUp(p);
    p.rotate(t.turn);
    p.translate(-bounds.topLeft());
    if (reference)
        paintThroughQPainter(p, t.width, in);
    else
        SpritePainter::paint(p, t.width, in, testColors());
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

struct Diff {
    int maxDelta = 0;
    int over = 0; // pixels with a channel more than the goldens' 24 levels apart
};

Diff diff(const QImage &a, const QImage &b)
{
    Diff d;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int delta =
                std::max({std::abs(qRed(pa[x]) - qRed(pb[x])), std::abs(qGreen(pa[x]) - qGreen(pb[x])),
                          std::abs(qBlue(pa[x]) - qBlue(pb[x])), std::abs(qAlpha(pa[x]) - qAlpha(pb[x]))});
            d.maxDelta = std::max(d.maxDelta, delta);
            d.over += delta > 24;
        }
    }
    return d;
}

// The largest channel difference away from any edge: pixels whose 5 × 5
// neighbourhood is opaque in both images (measured on transparent
// backgrounds only; on opaque ones it is 0).
int interiorDelta(const QImage &a, const QImage &b)
{
    int worst = 0;
    const bool transparent = qAlpha(b.pixel(0, 0)) == 0;
    for (int y = 2; y < a.height() - 2; ++y) {
        for (int x = 2; x < a.width() - 2; ++x) {
            bool inside = transparent;
            for (int dy = -2; dy <= 2 && inside; ++dy)
                for (int dx = -2; dx <= 2 && inside; ++dx)
                    inside = qAlpha(a.pixel(x + dx, y + dy)) == 255 && qAlpha(b.pixel(x + dx, y + dy)) == 255;
            if (!inside)
                continue;
            const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                              std::abs(qBlue(pa) - qBlue(pb))});
        }
    }
    return worst;
}

std::vector<SpriteFrameInput> frames()
{
    std::vector<SpriteFrameInput> out;
    for (int m = 0; m < spriteMoodCount; ++m) {
        for (double action : {0.12, 0.47, 0.81, 1.0}) {
            SpriteFrameInput in;
            in.mood = SpriteMood(m);
            in.accessory = SpriteAccessory(m % spriteAccessoryCount);
            in.action = action;
            out.push_back(in);
        }
    }
    return out;
}

TEST(SpriteImageFillTest, LooksAsQPainterFillsDoAtEverySizeAndRatio)
{
    const QColor slate(0x20, 0x30, 0x40);
    const auto premultiplied = QImage::Format_ARGB32_Premultiplied;
    // Whole and fractional ratios (Windows at 125 % and 150 %), upright and
    // turned painters.
    const Target targets[] = {
        {64, 1},
        {64, 2},
        {40, 3},
        {120, 1.5},
        {40, 1.5},
        {47, 1.25},
        {64, 1.75},
        {48, 2, premultiplied, slate},
        {64, 1.5, premultiplied, slate, 7},
        {96, 1, premultiplied, Qt::transparent, 33},
        {40, 2, premultiplied, Qt::transparent, -12},
    };
    for (const Target &t : targets) {
        int directlyFilled = 0; // frames that came out other than QPainter's, so not through it
        for (const SpriteFrameInput &in : frames()) {
            const QImage direct = render(t, in, false);
            const QImage reference = render(t, in, true);
            const Diff d = diff(direct, reference);
            SCOPED_TRACE(::testing::Message() << "width " << t.width << " dpr " << t.dpr << " mood " << int(in.mood)
                                              << " action " << in.action);
            // QPainter fills the circle's outline cut into chords, a little
            // inside the true circle the direct fill covers: a few edge
            // pixels differ by part of their coverage, the rest as the
            // goldens allow.
            EXPECT_LE(d.maxDelta, 64);
            EXPECT_LE(d.over, direct.width() * direct.height() / 200);
            EXPECT_LE(interiorDelta(direct, reference), 3); // the gradients themselves agree
            directlyFilled += d.maxDelta > 0;
        }
        EXPECT_GT(directlyFilled, 0) << "width " << t.width << " dpr " << t.dpr << " turn " << t.turn;
    }
}

// Targets and painter states the direct fill does not handle are drawn by
// QPainter, pixel for pixel as before.
TEST(SpriteImageFillTest, FallsBackToQPainterWhereItCannotFillDirectly)
{
    SpriteFrameInput in;
    in.mood = SpriteMood::angry; // body, tint and highlight all on the ball
    in.accessory = SpriteAccessory::anger;
    in.action = 0.3;
    const Target premultiplied{64, 2};
    const std::pair<const char *, std::function<void(QPainter &)>> states[] = {
        {"clipped to an ellipse", [](QPainter &p) { p.setClipRegion(QRegion(10, 10, 40, 30, QRegion::Ellipse)); }},
        {"half opaque", [](QPainter &p) { p.setOpacity(0.5); }},
        {"other composition", [](QPainter &p) { p.setCompositionMode(QPainter::CompositionMode_Plus); }},
        {"sheared", [](QPainter &p) { p.shear(0.2, 0); }},
        {"stretched", [](QPainter &p) { p.scale(1.5, 1); }},
        {"mirrored",
         [](QPainter &p) {
             p.scale(-1, 1);
             p.translate(-64, 0);
         }},
        {"shrunk", [](QPainter &p) { p.scale(0.4, 0.4); }},
        {"clipped off the pixel grid", [](QPainter &p) { p.setClipRect(QRectF(10.25, 10, 40, 30)); }},
        {"clipped and turned",
         [](QPainter &p) {
             p.rotate(5);
             p.setClipRect(QRectF(10, 10, 40, 30));
         }},
    };
    for (const auto &[name, setUp] : states) {
        SCOPED_TRACE(name);
        EXPECT_EQ(render(premultiplied, in, false, setUp), render(premultiplied, in, true, setUp));
    }
    const Target straight{64, 2, QImage::Format_ARGB32};
    EXPECT_EQ(render(straight, in, false), render(straight, in, true));
}

// The scene graph clips a painted item's texture to its dirty rectangle:
// nothing lands outside it, and inside it looks as QPainter's fills do.
TEST(SpriteImageFillTest, KeepsToARectangularClip)
{
    SpriteFrameInput in;
    in.mood = SpriteMood::happy;
    in.action = 0.4;
    const Target target{64, 2, QImage::Format_ARGB32_Premultiplied, QColor(0x10, 0x20, 0x30)};
    const QRect clip(20, 40, 30, 25); // logical, across the ball's edge
    const auto setUp = [clip](QPainter &p) { p.setClipRect(clip); };
    const QImage direct = render(target, in, false, setUp);
    const QImage reference = render(target, in, true, setUp);
    const Diff d = diff(direct, reference);
    EXPECT_LE(d.maxDelta, 64);
    EXPECT_LE(d.over, direct.width() * direct.height() / 200);
    EXPECT_GT(d.maxDelta, 0); // filled directly, not through QPainter
    const QRect device(clip.topLeft() * 2, clip.size() * 2);
    for (int y = 0; y < direct.height(); ++y) {
        for (int x = 0; x < direct.width(); ++x) {
            if (!device.contains(x, y)) {
                ASSERT_EQ(direct.pixel(x, y), QColor(0x10, 0x20, 0x30).rgba()) << x << "," << y;
            }
        }
    }
}

// Two mascots drawn side by side into one image: each ball stays in its box
// and the second paints over the first where they meet, as fills do.
TEST(SpriteImageFillTest, DrawsAtThePaintersOriginOverWhatIsThere)
{
    auto paintTwo = [](bool reference) {
        QImage image(QSize(200, 90) * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        QPainter p(&image);
        SpriteFrameInput in;
        in.mood = SpriteMood::happy;
        for (double x : {0.0, 50.0}) {
            p.save();
            p.translate(x, 10);
            p.rotate(x / 10);
            if (reference)
                paintThroughQPainter(p, 64, in);
            else
                SpritePainter::paint(p, 64, in, testColors());
            p.restore();
        }
        return image;
    };
    const Diff d = diff(paintTwo(false), paintTwo(true));
    EXPECT_LE(d.maxDelta, 64);
    EXPECT_LE(d.over, 200 * 90 * 4 / 200);
}

} // namespace
} // namespace orvane
