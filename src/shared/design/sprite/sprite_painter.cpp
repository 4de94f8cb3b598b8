#include "shared/design/sprite/sprite_painter.h"

#include "shared/design/recent_cache.h"

#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QRadialGradient>
#include <QRegion>
#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <numbers>
#include <optional>
#include <span>

namespace orvane {

using std::numbers::pi;

namespace {

QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0) * c.alphaF()));
    return c;
}

QPen strokePen(const QColor &color, double width, Qt::PenCapStyle cap = Qt::RoundCap,
               Qt::PenJoinStyle join = Qt::MiterJoin)
{
    QPen pen(color, width, Qt::SolidLine, cap, join);
    return pen;
}

void fill(std::vector<SpriteShape> &out, SpritePart part, QPainterPath path, const QTransform &t, QBrush brush,
          int index = 0)
{
    SpriteShape s{part, std::move(path), t, std::move(brush)};
    s.index = index;
    out.push_back(std::move(s));
}

void stroke(std::vector<SpriteShape> &out, SpritePart part, QPainterPath path, const QTransform &t, QPen pen,
            int index = 0)
{
    SpriteShape s{part, std::move(path), t, Qt::NoBrush, std::move(pen)};
    s.index = index;
    out.push_back(std::move(s));
}

QPainterPath circle(QPointF c, double radius)
{
    QPainterPath p;
    p.addEllipse(c, radius, radius);
    return p;
}

QPainterPath quad(QPointF from, QPointF control, QPointF to)
{
    QPainterPath p(from);
    p.quadTo(control, to);
    return p;
}

QPainterPath line(QPointF from, QPointF to)
{
    QPainterPath p(from);
    p.lineTo(to);
    return p;
}

QPainterPath roundedRect(const QRectF &rect, double radius)
{
    QPainterPath p;
    p.addRoundedRect(rect, radius, radius);
    return p;
}

// A rectangle with one radius for both top corners and another for both bottom ones.
QPainterPath lensPath(double l, double t, double r, double b, double top, double bottom)
{
    QPainterPath p;
    p.moveTo(l + top, t);
    p.lineTo(r - top, t);
    p.arcTo(QRectF(r - 2 * top, t, 2 * top, 2 * top), 90, -90);
    p.lineTo(r, b - bottom);
    p.arcTo(QRectF(r - 2 * bottom, b - 2 * bottom, 2 * bottom, 2 * bottom), 0, -90);
    p.lineTo(l + bottom, b);
    p.arcTo(QRectF(l, b - 2 * bottom, 2 * bottom, 2 * bottom), 270, -90);
    p.lineTo(l, t + top);
    p.arcTo(QRectF(l, t, 2 * top, 2 * top), 180, -90);
    p.closeSubpath();
    return p;
}

void composeFace(std::vector<SpriteShape> &out, const QTransform &frame, double r, const SpriteFrameInput &in,
                 const SpritePose &pose, const SpriteFace &face, const SpriteColors &colors)
{
    const double o = SpritePainter::eyeOpenness(face, pose, in.blink);
    const QPointF g = face.gaze + pose.gaze;
    const double ye = -0.08 * r + g.y() * 0.12 * r;
    const double f = 0.3 * r * face.eyeSize;
    const double e = 0.2 * r * face.eyeSize;
    const QPen curvePen = strokePen(colors.face, 0.075 * r);

    for (int s : {-1, 1}) {
        const QPointF eye(s * 0.36 * r + g.x() * 0.14 * r, ye);
        const QTransform at = QTransform::fromTranslate(eye.x(), eye.y()) * frame;
        if (in.accessory == SpriteAccessory::starEyes) {
            QTransform spin;
            spin.rotateRadians((1 - pose.reveal) * 3 * pi * s);
            const double half = e * (1 + 0.3 * std::sin(pi * std::clamp(pose.reveal, 0.0, 1.0)));
            fill(out, SpritePart::eyeStar, SpritePainter::star({0, 0}, half), spin * at, colors.star, s);
        } else if (in.mood == SpriteMood::smirk && s == 1) {
            stroke(out, SpritePart::eyeWink, quad({-0.8 * e, -0.05 * f}, {0, 0.25 * f}, {0.8 * e, -0.05 * f}), at,
                   curvePen, s);
        } else if (in.mood == SpriteMood::speechless) {
            fill(out, SpritePart::eyeBar,
                 roundedRect(QRectF(QPointF(-0.65 * e, 0.12 * f - 0.16 * f), QPointF(0.65 * e, 0.12 * f + 0.16 * f)),
                             0.16 * f),
                 at, colors.face, s);
        } else if (face.eyeCurve > 0.6) {
            stroke(out, SpritePart::eyeArc,
                   quad({-0.8 * e, 0.15 * f}, {0, -0.55 * f * face.eyeCurve}, {0.8 * e, 0.15 * f}), at, curvePen, s);
        } else if (o < 0.18) {
            stroke(out, SpritePart::eyeClosed, quad({-0.75 * e, 0}, {0, 0.18 * f}, {0.75 * e, 0}), at, curvePen, s);
        } else {
            QTransform tilt;
            if (face.eyeCurve < 0)
                tilt.rotateRadians(s * face.eyeCurve * -0.25);
            const double h = f * o;
            fill(out, SpritePart::eyeOpen, roundedRect(QRectF(-e / 2, -h / 2, e, h), e / 2), tilt * at, colors.face, s);
        }
        if (std::abs(face.brow) > 0.05) {
            const double top = ye - 0.85 * f;
            stroke(out, SpritePart::brow,
                   line({eye.x() - s * 0.85 * e, top + face.brow * 0.08 * r},
                        {eye.x() + s * 0.85 * e, top - face.brow * 0.08 * r}),
                   frame, strokePen(colors.face, 0.07 * r), s);
        }
    }

    if (in.accessory == SpriteAccessory::sunglasses) {
        const double d = -0.9 * r * (1 - sprite::easeOut(pose.reveal));
        const double yt = ye + 0.05 * f + d - 0.14 * r;
        const double yb = ye + 0.05 * f + d + 0.14 * r;
        for (int s : {-1, 1}) {
            const double x = s * 0.36 * r;
            fill(out, SpritePart::lens, lensPath(x - 0.21 * r, yt, x + 0.21 * r, yb, 0.04 * r, 0.14 * r), frame,
                 colors.ink, s);
            stroke(out, SpritePart::glint, line({x - 0.13 * r, yt + 0.07 * r}, {x - 0.04 * r, yt + 0.07 * r}), frame,
                   strokePen(withOpacity(Qt::white, 0.7), 0.035 * r), s);
        }
        stroke(out, SpritePart::bridge, line({-0.15 * r, ye + d}, {0.15 * r, ye + d}), frame,
               strokePen(colors.ink, 0.05 * r, Qt::FlatCap));
    }

    if (in.accessory == SpriteAccessory::tears) {
        const QColor tear = withOpacity(colors.tear, 0.95);
        const double q = sprite::easeOut(pose.reveal);
        const double k = std::fmod(3 * pose.reveal, 1.0);
        const double y1 = ye + 0.3 * f;
        const double y2 = y1 + r * (0.18 + 0.32 * q);
        const double yd = y2 + 0.25 * r * k;
        for (int s : {-1, 1}) {
            const double x = s * 0.36 * r;
            fill(out, SpritePart::tearStream,
                 roundedRect(QRectF(QPointF(x - 0.06 * r, y1), QPointF(x + 0.06 * r, y2)), 0.06 * r), frame, tear, s);
            if (pose.reveal < 1)
                fill(out, SpritePart::tearDrop, circle({x, yd}, 0.05 * r * (1 - k)), frame, tear, s);
        }
    }

    const double h = face.blush + pose.blush;
    if (h > 0.02) {
        const double width = h > 1 ? 0.312 * r : 0.26 * r;
        const QColor cheek = withOpacity(colors.blush, std::min(0.32 * h, 0.55));
        for (int s : {-1, 1}) {
            QPainterPath p;
            p.addEllipse(QPointF(s * 0.58 * r, 0.2 * r), width / 2, 0.07 * r);
            fill(out, SpritePart::cheek, p, frame, cheek, s);
        }
    }

    double m = face.mouthOpen;
    if (in.mood == SpriteMood::laugh)
        m *= 0.75 + 0.25 * std::abs(std::sin(12 * pi * in.action));
    const QPen mouthPen = strokePen(colors.face, 0.06 * r);
    if (m > 0.08) {
        const double j = r * (0.14 + 0.06 * m);
        const double ym = 0.2 * r * (1 + 1.4 * m);
        QPainterPath p({-j, 0.2 * r});
        p.quadTo({0, 0.17 * r}, {j, 0.2 * r});
        p.quadTo({0.9 * j, ym}, {0, ym});
        p.quadTo({-0.9 * j, ym}, {-j, 0.2 * r});
        p.closeSubpath();
        fill(out, SpritePart::mouthOpen, p, frame, colors.ink);
        stroke(out, SpritePart::mouthOpen, p, frame, strokePen(colors.face, 0.045 * r), 1);
    } else if (in.mood == SpriteMood::smirk) {
        stroke(out, SpritePart::mouthSmirk, quad({-0.1 * r, 0.28 * r}, {0.06 * r, 0.34 * r}, {0.17 * r, 0.18 * r}),
               frame, mouthPen);
    } else if (in.mood == SpriteMood::speechless) {
        stroke(out, SpritePart::mouthFlat, line({-0.11 * r, 0.28 * r}, {0.11 * r, 0.28 * r}), frame, mouthPen);
    } else if (std::abs(face.smile) > 0.08) {
        stroke(out, SpritePart::mouthCurve,
               quad({-0.12 * r, 0.24 * r}, {0, 0.24 * r + 0.14 * r * face.smile}, {0.12 * r, 0.24 * r}), frame,
               mouthPen);
    }

    if (in.mood == SpriteMood::sleepy) {
        for (int i = 0; i < 2; ++i) {
            const double k = std::fmod(1.5 * pose.reveal + 0.5 * i, 1.0);
            const double xz = r * (0.6 + 0.35 * k);
            const double yz = -r * (0.95 + 0.6 * k);
            const double l = r * (0.2 + 0.1 * k);
            QPainterPath p({xz, yz});
            p.lineTo(xz + l, yz);
            p.lineTo(xz, yz + l);
            p.lineTo(xz + l, yz + l);
            stroke(out, SpritePart::sleepZ, p, frame,
                   strokePen(withOpacity(colors.body[2], 1 - 0.7 * k), 0.06 * r, Qt::RoundCap, Qt::RoundJoin), i);
        }
    }
}

// The ball's fills (body gradient, anger tint, highlight) cover most of the
// mascot's pixels. Through QPainter each large gradient fill is cut into
// batches of spans that Qt's raster engine hands to its thread pool and waits
// for, which costs more than the fill itself at a small size. When the target
// is a plain premultiplied image, the ball is filled here instead: a disc
// under an affine map, with a box-filtered edge and the gradient looked up
// per pixel the way the raster engine does it.
constexpr int kStopTableSize = 1024;
using StopTable = std::array<QRgb, kStopTableSize>;

void fillStopTable(StopTable &table, const QGradientStops &stops)
{
    const auto premul = [](const QColor &c) { return qPremultiply(c.rgba()); };
    std::size_t i = 0;
    for (int k = 0; k < kStopTableSize; ++k) {
        const double t = double(k) / (kStopTableSize - 1);
        while (i + 1 < std::size_t(stops.size()) && t > stops[qsizetype(i + 1)].first)
            ++i;
        QRgb c;
        if (t <= stops.first().first) {
            c = premul(stops.first().second);
        } else if (i + 1 >= std::size_t(stops.size())) {
            c = premul(stops.last().second);
        } else {
            const auto &[p0, c0] = stops[qsizetype(i)];
            const auto &[p1, c1] = stops[qsizetype(i + 1)];
            const double f = p1 > p0 ? (t - p0) / (p1 - p0) : 0.0;
            const QRgb a = premul(c0);
            const QRgb b = premul(c1);
            const auto mix = [f](int x, int y) { return int(x + (y - x) * f + 0.5); };
            c = qRgba(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)),
                      mix(qAlpha(a), qAlpha(b)));
        }
        table[std::size_t(k)] = c;
    }
}

// The tables of the last few gradients: a mascot's stops change with its
// palette and mood, not from frame to frame.
const StopTable &stopTable(const QGradientStops &stops)
{
    thread_local RecentCache<QGradientStops, StopTable, 8> cache;
    return cache.get(stops, [&stops](StopTable &table) { fillStopTable(table, stops); });
}

// Each channel of a premultiplied pixel times a / 255, rounded.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The share of a pixel (a unit square) on the inner side of a straight edge
// at signed distance s from its centre, with unit normal (nx, ny).
inline double edgeCoverage(double s, double nx, double ny)
{
    double a = std::abs(nx);
    double b = std::abs(ny);
    if (a < b)
        std::swap(a, b);
    const double lo = (a - b) / 2;
    const double hi = (a + b) / 2;
    if (s <= -hi)
        return 0;
    if (s >= hi)
        return 1;
    if (s < -lo)
        return (s + hi) * (s + hi) / (2 * a * b);
    if (s > lo)
        return 1 - (hi - s) * (hi - s) / (2 * a * b);
    return 0.5 + s / a;
}

// A map that turns and scales by the same factor (at least 1) on both axes.
bool uniformMap(const QTransform &t)
{
    if (t.type() > QTransform::TxRotate || t.determinant() <= 0)
        return false;
    const double sx = std::hypot(t.m11(), t.m12());
    const double sy = std::hypot(t.m21(), t.m22());
    return std::abs(sx - sy) <= 1e-9 * sx && sx >= 1 - 1e-9;
}

// Where the ball may be filled directly into the painter's image, in device
// pixels: the image, or the part a rectangular clip leaves (the scene graph
// clips a painted item's texture to its dirty rectangle). Empty where it
// cannot be.
std::optional<QRect> imageTarget(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster)
        return {};
    // Any pixel ratio of at least 1 and any turn: the same scale on both
    // axes, no shear, no perspective, no mirror. Inside the ball the fill
    // then stays within 3 levels of QPainter's gradients, and its edge
    // within the spread of QPainter's own chord-cut outline.
    const QTransform t = painter.combinedTransform();
    if (!uniformMap(t))
        return {};
    const auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_ARGB32_Premultiplied || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        !painter.testRenderHint(QPainter::Antialiasing))
        return {};
    QRect area = image->rect();
    if (painter.hasClipping()) {
        // The scene graph's clip is an upright rectangle on whole device
        // pixels; any other clip paints through QPainter.
        if (t.type() > QTransform::TxScale)
            return {};
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() != 1)
            return {};
        const QRectF r = t.mapRect(painter.clipBoundingRect());
        const QRect whole(QPoint(int(std::lround(r.left())), int(std::lround(r.top()))),
                          QPoint(int(std::lround(r.right())) - 1, int(std::lround(r.bottom())) - 1));
        const auto onPixels = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
        if (!onPixels(r.left()) || !onPixels(r.top()) || !onPixels(r.right()) || !onPixels(r.bottom()))
            return {};
        area &= whole;
    }
    return area;
}

bool isBallFill(const SpriteShape &s)
{
    if (s.stroked() || s.brush.transform().type() != QTransform::TxNone)
        return false;
    if (s.part == SpritePart::shadow)
        return s.brush.style() == Qt::SolidPattern; // a flat ellipse
    if (s.part != SpritePart::body && s.part != SpritePart::angerTint && s.part != SpritePart::highlight)
        return false;
    switch (s.brush.style()) {
    case Qt::SolidPattern:
        return true;
    case Qt::LinearGradientPattern:
    case Qt::RadialGradientPattern: {
        const QGradient *g = s.brush.gradient();
        return g->spread() == QGradient::PadSpread && g->coordinateMode() == QGradient::LogicalMode &&
               !g->stops().isEmpty();
    }
    default:
        return false;
    }
}

// One brush of the ball, ready for per-pixel lookup.
struct BallLayer {
    Qt::BrushStyle style = Qt::SolidPattern;
    QRgb solid = 0;
    double gx = 0, gy = 0;    // linear: start; radial: centre
    double dx = 0, dy = 0;    // linear: direction over its length squared
    double inverseRadius = 1; // radial
    const StopTable *table = nullptr;
    bool opaque = false; // every colour of it fully opaque
};

inline QRgb lookup(const StopTable &table, double t)
{
    return table[std::size_t(std::clamp(int(t * (kStopTableSize - 1) + 0.5), 0, kStopTableSize - 1))];
}

// Fills `shapes` (fills of one disc, in order) into the painter's image
// under transform `t` (the shapes' coordinates to device pixels): the edge's
// coverage is worked out once and each layer goes over with it. Returns
// false, drawing nothing, where it cannot.
bool fillBall(QPainter &painter, const QRect &area, std::span<const SpriteShape> shapes, const QTransform &t)
{
    QRectF local = shapes.front().path.boundingRect();
    double radius = local.width() / 2;
    if (radius <= 0 || local.height() <= 0 || !t.isAffine())
        return false;
    const bool stretched = std::abs(local.height() - local.width()) > 1e-6 * radius;
    const QTransform toDevice = [&] {
        if (!stretched)
            return t;
        // An ellipse of solid fills: the unit circle stretched onto it.
        const QTransform stretch(local.width() / 2, 0, 0, local.height() / 2, local.center().x(), local.center().y());
        local = QRectF(-1, -1, 2, 2);
        radius = 1;
        return stretch * t;
    }();
    if (stretched && std::any_of(shapes.begin(), shapes.end(),
                                 [](const SpriteShape &s) { return s.brush.style() != Qt::SolidPattern; }))
        return false;
    bool invertible = false;
    const QTransform inv = toDevice.inverted(&invertible);
    if (!invertible)
        return false;

    std::array<BallLayer, 4> layers;
    if (shapes.size() > layers.size())
        return false;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const QBrush &brush = shapes[i].brush;
        BallLayer &layer = layers[i];
        layer.style = brush.style();
        if (layer.style == Qt::SolidPattern) {
            layer.solid = qPremultiply(brush.color().rgba());
            continue;
        }
        layer.table = &stopTable(brush.gradient()->stops());
        const QGradientStops &stops = brush.gradient()->stops();
        layer.opaque =
            std::all_of(stops.begin(), stops.end(), [](const auto &stop) { return stop.second.alpha() == 255; });
        if (layer.style == Qt::LinearGradientPattern) {
            const auto *g = static_cast<const QLinearGradient *>(brush.gradient());
            const QPointF d = g->finalStop() - g->start();
            const double l2 = QPointF::dotProduct(d, d);
            layer.gx = g->start().x();
            layer.gy = g->start().y();
            layer.dx = l2 > 0 ? d.x() / l2 : 0;
            layer.dy = l2 > 0 ? d.y() / l2 : 0;
        } else {
            const auto *g = static_cast<const QRadialGradient *>(brush.gradient());
            if (g->focalPoint() != g->center() || g->focalRadius() != 0 || g->centerRadius() <= 0)
                return false;
            layer.gx = g->center().x();
            layer.gy = g->center().y();
            layer.inverseRadius = 1 / g->centerRadius();
        }
    }

    auto &image = *static_cast<QImage *>(painter.device());
    const QRectF box = toDevice.mapRect(local).adjusted(-1, -1, 1, 1) & QRectF(area);
    if (box.isEmpty())
        return true;
    const int x0 = int(std::floor(box.left()));
    const int x1 = int(std::ceil(box.right()));
    const int y0 = int(std::floor(box.top()));
    const int y1 = int(std::ceil(box.bottom()));

    // Local coordinates are an affine function of device ones (x' = m11·x +
    // m21·y + dx, y' = m12·x + m22·y + dy); the gradient of the distance from
    // the centre carried to device space gives the edge's normal and the
    // device distance to it.
    const double m11 = inv.m11(), m12 = inv.m12(), m21 = inv.m21(), m22 = inv.m22();
    const double cx = local.center().x(), cy = local.center().y();
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / 4;
    const std::size_t count = shapes.size();
    // Pixels nearer the centre than `inner` are wholly inside and those
    // beyond `outer` wholly outside: the device distance to the edge is the
    // local one over at most the map's largest stretch, bounded here by its
    // Frobenius norm.
    const double stretch = std::sqrt(m11 * m11 + m12 * m12 + m21 * m21 + m22 * m22);
    const double inner = std::max(0.0, radius - 0.75 * stretch);
    const double outer = radius + 0.75 * stretch;
    // Where along a row |u - c|² stays below limit²: u runs linearly with x.
    const double vv = m11 * m11 + m12 * m12;
    const auto within = [&](double sx, double sy, double limit, int &from, int &to) {
        const double sv = sx * m11 + sy * m12;
        const double disc = sv * sv - vv * (sx * sx + sy * sy - limit * limit);
        if (disc < 0 || vv <= 0) {
            from = to = x0;
            return;
        }
        const double root = std::sqrt(disc);
        from = std::clamp(int(std::ceil((-sv - root) / vv)) + x0, x0, x1);
        to = std::clamp(int(std::floor((-sv + root) / vv)) + x0 + 1, from, x1);
    };

    const auto blend = [&](QRgb *pixel, double ux, double uy, uint a) {
        QRgb out = *pixel;
        for (std::size_t i = 0; i < count; ++i) {
            const BallLayer &layer = layers[i];
            QRgb src;
            if (layer.style == Qt::LinearGradientPattern) {
                src = lookup(*layer.table, (ux - layer.gx) * layer.dx + (uy - layer.gy) * layer.dy);
            } else if (layer.style == Qt::RadialGradientPattern) {
                const double rx = ux - layer.gx, ry = uy - layer.gy;
                src = lookup(*layer.table, std::sqrt(rx * rx + ry * ry) * layer.inverseRadius);
            } else {
                src = layer.solid;
            }
            if (a != 255)
                src = byteMul(src, a);
            out = src + byteMul(out, 255 - qAlpha(src));
        }
        *pixel = out;
    };

    const auto edge = [&](QRgb *pixel, double ux, double uy) {
        const double lx = ux - cx, ly = uy - cy;
        const double rho = std::sqrt(lx * lx + ly * ly);
        double cover = 1;
        if (rho > 1e-9) {
            const double ex = lx / rho, ey = ly / rho;
            double nx = m11 * ex + m12 * ey;
            double ny = m21 * ex + m22 * ey;
            const double g = std::sqrt(nx * nx + ny * ny);
            const double sd = (radius - rho) / g;
            if (sd <= -0.75)
                return;
            if (sd < 0.75)
                cover = edgeCoverage(sd, nx / g, ny / g);
        }
        const uint a = uint(cover * 255 + 0.5);
        if (a != 0)
            blend(pixel, ux, uy, a);
    };

    for (int y = y0; y < y1; ++y) {
        QRgb *row = bits + y * stride;
        const QPointF start = inv.map(QPointF(x0 + 0.5, y + 0.5));
        int o0 = 0, o1 = 0, i0 = 0, i1 = 0;
        within(start.x() - cx, start.y() - cy, outer, o0, o1);
        if (o0 >= o1)
            continue;
        within(start.x() - cx, start.y() - cy, inner, i0, i1);
        if (i0 >= i1)
            i0 = i1 = o1;
        // Wholly inside from i0 to i1; the edge on either side.
        for (int x = o0; x < i0; ++x)
            edge(row + x, start.x() + (x - x0) * m11, start.y() + (x - x0) * m12);
        // The inside layer by layer, each a tight loop along the row.
        const double ux0 = start.x() + (i0 - x0) * m11, uy0 = start.y() + (i0 - x0) * m12;
        for (std::size_t i = 0; i < count && i0 < i1; ++i) {
            const BallLayer &layer = layers[i];
            QRgb *pixel = row + i0;
            const int n = i1 - i0;
            if (layer.style == Qt::LinearGradientPattern) {
                const double scale = kStopTableSize - 1;
                double t = ((ux0 - layer.gx) * layer.dx + (uy0 - layer.gy) * layer.dy) * scale + 0.5;
                const double dt = (m11 * layer.dx + m12 * layer.dy) * scale;
                const QRgb *table = layer.table->data();
                if (layer.opaque) {
                    for (int k = 0; k < n; ++k, t += dt)
                        pixel[k] = table[std::clamp(int(t), 0, kStopTableSize - 1)];
                } else {
                    for (int k = 0; k < n; ++k, t += dt) {
                        const QRgb src = table[std::clamp(int(t), 0, kStopTableSize - 1)];
                        pixel[k] = src + byteMul(pixel[k], 255 - qAlpha(src));
                    }
                }
            } else if (layer.style == Qt::RadialGradientPattern) {
                const double scale = (kStopTableSize - 1) * layer.inverseRadius;
                double rx = ux0 - layer.gx, ry = uy0 - layer.gy;
                const QRgb *table = layer.table->data();
                for (int k = 0; k < n; ++k, rx += m11, ry += m12) {
                    const QRgb src =
                        table[std::clamp(int(std::sqrt(rx * rx + ry * ry) * scale + 0.5), 0, kStopTableSize - 1)];
                    pixel[k] = src + byteMul(pixel[k], 255 - qAlpha(src));
                }
            } else {
                const QRgb src = layer.solid;
                const uint keep = 255 - qAlpha(src);
                for (int k = 0; k < n; ++k)
                    pixel[k] = src + byteMul(pixel[k], keep);
            }
        }
        for (int x = std::max(i1, o0); x < o1; ++x)
            edge(row + x, start.x() + (x - x0) * m11, start.y() + (x - x0) * m12);
    }
    return true;
}

} // namespace

QRectF SpritePainter::paintBounds(double w)
{
    // The farthest any frame reaches, with room for stroke widths and
    // antialiasing: 0.15·w left, 0.55·w above, 0.35·w right, the shadow below.
    return QRectF(QPointF(-0.2 * w - 2, -0.6 * w - 2), QPointF(1.4 * w + 2, 1.16 * w + 2));
}

QPointF SpritePainter::bodyCentre(double w, const SpritePose &pose)
{
    return {w / 2 + pose.shift * w, 0.52 * w - pose.lift * w};
}

double SpritePainter::eyeOpenness(const SpriteFace &face, const SpritePose &pose, double blink)
{
    const double b = std::sin(pi * blink);
    return std::clamp(face.eyeOpen * pose.eyeScale * (1 - b), 0.0, 1.5);
}

QPainterPath SpritePainter::star(QPointF c, double s)
{
    QPainterPath p(c + QPointF(0, -s));
    p.quadTo(c + QPointF(0.18 * s, -0.18 * s), c + QPointF(s, 0));
    p.quadTo(c + QPointF(0.18 * s, 0.18 * s), c + QPointF(0, s));
    p.quadTo(c + QPointF(-0.18 * s, 0.18 * s), c + QPointF(-s, 0));
    p.quadTo(c + QPointF(-0.18 * s, -0.18 * s), c + QPointF(0, -s));
    p.closeSubpath();
    return p;
}

QPainterPath SpritePainter::heart(QPointF c, double s)
{
    QPainterPath p;
    if (s <= 0)
        return p;
    p.moveTo(c + QPointF(0, 0.9 * s));
    p.cubicTo(c + QPointF(-1.3 * s, 0.1 * s), c + QPointF(-0.7 * s, -0.9 * s), c + QPointF(0, -0.25 * s));
    p.cubicTo(c + QPointF(0.7 * s, -0.9 * s), c + QPointF(1.3 * s, 0.1 * s), c + QPointF(0, 0.9 * s));
    p.closeSubpath();
    return p;
}

std::vector<SpriteShape> SpritePainter::compose(double w, const SpriteFrameInput &in, const SpriteColors &colors)
{
    std::vector<SpriteShape> out;
    out.reserve(32);
    const SpritePose pose = sprite::poseAt(in.mood, in.accessory, in.loop, in.action);
    const SpriteFace &face = SpriteFace::of(in.mood);
    const double r = bodyRadius(w);
    const QPointF c = bodyCentre(w, pose);

    // The shadow stays on the ground and shrinks and fades as the body rises.
    const double g = std::clamp(1 - 2.2 * pose.lift, 0.4, 1.3);
    {
        QPainterPath p;
        p.addEllipse(QPointF(w / 2, 1.04 * w), 1.3 * r * g / 2, 0.22 * r * g / 2);
        fill(out, SpritePart::shadow, p, QTransform(), withOpacity(colors.shadow, 0.1 * std::clamp(g, 0.3, 1.0)));
    }

    // The body's frame: about its bottom point for the tilt, then squashed.
    QTransform frame;
    frame.translate(c.x(), c.y() + r);
    frame.rotateRadians(pose.tilt);
    frame.translate(0, -r);
    frame.scale(pose.scale / pose.stretch, pose.scale * pose.stretch);

    std::array<QColor, 3> body = colors.body;
    if (in.mood == SpriteMood::sad || in.mood == SpriteMood::sorry)
        for (auto &col : body)
            col = mixColor(col, colors.dim, 0.35);
    QLinearGradient gradient(-r, -r, r, r);
    gradient.setColorAt(0, body[0]);
    gradient.setColorAt(0.55, body[1]);
    gradient.setColorAt(1, body[2]);
    const QPainterPath ball = circle({0, 0}, r);
    fill(out, SpritePart::body, ball, frame, gradient);

    if (in.mood == SpriteMood::angry) {
        const double x = in.action;
        fill(out, SpritePart::angerTint, ball, frame,
             withOpacity(colors.anger, 0.18 + 0.12 * std::abs(std::sin(6 * pi * x)) * (1 - x)));
    }

    QRadialGradient highlight(QPointF(-0.45 * r, -0.55 * r), 1.8 * r);
    highlight.setColorAt(0, withOpacity(Qt::white, 0.38));
    highlight.setColorAt(1, withOpacity(Qt::white, 0));
    fill(out, SpritePart::highlight, ball, frame, highlight);

    if (in.mood == SpriteMood::thinking && in.accessory == SpriteAccessory::none) {
        const double u = in.loop ? *in.loop : in.action;
        const QColor dot = withOpacity(colors.body[2], 0.85);
        for (int i = 0; i < 3; ++i) {
            const double theta = 2 * pi * u + i * 2 * pi / 3;
            fill(out, SpritePart::thoughtDot,
                 circle({0.42 * r * std::cos(theta), -1.12 * r + 0.1 * r * std::sin(theta)},
                        0.06 * r * (0.7 + 0.3 * std::sin(theta))),
                 frame, dot, i);
        }
    }

    composeFace(out, frame, r, in, pose, face, colors);
    sprite::composeAccessory(out, in.accessory, c, r, pose.reveal, colors);
    return out;
}

void SpritePainter::draw(QPainter &painter, const std::vector<SpriteShape> &shapes)
{
    const QTransform base = painter.transform();
    // Device pixels from the painter's logical ones, the pixel ratio included.
    const QTransform device = painter.combinedTransform();
    const std::optional<QRect> direct = imageTarget(painter);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const SpriteShape &s = shapes[i];
        if (direct && isBallFill(s)) {
            // The ball's layers follow one another on one path and frame.
            std::size_t end = i + 1;
            while (end < shapes.size() && isBallFill(shapes[end]) && shapes[end].transform == s.transform &&
                   shapes[end].path == s.path)
                ++end;
            if (fillBall(painter, *direct, std::span(shapes).subspan(i, end - i), s.transform * device)) {
                i = end - 1;
                continue;
            }
        }
        painter.setTransform(s.transform * base);
        if (s.stroked())
            painter.strokePath(s.path, s.pen);
        else
            painter.fillPath(s.path, s.brush);
    }
    painter.setTransform(base);
}

void SpritePainter::paint(QPainter &painter, double width, const SpriteFrameInput &input, const SpriteColors &colors)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, compose(width, input, colors));
    painter.restore();
}

} // namespace orvane
