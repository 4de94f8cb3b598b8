#include "shared/design/painters/task_confirm_painters.h"

#include "shared/design/painters/confirm_paint_layers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {

namespace {

using std::numbers::pi;
constexpr int curvePoints = 32;

QColor withOpacity(QColor c, double opacity)
{
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QColor white(double opacity)
{
    return withOpacity(QColor(255, 255, 255), opacity);
}

QColor blend(const QColor &a, const QColor &b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), 1.0f);
}

double easeInOutCubic(double t)
{
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

double easeOutCubic(double t)
{
    return 1 - std::pow(1 - t, 3);
}

double easeOutQuart(double t)
{
    return 1 - std::pow(1 - t, 4);
}

struct Wave {
    double amplitude;
    double x0;
    double phase;
    int k1;
    int k2;
};

QPointF wavePoint(const Wave &w, double height, int n)
{
    const double t = pi * n / curvePoints;
    const double x =
        w.x0 + w.amplitude * (0.6 * std::sin(2.6 * t + w.k1 * w.phase) + 0.4 * std::sin(5.1 * t - w.k2 * w.phase));
    return {x, height * n / curvePoints};
}

QPainterPath wavePath(const Wave &w, QSizeF size)
{
    QPainterPath path;
    path.moveTo(size.width(), 0);
    path.lineTo(size.width(), size.height());
    for (int n = curvePoints; n >= 0; --n)
        path.lineTo(wavePoint(w, size.height(), n));
    path.closeSubpath();
    return path;
}

QPainterPath waveEdgePath(const Wave &w, QSizeF size)
{
    QPainterPath path;
    path.moveTo(wavePoint(w, size.height(), 0));
    for (int n = 1; n <= curvePoints; ++n)
        path.lineTo(wavePoint(w, size.height(), n));
    return path;
}

QLinearGradient layerGradient(QSizeF size, const QColor &right, const QColor &left)
{
    QLinearGradient g(size.width(), 0, 0, 0);
    g.setColorAt(0, right);
    g.setColorAt(1, left);
    return g;
}

double waveRightmost(const Wave &w, double height)
{
    double x = wavePoint(w, height, 0).x();
    for (int n = 1; n <= curvePoints; ++n)
        x = std::max(x, wavePoint(w, height, n).x());
    return x;
}

// The strip where the waves run is drawn here rather than by the raster
// engine: each of its fills and strokes is the card's full height, and the
// engine hands every such fill to the image thread pool and waits for it,
// which costs far more than the drawing. The strip is composed in device
// pixels into one layer, with each pixel's exact covered area for the layers
// and, for the edge strokes, the area of the pen's band across the pixel at
// the nearest point of the curve.

struct StripLayer {
    std::vector<QPointF> points; // the wave, top to bottom, in device pixels
    QBrush brush;
};

struct StripStroke {
    double half; // half the pen's width, in device pixels
    QRgb colour; // premultiplied
};

// A curve running down the strip (its points' y increasing, in device
// pixels), walked row by row from the top.
class Crossing {
public:
    Crossing() = default;
    explicit Crossing(std::vector<QPointF> points) : m_points(std::move(points))
    {
        for (std::size_t n = 0; n + 1 < m_points.size(); ++n) {
            const double dy = m_points[n + 1].y() - m_points[n].y();
            m_slopes.push_back(dy > 0 ? (m_points[n + 1].x() - m_points[n].x()) / dy : 0);
        }
    }
    bool isEmpty() const { return m_points.size() < 2; }

    // Where the curve crosses device row `v` (rows in order): the columns
    // [first, last) of the strip [c0, c1) where the covered area right of the
    // curve is partial, written to `out` (indexed from c0); left of them
    // nothing is covered, from `last` on all of each pixel.
    std::pair<int, int> row(int v, int c0, int c1, float *out)
    {
        const std::vector<QPointF> &w = m_points;
        while (m_cursor + 1 < w.size() && w[m_cursor + 1].y() <= v)
            ++m_cursor;
        m_pieces.clear();
        double lo = 1e9, hi = -1e9;
        const double top = v, bottom = v + 1;
        for (std::size_t n = m_cursor; n + 1 < w.size() && w[n].y() < bottom; ++n) {
            if (w[n + 1].y() <= top)
                continue;
            const double ya = std::max(top, w[n].y()), yb = std::min(bottom, w[n + 1].y());
            const double slope = m_slopes[n];
            const double xa = w[n].x() + slope * (ya - w[n].y()), xb = xa + slope * (yb - ya);
            lo = std::min(lo, std::min(xa, xb));
            hi = std::max(hi, std::max(xa, xb));
            if (yb > ya)
                m_pieces.push_back({xa, slope, std::abs(slope) < 1e-9 ? 0 : 1 / slope, yb - ya});
        }
        if (hi < lo)
            return {c1, c1};
        const int first = std::clamp(floorOf(lo), c0, c1);
        const int last = std::clamp(-floorOf(-hi), first, c1);
        for (int k = first; k < last; ++k) {
            double area = 0;
            for (const Piece &piece : m_pieces) {
                const double c = k + 1 - piece.xa;
                if (piece.inverse == 0)
                    area += piece.height * std::clamp(c, 0.0, 1.0);
                else
                    area += (confirm_paint::clampIntegral(c) -
                             confirm_paint::clampIntegral(c - piece.slope * piece.height)) *
                            piece.inverse;
            }
            out[k - c0] = float(std::clamp(area, 0.0, 1.0));
        }
        return {first, last};
    }

private:
    // Where one segment crosses the row: x at its top, slope dx/dy, its
    // inverse (0: upright) and the height it spans.
    struct Piece {
        double xa, slope, inverse, height;
    };

    // floor() for the strip's coordinates, without a call into the C library.
    static int floorOf(double x)
    {
        const int i = int(x);
        return i - (x < i);
    }

    std::vector<QPointF> m_points;
    std::vector<double> m_slopes;
    // The current row's pieces, kept to reuse their room.
    std::vector<Piece> m_pieces;
    std::size_t m_cursor = 0;
};

// The curve (top to bottom) moved `distance` along its normal (positive: to
// the right), to the mitre point at each join; empty where it turns too
// sharply for the moved curve to keep going down.
std::vector<QPointF> offsetCurve(const std::vector<QPointF> &curve, double distance)
{
    const std::size_t n = curve.size();
    if (n < 2)
        return {};
    const auto normal = [&](std::size_t i) {
        const QPointF d = curve[i + 1] - curve[i];
        const double len = std::hypot(d.x(), d.y());
        return len > 0 ? QPointF(d.y() / len, -d.x() / len) : QPointF(1, 0);
    };
    std::vector<QPointF> moved(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPointF before = normal(i == 0 ? 0 : i - 1);
        const QPointF after = normal(i + 1 < n ? i : i - 1);
        QPointF m = before + after;
        const double len = std::hypot(m.x(), m.y());
        if (!(len > 0))
            return {};
        m /= len;
        const double cosine = m.x() * before.x() + m.y() * before.y();
        if (cosine < 0.9)
            return {};
        moved[i] = curve[i] + m * (distance / cosine);
        if (i > 0 && !(moved[i].y() > moved[i - 1].y()))
            return {};
    }
    return moved;
}

// Four lanes of the strip's pixels (compiler vector extensions).
using Floats = float __attribute__((vector_size(16)));
using Ints = int __attribute__((vector_size(16)));

// Draws the strip of device columns [c0, c1): the layers, each covering its
// wave's right side in device pixels (`mirrored`: its left side) over the rows
// [top, bottom), their colours given per column in `rows`, then the strokes
// along `edge`. Where every layer covers a pixel whole or not at all, which is
// all but a few pixels of each row, the pixel is the layers composed once for
// that column.
void paintStrip(QPainter &painter, int c0, int c1, int top, int bottom, const std::vector<StripLayer> &layers,
                const std::vector<std::vector<QRgb>> &rows, bool mirrored, const std::vector<QPointF> &edge,
                const std::vector<StripStroke> &strokes)
{
    using confirm_paint::coverageOf;
    using confirm_paint::halfPlaneArea;
    using confirm_paint::over;
    const int width = c1 - c0;
    const std::size_t count = layers.size();
    if (width <= 0 || bottom <= top || count > 4)
        return;
    double reach = 0;
    for (const StripStroke &s : strokes)
        reach = std::max(reach, s.half);
    const int margin = strokes.empty() ? 0 : int(std::ceil(reach)) + 1;
    int r0 = top - margin, r1 = bottom + margin;
    if (painter.device() && painter.device()->devType() == QInternal::Image) {
        r0 = std::max(r0, 0);
        r1 = std::min(r1, static_cast<const QImage *>(painter.device())->height());
    }
    if (r1 <= r0)
        return;
    confirm_paint::DeviceLayer strip(painter, QRect(c0, r0, width, r1 - r0));
    if (strip.isEmpty() || strip.pixels() != QRect(c0, r0, width, r1 - r0))
        return;

    // Every set of whole layers composed, per column.
    const std::size_t sets = std::size_t(1) << count;
    std::vector<QRgb> composed(sets * std::size_t(width), 0);
    for (std::size_t set = 1; set < sets; ++set) {
        QRgb *out = composed.data() + set * std::size_t(width);
        for (std::size_t l = 0; l < count; ++l)
            if (set & (std::size_t(1) << l))
                for (int i = 0; i < width; ++i)
                    out[i] = over(out[i], rows[l][std::size_t(i)], 255);
    }
    std::vector<float> cover(count * std::size_t(width), 0.0f);
    std::vector<Crossing> crossings;
    for (const StripLayer &layer : layers)
        crossings.emplace_back(layer.points);
    std::vector<std::pair<int, int>> partial(count);
    std::vector<int> breaks;

    // Each segment of the edge: its start, its direction, one over its length
    // squared, and its rows.
    struct Segment {
        double ax, ay, ex, ey, inverse, y0, y1;
    };
    std::vector<Segment> segments;
    for (std::size_t n = 0; n + 1 < edge.size(); ++n) {
        const double ex = edge[n + 1].x() - edge[n].x(), ey = edge[n + 1].y() - edge[n].y();
        const double len = ex * ex + ey * ey;
        segments.push_back({edge[n].x(), edge[n].y(), ex, ey, len > 0 ? 1 / len : 0,
                            std::min(edge[n].y(), edge[n + 1].y()), std::max(edge[n].y(), edge[n + 1].y())});
    }
    std::size_t segmentCursor = 0;
    const double farthest = reach + 0.7072;
    // How far up or down of a pixel the nearest point of the curve can lie:
    // the nearest point is the foot of a perpendicular to a segment or a point
    // between two, so it lies within the farthest reach times the sine of the
    // steepest segment's angle from the vertical.
    double sine = 0;
    for (const Segment &g : segments) {
        const double len = std::sqrt(g.ex * g.ex + g.ey * g.ey);
        if (len > 0)
            sine = std::max(sine, std::abs(g.ex) / len);
    }
    const double vertical = farthest * sine + 1e-3;
    // Away from the curve's ends, where its round caps lie, each pen's band is
    // the area between the curve moved half the pen's width to either side,
    // which the same exact area as the layers gives. That holds while the curve
    // bends less tightly than the widest pen reaches: the moved curves stay
    // apart and keep going down.
    struct Band {
        Crossing left, right;
    };
    std::vector<Band> bands;
    double bandsFrom = 0, bandsTo = 0;
    if (edge.size() >= 2) {
        for (const StripStroke &stroke : strokes) {
            Band band{Crossing(offsetCurve(edge, -stroke.half)), Crossing(offsetCurve(edge, stroke.half))};
            if (band.left.isEmpty() || band.right.isEmpty()) {
                bands.clear();
                break;
            }
            bands.push_back(std::move(band));
        }
        double bend = 1e9;
        for (std::size_t n = 1; n + 1 < edge.size(); ++n) {
            const QPointF a = edge[n] - edge[n - 1], b = edge[n + 1] - edge[n];
            const double la = std::hypot(a.x(), a.y()), lb = std::hypot(b.x(), b.y());
            const double turn = std::abs(std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y()));
            if (turn > 1e-9)
                bend = std::min(bend, std::min(la, lb) / turn);
        }
        if (bend < 1.5 * farthest)
            bands.clear();
        bandsFrom = edge.front().y() + farthest + 1;
        bandsTo = edge.back().y() - farthest - 1;
    }
    std::vector<float> leftCover(std::size_t(width), 0.0f), rightCover(std::size_t(width), 0.0f);

    for (int v = r0; v < r1; ++v) {
        QRgb *line = strip.row(v);
        if (v >= top && v < bottom) {
            breaks.assign({c0, c1});
            for (std::size_t l = 0; l < count; ++l) {
                partial[l] = crossings[l].row(v, c0, c1, cover.data() + l * std::size_t(width));
                breaks.push_back(partial[l].first);
                breaks.push_back(partial[l].second);
            }
            std::sort(breaks.begin(), breaks.end());
            breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
            for (std::size_t b = 0; b + 1 < breaks.size(); ++b) {
                const int p = breaks[b], q = breaks[b + 1];
                bool anyPartial = false;
                std::size_t whole = 0;
                for (std::size_t l = 0; l < count; ++l) {
                    if (p >= partial[l].first && p < partial[l].second)
                        anyPartial = true;
                    else if ((p >= partial[l].second) != mirrored)
                        whole |= std::size_t(1) << l;
                }
                if (!anyPartial) {
                    if (whole)
                        std::copy_n(composed.data() + whole * std::size_t(width) + (p - c0), q - p, line + (p - c0));
                    continue;
                }
                for (int k = p; k < q; ++k) {
                    QRgb pixel = 0;
                    for (std::size_t l = 0; l < count; ++l) {
                        double area;
                        if (k >= partial[l].first && k < partial[l].second)
                            area = cover[l * std::size_t(width) + std::size_t(k - c0)];
                        else
                            area = k >= partial[l].second ? 1 : 0;
                        const uint level = coverageOf(mirrored ? 1 - area : area);
                        if (level > 0)
                            pixel = over(pixel, rows[l][std::size_t(k - c0)], level);
                    }
                    line[k - c0] = pixel;
                }
            }
        }
        if (!bands.empty() && v >= bandsFrom && v + 1 <= bandsTo) {
            for (std::size_t b = 0; b < bands.size(); ++b) {
                Band &band = bands[b];
                const auto [l0, l1] = band.left.row(v, c0, c1, leftCover.data());
                const auto [m0, m1] = band.right.row(v, c0, c1, rightCover.data());
                const auto rightOf = [&](int k, int first, int last, const std::vector<float> &cover) {
                    return k < first ? 0.0 : k >= last ? 1.0 : double(cover[std::size_t(k - c0)]);
                };
                const QRgb colour = strokes[b].colour;
                for (int k = l0; k < std::max(l1, m1); ++k) {
                    const uint level = coverageOf(rightOf(k, l0, l1, leftCover) - rightOf(k, m0, m1, rightCover));
                    if (level > 0)
                        line[k - c0] = over(line[k - c0], colour, level);
                }
            }
            continue;
        }
        if (segments.empty())
            continue;
        // The nearest segment to each pixel's centre, among the segments within
        // reach of this row, found four pixels at a time; the distance is then
        // taken again exactly where a pen's edge crosses the pixel.
        const double cy = v + 0.5;
        // Within the card's rows the nearest point lies no further up or down
        // than `vertical`; beyond them it may be an end of the curve.
        const double window = v >= top && v < bottom ? vertical : margin;
        while (segmentCursor < segments.size() && segments[segmentCursor].y1 < cy - window)
            ++segmentCursor;
        std::size_t end = segmentCursor;
        double lo = 1e9, hi = -1e9;
        while (end < segments.size() && segments[end].y0 <= cy + window) {
            const Segment &g = segments[end];
            lo = std::min({lo, g.ax, g.ax + g.ex});
            hi = std::max({hi, g.ax, g.ax + g.ex});
            ++end;
        }
        std::size_t first = segmentCursor;
        if (end == first) {
            // A row between two points of a long segment: that segment.
            if (first >= segments.size())
                continue;
            end = first + 1;
            lo = std::min(segments[first].ax, segments[first].ax + segments[first].ex);
            hi = std::max(segments[first].ax, segments[first].ax + segments[first].ex);
        }
        const int k0 = std::max(c0, int(std::floor(lo - farthest)));
        const int k1 = std::min(c1, int(std::ceil(hi + farthest)));
        const float fy = float(cy);
        for (int k = k0; k < k1; k += 4) {
            const float fx = float(k) + 0.5f;
            Floats px = {fx, fx + 1, fx + 2, fx + 3};
            Floats best = {1e30f, 1e30f, 1e30f, 1e30f};
            Ints nearest = {0, 0, 0, 0};
            for (std::size_t n = first; n < end; ++n) {
                const Segment &g = segments[n];
                const float ax = float(g.ax), ay = float(g.ay), ex = float(g.ex), ey = float(g.ey);
                Floats t = ((px - ax) * ex + (fy - ay) * ey) * float(g.inverse);
                t = t < 0.0f ? Floats{} : t;
                t = t > 1.0f ? Floats{1, 1, 1, 1} : t;
                const Floats dx = px - (ax + t * ex);
                const Floats dy = fy - (ay + t * ey);
                const Floats d2 = dx * dx + dy * dy;
                const Ints closer = d2 < best;
                best = closer ? d2 : best;
                nearest = closer ? Ints{int(n), int(n), int(n), int(n)} : nearest;
            }
            for (int lane = 0; lane < 4 && k + lane < k1; ++lane) {
                double d = std::sqrt(double(best[lane]));
                if (d >= farthest + 1e-3)
                    continue;
                const bool edgeCrosses = std::any_of(strokes.begin(), strokes.end(), [&](const StripStroke &s) {
                    return std::abs(d - s.half) < 0.7072 + 1e-3;
                });
                double ux = 1, uy = 0;
                if (edgeCrosses) {
                    const Segment &g = segments[std::size_t(nearest[lane])];
                    const double x0 = k + lane + 0.5;
                    const double t = std::clamp(((x0 - g.ax) * g.ex + (cy - g.ay) * g.ey) * g.inverse, 0.0, 1.0);
                    const double qx = x0 - (g.ax + t * g.ex), qy = cy - (g.ay + t * g.ey);
                    d = std::sqrt(qx * qx + qy * qy);
                    if (d > 1e-9) {
                        ux = qx / d;
                        uy = qy / d;
                    }
                }
                QRgb &out = line[k + lane - c0];
                for (const StripStroke &s : strokes) {
                    if (d >= s.half + 0.7072)
                        continue;
                    const uint level =
                        d <= s.half - 0.7072
                            ? 255
                            : coverageOf(halfPlaneArea(s.half - d, ux, uy) - halfPlaneArea(-s.half - d, ux, uy));
                    if (level > 0)
                        out = over(out, s.colour, level);
                }
            }
        }
    }
    strip.blendOnto(painter);
}

// A rectangle of the card's height, filled in bands of whole device rows cut
// from it: the same pixels, each band blended on the painting thread. `rows`
// is how many device rows a band holds. A painter that is turned fills it
// whole; one sheared along x keeps its rows and is cut as well.
void fillRectInBands(QPainter &painter, const QRectF &rect, const QBrush &brush, int rows)
{
    const QTransform device = painter.deviceTransform();
    const double scale = device.m22();
    if (std::abs(device.m12()) > 0 || device.type() > QTransform::TxShear || !(scale > 0) ||
        rect.height() * scale <= rows) {
        painter.fillRect(rect, brush);
        return;
    }
    // Band edges on whole device rows, in card units.
    const double top = rect.top(), bottom = rect.bottom();
    const int first = int(std::floor((top * scale + device.dy()) / rows)) + 1;
    double y = top;
    for (int band = first; y < bottom; ++band) {
        const double end = std::min(bottom, (double(band) * rows - device.dy()) / scale);
        if (end > y)
            painter.fillRect(QRectF(rect.left(), y, rect.width(), end - y), brush);
        y = std::max(y, end);
    }
}

// The liquid's layers all cover the card to the right of their waves, and
// every layer is a horizontal gradient. There the picture is one row repeated:
// the layers are composed once into that row and the block is filled from it;
// the strip where the waves run, with the edge strokes, is composed by
// paintStrip up to the block. The block is kept to whole device pixels, so that
// its seam with the strip falls between pixels and the picture is the one the
// layers would give one after another. A card whose edges fall inside device
// pixels, or a painter that is turned, faded, clipped, not blending over or
// under two device pixels to a unit, gets every layer filled and stroked whole.
class CoveredBlock {
public:
    // `rightmost`: the largest x any layer's wave or the edge's pen reaches, in card coordinates.
    CoveredBlock(QPainter &painter, QSizeF size, double rightmost) : m_size(size)
    {
        const QTransform device = painter.deviceTransform();
        // Under a clip path each layer is cut by the clip's soft edge on its
        // own, which one composed row cannot give: such a painter gets the layers whole.
        // Below two device pixels to a card unit the edge's thin line is
        // narrower than the strip's pen model holds to: such a painter, or
        // one that is turned, faded, clipped or not blending over, gets
        // every layer and stroke drawn by the engine, whole.
        if (std::abs(device.m11()) < 2 - 1e-9 || std::abs(device.m11()) != device.m22() ||
            device.type() > QTransform::TxScale || painter.opacity() < 1 || painter.hasClipping() ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver || !(rightmost < size.width()))
            return;
        const QRectF card = device.mapRect(QRectF(QPointF(0, 0), size));
        const QRectF covered =
            device.mapRect(QRectF(QPointF(std::max(0.0, rightmost), 0), QPointF(size.width(), size.height())));
        const bool flipped = device.m11() < 0;
        const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
        if (!whole(card.top()) || !whole(card.bottom()) || !whole(flipped ? card.left() : card.right()))
            return;
        const int top = int(std::round(card.top()));
        const int bottom = int(std::round(card.bottom()));
        const int left = flipped ? int(std::round(card.left())) : int(std::ceil(covered.left() - 1e-6));
        const int right = flipped ? int(std::floor(covered.right() + 1e-6)) : int(std::round(card.right()));
        if (right - left < 16 || bottom - top < 1)
            return;
        m_pixels = QRect(left, top, right - left, bottom - top);
        m_device = device;
        // Where the strip ends, in card coordinates.
        m_seam = ((flipped ? right : left) - device.dx()) / device.m11();
        m_row = QImage(m_pixels.width(), 1, QImage::Format_ARGB32_Premultiplied);
        m_row.fill(Qt::transparent);
        m_rowPainter.begin(&m_row);
        // Logical x lands on the same device column as on the card; y does not
        // matter to a horizontal gradient.
        m_rowPainter.setTransform(QTransform(device.m11(), 0, 0, 1, device.dx() - left, 0));
        m_rowRect = m_rowPainter.transform().inverted().mapRect(QRectF(0, -1, m_pixels.width(), 3));
    }

    // Whether the block is drawn from the row and the strip here.
    bool active() const { return !m_pixels.isNull(); }

    // One layer: composed into the row, and kept for the strip.
    void fill(QPainter &painter, const Wave &wave, const QBrush &brush)
    {
        if (m_pixels.isNull()) {
            painter.fillPath(wavePath(wave, m_size), brush);
            return;
        }
        m_rowPainter.fillRect(m_rowRect, brush);
        m_layers.push_back({devicePoints(wave), brush});
    }

    // The strip beside the block: the layers kept by fill(), then the strokes
    // along `edge` (pen widths in card units, colours).
    void strip(QPainter &painter, const Wave *edge, const std::vector<std::pair<double, QColor>> &pens)
    {
        if (m_pixels.isNull())
            return;
        const bool mirrored = m_device.m11() < 0;
        const double scale = std::abs(m_device.m11());
        std::vector<QPointF> edgePoints;
        std::vector<StripStroke> strokes;
        double lo = 1e9, hi = -1e9;
        for (const StripLayer &layer : m_layers)
            for (const QPointF &q : layer.points) {
                lo = std::min(lo, q.x());
                hi = std::max(hi, q.x());
            }
        if (edge) {
            edgePoints = devicePoints(*edge);
            double reach = 0;
            for (const auto &[width, colour] : pens) {
                const StripStroke stroke{width * scale / 2, confirm_paint::engineColour(colour)};
                strokes.push_back(stroke);
                reach = std::max(reach, stroke.half + 1);
            }
            for (const QPointF &q : edgePoints) {
                lo = std::min(lo, q.x() - reach);
                hi = std::max(hi, q.x() + reach);
            }
        }
        int c0 = mirrored ? m_pixels.right() + 1 : int(std::floor(lo)) - 1;
        int c1 = mirrored ? int(std::ceil(hi)) + 1 : m_pixels.left();
        if (painter.device() && painter.device()->devType() == QInternal::Image) {
            c0 = std::max(c0, 0);
            c1 = std::min(c1, static_cast<const QImage *>(painter.device())->width());
        }
        if (c1 <= c0)
            return;
        // Each layer's colour in every column of the strip.
        std::vector<std::vector<QRgb>> rows;
        QImage row(c1 - c0, 1, QImage::Format_ARGB32_Premultiplied);
        for (const StripLayer &layer : m_layers) {
            row.fill(Qt::transparent);
            QPainter p(&row);
            p.setTransform(QTransform(m_device.m11(), 0, 0, 1, m_device.dx() - c0, 0));
            p.fillRect(p.transform().inverted().mapRect(QRectF(0, -1, row.width(), 3)), layer.brush);
            p.end();
            const auto *pixels = reinterpret_cast<const QRgb *>(row.constScanLine(0));
            std::vector<QRgb> colours(pixels, pixels + row.width());
            rows.push_back(std::move(colours));
        }
        paintStrip(painter, c0, c1, m_pixels.top(), m_pixels.bottom() + 1, m_layers, rows, mirrored, edgePoints,
                   strokes);
    }

    // The block itself, from the composed row, in device pixels.
    void finish(QPainter &painter)
    {
        if (m_pixels.isNull())
            return;
        m_rowPainter.end();
        painter.save();
        painter.setWorldTransform(m_device.inverted() * painter.worldTransform());
        painter.setBrushOrigin(m_pixels.left(), 0);
        const QBrush row(m_row);
        for (int y = m_pixels.top(); y <= m_pixels.bottom(); y += confirm_paint::bandRows)
            painter.fillRect(QRect(m_pixels.left(), y, m_pixels.width(),
                                   std::min(confirm_paint::bandRows, m_pixels.bottom() + 1 - y)),
                             row);
        painter.restore();
    }

private:
    std::vector<QPointF> devicePoints(const Wave &wave) const
    {
        std::vector<QPointF> points;
        points.reserve(curvePoints + 1);
        for (int n = 0; n <= curvePoints; ++n)
            points.push_back(m_device.map(wavePoint(wave, m_size.height(), n)));
        return points;
    }

    QSizeF m_size;
    std::vector<StripLayer> m_layers;
    QRect m_pixels;
    QTransform m_device;
    double m_seam = 0;
    QImage m_row;
    QPainter m_rowPainter;
    QRectF m_rowRect;
};

void drawLaurel(QPainter &painter, QPointF c, const QColor &color, double r, const std::function<void()> &shapeDone)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen stroke(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QRectF circle(c.x() - r, c.y() - r, 2 * r, 2 * r);
    for (const double sigma : {-1.0, 1.0}) {
        const double start = pi / 2 + 0.25 * sigma;
        const double sweep = 2.2 * sigma;
        painter.setPen(stroke);
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(circle, int(std::lround(-start * 180 / pi * 16)), int(std::lround(-sweep * 180 / pi * 16)));
        shapeDone();
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        for (int j = 0; j < 6; ++j) {
            const double beta = start + sweep * (0.12 + 0.15 * j);
            const QPointF p = c + QPointF(std::cos(beta), std::sin(beta)) * r;
            const double l = 7.5 - 0.55 * j;
            painter.save();
            painter.translate(p);
            painter.rotate((beta + sigma * (pi / 2 - 0.55)) * 180 / pi);
            painter.drawEllipse(QRectF(0, -0.21 * l, l, 0.42 * l));
            painter.restore();
            shapeDone();
            painter.save();
            painter.translate(p);
            painter.rotate((beta + sigma * (pi / 2 + 0.55)) * 180 / pi);
            painter.drawEllipse(QRectF(l / 2 - 0.425 * l, -0.19 * l, 0.85 * l, 0.38 * l));
            painter.restore();
            shapeDone();
        }
    }
    QPainterPath check;
    check.moveTo(c.x() - 0.32 * r, c.y() + 0.02 * r);
    check.lineTo(c.x() - 0.08 * r, c.y() + 0.26 * r);
    check.lineTo(c.x() + 0.36 * r, c.y() - 0.24 * r);
    painter.strokePath(check, QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    shapeDone();
    painter.restore();
}

} // namespace

double taskWaveEnergy(double progress, bool reduceMotion)
{
    if (reduceMotion)
        return 0;
    const double p = std::clamp(progress, 0.0, 1.0);
    return std::clamp(4 * p * (1 - p), 0.0, 1.0);
}

TaskWaveFillParts paintTaskWaveFill(QPainter &painter, QSizeF size, const TaskWaveFillInput &in)
{
    TaskWaveFillParts parts;
    const double p = std::clamp(in.progress, 0.0, 1.0);
    if (!(p > 0) || size.isEmpty())
        return parts;
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (in.direction == TaskWaveDirection::leftToRight) {
        painter.translate(w, 0);
        painter.scale(-1, 1);
    }
    const double e = taskWaveEnergy(p, in.reduceMotion);
    parts.energy = e;
    const double front = w * (1 - p);
    const double phi = in.wavePhase;
    const double seal = std::clamp(in.sealProgress, 0.0, 1.0);
    const AppV2Palette &pal = in.palette;
    const bool approve = in.tone == TaskWaveTone::approve;

    const bool waves = e > 0.01;
    const Wave one{13 * e, front - 26 * e, phi + 1.8, 1, -2};
    const Wave two{10 * e, front - 12 * e, phi + 4.2, 2, 1};
    const Wave main{7 * e, front, phi, 1, 2};
    double rightmost = waveRightmost(main, h);
    if (waves)
        rightmost = std::max({rightmost, waveRightmost(one, h), waveRightmost(two, h)});
    // The edge's widest pen reaches past the main wave; the strip holds it whole.
    CoveredBlock block(painter, size, waves ? std::max(rightmost, waveRightmost(main, h) + 8) : rightmost);

    if (waves) {
        if (approve) {
            block.fill(painter, one,
                       layerGradient(size, withOpacity(pal.accent, 0.12 * e), withOpacity(pal.violet, 0.08 * e)));
            block.fill(painter, two,
                       layerGradient(size, withOpacity(pal.accentSoft, 0.18 * e), withOpacity(pal.success, 0.14 * e)));
        } else {
            block.fill(painter, one,
                       layerGradient(size, withOpacity(pal.danger, 0.14 * e), withOpacity(pal.warning, 0.10 * e)));
            block.fill(painter, two,
                       layerGradient(size, withOpacity(pal.danger, 0.22 * e), withOpacity(pal.warning, 0.16 * e)));
        }
        parts.backgroundLayers = 2;
    }

    const double k = 1 - 0.55 * seal;
    QLinearGradient g(w, 0, 0, 0);
    if (approve) {
        g.setColorAt(0, withOpacity(blend(pal.accent, pal.success, seal), 0.38 * k));
        g.setColorAt(0.45, withOpacity(pal.accentSoft, 0.32 * k));
        g.setColorAt(0.82, withOpacity(pal.success, 0.30 * k));
        g.setColorAt(1.0, withOpacity(pal.success, (0.26 + 0.06 * seal) * k));
    } else {
        g.setColorAt(0, withOpacity(pal.danger, 0.42 * k));
        g.setColorAt(0.45, withOpacity(blend(pal.danger, pal.warning, 0.4), 0.34 * k));
        g.setColorAt(0.82, withOpacity(pal.warning, 0.30 * k));
        g.setColorAt(1.0, withOpacity(pal.warning, 0.24 * k));
    }
    block.fill(painter, main, g);
    const QColor edge = approve ? pal.success : pal.danger;
    const std::vector<std::pair<double, QColor>> pens = {
        {14, withOpacity(edge, 0.11 * e)}, {7, withOpacity(edge, 0.2 * e)}, {1.6, white(0.7 * e)}};
    block.strip(painter, waves ? &main : nullptr, pens);
    block.finish(painter);
    parts.body = true;

    if (waves) {
        if (!block.active()) {
            const QPainterPath edgePath = waveEdgePath(main, size);
            for (const auto &[width, colour] : pens) {
                // The curve turns gently at each of its points: plain joins
                // look the same as round ones there and cost far less to fill.
                painter.strokePath(edgePath, QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
            }
        }
        parts.edge = true;

        painter.setPen(Qt::NoPen);
        for (int i = 0; i < 9; ++i) {
            const double m = (i + 0.5) / 9;
            const double s = 0.5 + 0.5 * std::sin(2 * phi + 2.4 * i);
            const double cy = h * m;
            const double cx = front +
                              7 * e * (0.6 * std::sin(2.6 * pi * m + phi) + 0.4 * std::sin(5.1 * pi * m - 2 * phi)) +
                              (6 + 10 * double((37 * i) % 7) / 7) * e + 3 * std::sin(phi + i);
            const double r = 0.8 + 1.3 * e * s;
            painter.setBrush(white(0.75 * e * s));
            painter.drawEllipse(QPointF(cx, cy), r, r);
            ++parts.bubbles;
        }
    }

    if (seal > 0.01 && approve) {
        QLinearGradient sheen(0, 0, 0, h);
        sheen.setColorAt(0, white((pal.isDark() ? 0.05 : 0.22) * seal));
        sheen.setColorAt(0.55, white(0));
        // Below 55 % of the height the sheen is clear: it leaves those rows as they are.
        fillRectInBands(painter, QRectF(0, 0, w, std::min(h, 0.55 * h + 1)), sheen, confirm_paint::bandRows);
        parts.sheen = true;
        const double r = std::min(24.0, 0.24 * h);
        paintTaskLaurelSeal(painter, QPointF(w - 38, r + 16),
                            withOpacity(pal.success, (pal.isDark() ? 0.22 : 0.2) * seal), r);
        parts.seal = true;
    }
    painter.restore();
    return parts;
}

TaskRadiantRingParts paintTaskRadiantRing(QPainter &painter, QSizeF size, const TaskRadiantRingInput &in)
{
    TaskRadiantRingParts parts;
    const QPointF c(size.width() / 2, size.height() / 2);
    const double t = in.clock * 2 * pi;
    const double pulse = in.active ? 0.6 + 0.4 * std::sin(2 * t) : 0.0;
    const double q = std::clamp(in.reverse ? 1 - in.progress : in.progress, 0.0, 1.0);
    const double e = (in.active ? 0.55 + 0.45 * q : 0.35) * in.intensity;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    parts.baseRingOpacity = in.intensity > 0 ? 0.55 : 0.45;
    const QColor baseColour = withOpacity(in.color, parts.baseRingOpacity);
    constexpr double glowRadius = 25.5;
    constexpr double ringRadius = 16.5;
    QRadialGradient glow(c, glowRadius);
    glow.setColorAt(0.45, withOpacity(in.color, (in.isDark ? 0.34 : 0.26) * (e + 0.2 * pulse)));
    glow.setColorAt(1.0, withOpacity(in.color, 0));

    // The glow and the base ring are composed by hand on a canvas that takes
    // it; the rays never reach the base ring, so it may go before them.
    const bool composed = confirm_paint::takesLayers(painter);
    if (composed) {
        const QTransform device = painter.deviceTransform();
        const double scale = device.m22();
        const QPointF centre = device.map(c);
        const double reach = (in.intensity > 0 ? glowRadius : ringRadius + 1) + 1;
        confirm_paint::DeviceLayer layer(
            painter, device.mapRect(QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach)).toAlignedRect());
        if (in.intensity > 0) {
            // The glow's pixels are kept for the ring's size and place within a pixel.
            const QPoint anchor(int(std::floor(centre.x())), int(std::floor(centre.y())));
            const QPointF within = centre - QPointF(anchor);
            struct Kept {
                double scale = 0;
                QPointF within;
                QRect bounds;
                std::optional<confirm_paint::RadialDisc> disc;
            };
            thread_local Kept kept;
            const QRect bounds = layer.pixels().translated(-anchor);
            if (!kept.disc || kept.scale != scale || kept.within != within || kept.bounds != bounds)
                kept = {scale, within, bounds,
                        confirm_paint::RadialDisc(within, glowRadius * scale, glowRadius * scale, bounds)};
            kept.disc->blendInto(layer, confirm_paint::gradientTable(glow.stops()), anchor);
        }
        confirm_paint::blendRing(layer, centre, ringRadius * scale, scale, confirm_paint::engineColour(baseColour));
        layer.blendOnto(painter);
    }

    if (in.intensity > 0) {
        if (!composed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(c, glowRadius, glowRadius);
        }
        parts.glow = true;

        for (int i = 0; i < 12; ++i) {
            const double g = in.active ? 0.5 + 0.5 * std::sin(3 * t + 1.3 * i) : 0.6;
            const double opacity = (0.38 + 0.5 * g) * std::clamp(e, 0.0, 1.0);
            const double angle = (in.active ? t : 0.0) + i * pi / 6;
            const bool longRay = i % 2 == 0;
            const double inner = 19.7;
            const double outer = longRay ? inner + 4.2 + 3.2 * g * e : inner + 2.6 + 1.8 * g * e;
            const QPointF dir(std::cos(angle), std::sin(angle));
            painter.setPen(QPen(withOpacity(in.color, opacity), longRay ? 1.5 : 1.1, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(c + dir * inner, c + dir * outer);
            ++parts.rays;
        }
    }

    if (!composed) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(baseColour, 2));
        painter.drawEllipse(c, ringRadius, ringRadius);
    }

    const QRectF arcBox(c.x() - ringRadius, c.y() - ringRadius, 2 * ringRadius, 2 * ringRadius);
    QPen arcPen(in.color, 2.6, Qt::SolidLine, Qt::RoundCap);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(arcPen);
    // QPainter angles run counter-clockwise in 1/16 degree; ours run clockwise.
    const auto drawArc = [&](double start, double sweep) {
        painter.drawArc(arcBox, int(std::lround(-start * 180 / pi * 16)), int(std::lround(-sweep * 180 / pi * 16)));
        parts.arcStart = start;
        parts.arcSweep = sweep;
    };
    if (in.busy)
        drawArc(2 * t - pi / 2, 0.9 * pi);
    else if (q > 0)
        drawArc(-pi / 2, q * 2 * pi);
    painter.restore();
    return parts;
}

TaskSealBurstParts paintTaskSealBurst(QPainter &painter, QSizeF size, const TaskSealBurstInput &in)
{
    TaskSealBurstParts parts;
    const double a = in.progress;
    if (!(a > 0) || !(a < 1) || size.isEmpty())
        return parts;
    const double w = size.width();
    const double h = size.height();
    const QPointF o(in.originX, h / 2);
    const AppV2Palette &pal = in.palette;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const double s = easeInOutCubic(std::clamp(a / 0.75, 0.0, 1.0));
    if (a < 0.75) {
        const double left = -0.4 * w + 1.8 * w * s - 70;
        painter.save();
        painter.translate(0.35 * h / 2, 0);
        painter.shear(std::tan(-0.35), 0);
        QLinearGradient band(left, 0, left + 140, 0);
        band.setColorAt(0, white(0));
        band.setColorAt(0.5, white((pal.isDark() ? 0.16 : 0.42) * (1 - 0.6 * s)));
        band.setColorAt(1, white(0));
        fillRectInBands(painter, QRectF(left, 0, 140, h), band, 16);
        painter.restore();
        parts.sheen = true;
    }

    // On a canvas that takes them, the rings and the flash are composed by
    // hand and the sparks drawn opaque on a layer of their own, faded as one:
    // the sparks of one colour never touch, and all four share one opacity.
    const bool composed = confirm_paint::takesLayers(painter);
    const QTransform device = painter.deviceTransform();
    const double scale = device.m22();
    const QPointF centre = device.map(o);
    // The burst is not cut to the card: it reaches as far as the canvas.
    const QRect canvas = composed ? static_cast<const QImage *>(painter.device())->rect() : QRect();

    const struct {
        double start;
        QColor color;
    } rings[] = {{0.0, pal.success}, {0.14, pal.accent}};
    painter.setBrush(Qt::NoBrush);
    for (const auto &ring : rings) {
        const double m = std::clamp((a - ring.start) / (1 - ring.start), 0.0, 1.0);
        if (!(m > 0 && m < 1))
            continue;
        const double eased = easeOutCubic(m);
        const double radius = 24 + eased * 0.95 * std::max(w, h);
        const double width = (1 - eased) * 3.2 + 0.4;
        const QColor colour = withOpacity(ring.color, (1 - m) * 0.55);
        if (composed) {
            confirm_paint::DeviceLayer layer(
                painter, confirm_paint::ringBounds(centre, radius * scale, width * scale / 2, canvas));
            confirm_paint::blendRing(layer, centre, radius * scale, width * scale / 2,
                                     confirm_paint::engineColour(colour));
            layer.blendOnto(painter);
        } else {
            painter.setPen(QPen(colour, width));
            painter.drawEllipse(o, radius, radius);
        }
        ++parts.rings;
    }

    const double v = std::clamp(a / 0.7, 0.0, 1.0);
    if (v < 1) {
        const double u = easeOutQuart(v);
        const double f = 1 - v;
        const QColor colours[] = {pal.success, pal.accent, pal.warning, QColor(255, 255, 255)};
        // The sparks of one colour fly apart and never touch: each colour is
        // stroked as one path of its four sparks.
        QPainterPath sparks[4];
        for (int j = 0; j < 16; ++j) {
            const double angle = j * pi / 8 + 0.2 * std::sin(7.0 * j);
            const double k = 0.75 + 0.5 * double((53 * j) % 11) / 11;
            const double r0 = 22 + 70 * u * k;
            const double r1 = r0 + 2 + 14 * f * k;
            const QPointF dir(std::cos(angle), std::sin(angle));
            sparks[j % 4].moveTo(o + dir * r0);
            sparks[j % 4].lineTo(o + dir * r1);
            ++parts.sparks;
        }
        const double sparkWidth = 0.6 + 2 * f;
        if (composed) {
            QRectF reach;
            for (const QPainterPath &path : sparks)
                reach |= path.boundingRect();
            const double pad = sparkWidth / 2 + 1;
            confirm_paint::DeviceLayer layer(painter,
                                             device.mapRect(reach.adjusted(-pad, -pad, pad, pad)).toAlignedRect());
            if (!layer.isEmpty()) {
                QPainter p(&layer.image());
                p.setRenderHint(QPainter::Antialiasing);
                p.setTransform(device * QTransform::fromTranslate(-layer.pixels().left(), -layer.pixels().top()));
                for (int c = 0; c < 4; ++c)
                    p.strokePath(sparks[c], QPen(withOpacity(colours[c], 1), sparkWidth, Qt::SolidLine, Qt::RoundCap));
                p.end();
                layer.blendOnto(painter, qAlpha(confirm_paint::engineColour(withOpacity(colours[0], 0.9 * f))) / 255.0);
            }
        } else {
            for (int c = 0; c < 4; ++c)
                painter.strokePath(sparks[c],
                                   QPen(withOpacity(colours[c], 0.9 * f), sparkWidth, Qt::SolidLine, Qt::RoundCap));
        }
        const double side = 2 * (30 + 10 * u);
        QRadialGradient flash(o, side / 2);
        flash.setColorAt(0, white(0.6 * f));
        flash.setColorAt(1, withOpacity(pal.success, 0));
        const double radius = 20 + 10 * u;
        if (composed) {
            confirm_paint::DeviceLayer layer(
                painter, device.mapRect(QRectF(o.x() - radius - 1, o.y() - radius - 1, 2 * radius + 2, 2 * radius + 2))
                             .toAlignedRect());
            confirm_paint::blendRadialDisc(layer, centre, radius * scale, side / 2 * scale,
                                           confirm_paint::gradientTable(flash.stops()));
            layer.blendOnto(painter);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(flash);
            painter.drawEllipse(o, radius, radius);
        }
        parts.flash = true;
    }
    painter.restore();
    return parts;
}

bool canRoundTaskCardCorners(const QPainter &painter, QSizeF size)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || painter.hasClipping() ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() < 1)
        return false;
    // An edge inside a pixel is cut by the clip in every fill on its own,
    // which one cut afterwards does not give.
    const QRectF card = device.mapRect(QRectF(QPointF(0, 0), size));
    const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    return whole(card.left()) && whole(card.top()) && whole(card.right()) && whole(card.bottom());
}

void roundTaskCardCorners(QPainter &painter, QSizeF size, double radius)
{
    if (!(radius > 0) || size.isEmpty())
        return;
    const QTransform device = painter.deviceTransform();
    const QRect pixels = device.mapRect(QRectF(QPointF(0, 0), size)).toAlignedRect();
    if (pixels.isEmpty())
        return;
    // The mask: the rounded box as a clip would cover it, in device pixels.
    struct Mask {
        QRect pixels;
        QTransform device;
        QSizeF size;
        double radius = 0;
        QImage image;
    };
    thread_local Mask mask;
    if (mask.image.isNull() || mask.pixels != pixels || mask.device != device || mask.size != size ||
        mask.radius != radius) {
        mask = Mask{pixels, device, size, radius, QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied)};
        mask.image.fill(Qt::transparent);
        // Drawn through the clip itself, so that it covers each pixel as the clip would.
        QPainter p(&mask.image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setTransform(device * QTransform::fromTranslate(-pixels.left(), -pixels.top()));
        QPainterPath box;
        box.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
        p.setClipPath(box);
        p.fillRect(QRectF(QPointF(-1, -1), size + QSizeF(2, 2)), Qt::white);
    }
    const double scale = std::max(std::abs(device.m11()), std::abs(device.m22()));
    const int side = std::min({int(std::ceil(radius * scale)) + 2, pixels.width(), pixels.height()});
    painter.save();
    painter.setWorldTransform(device.inverted() * painter.worldTransform());
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    const QPoint corners[] = {pixels.topLeft(), QPoint(pixels.right() + 1 - side, pixels.top()),
                              QPoint(pixels.left(), pixels.bottom() + 1 - side),
                              QPoint(pixels.right() + 1 - side, pixels.bottom() + 1 - side)};
    const QRect cuts[] = {QRect(corners[0], QSize(side, side)), QRect(corners[1], QSize(side, side)),
                          QRect(corners[2], QSize(side, side)), QRect(corners[3], QSize(side, side))};
    for (const QRect &cut : cuts)
        painter.drawImage(cut, mask.image, cut.translated(-pixels.topLeft()));
    painter.restore();
}

void paintTaskLaurelSeal(QPainter &painter, QPointF c, const QColor &color, double r)
{
    if (!confirm_paint::takesLayers(painter)) {
        drawLaurel(painter, c, color, r, [] {});
        return;
    }
    // Its arcs and leaves overlap, each over the others in the seal's
    // translucent colour: the coverage of every shape is gathered once per
    // size and place within a pixel, and the seal composed from it at any opacity.
    const QTransform device = painter.deviceTransform();
    const QPointF at = device.map(c);
    const QPoint anchor(int(std::floor(at.x())), int(std::floor(at.y())));
    const QPointF within = at - QPointF(anchor);
    struct Entry {
        double r, m11, m22;
        QPointF within;
        QPoint anchor;
        std::shared_ptr<const confirm_paint::OverlapCoverage> coverage;
    };
    thread_local std::vector<Entry> cache;
    auto hit = std::find_if(cache.begin(), cache.end(), [&](const Entry &e) {
        return e.r == r && e.m11 == device.m11() && e.m22 == device.m22() && e.within == within;
    });
    if (hit == cache.end()) {
        const double reach = r + 9;
        const QRect pixels = device.mapRect(QRectF(c.x() - reach, c.y() - reach, 2 * reach, 2 * reach)).toAlignedRect();
        auto coverage = std::make_shared<const confirm_paint::OverlapCoverage>(
            painter, pixels, [&](QPainter &p, const std::function<void()> &shape) {
                drawLaurel(p, c, QColor(255, 255, 255), r, shape);
            });
        if (cache.size() >= 4)
            cache.erase(cache.begin());
        cache.push_back({r, device.m11(), device.m22(), within, anchor, std::move(coverage)});
        hit = cache.end() - 1;
    }
    const QPoint offset = anchor - hit->anchor;
    confirm_paint::DeviceLayer layer(painter, hit->coverage->pixels().translated(offset));
    hit->coverage->blendInto(layer, color, offset);
    layer.blendOnto(painter);
}

} // namespace orvane
