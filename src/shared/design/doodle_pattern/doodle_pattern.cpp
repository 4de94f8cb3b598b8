#include "shared/design/doodle_pattern/doodle_pattern.h"

#include "shared/design/canvas/deterministic.h"
#include "shared/design/doodle_pattern/doodle_icons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <thread>

// Every length here is IEEE double arithmetic in the written order (this
// file is built without fused multiply-adds): the ceilings and floors of the
// layout depend on it, and the picture must be the same on every machine.

namespace orvane::doodle {

namespace {

constexpr std::uint32_t seed = 20261024;
constexpr double bucketSide = 24;

// The unit paths of both tables for one paint: a routine appends the same
// subpaths every time, so each drawing strokes its table's path. Each paint
// builds its own: a path caches what the paint engine derives from it, so
// paints on other threads must not share one.
struct UnitPaths {
    std::array<QPainterPath, iconCount> icons;
    std::array<QPainterPath, fillerCount> fillers;

    UnitPaths()
    {
        for (int i = 0; i < iconCount; ++i)
            doodle::icons()[std::size_t(i)](icons[std::size_t(i)]);
        for (int i = 0; i < fillerCount; ++i)
            doodle::fillers()[std::size_t(i)](fillers[std::size_t(i)]);
    }
};

double effectiveScale(double scale)
{
    // NaN fails the comparison and takes the minimum too.
    return scale > OrvaneDoodlePainter::minScale ? scale : OrvaneDoodlePainter::minScale;
}

// The working state of one layout: the generator, the placed list and a grid
// of 24 × 24 buckets two columns and rows wider than the canvas on each side.
// A bucket is a chain through `next` of positions in the placed list.
class Layouter {
public:
    Layouter(double width, double height, double scale)
        : m_w(width), m_h(height), m_s(scale), m_columns(int(std::ceil(width / bucketSide)) + 4),
          m_rows(int(std::ceil(height / bucketSide)) + 4), m_head(std::size_t(m_columns) * std::size_t(m_rows), -1)
    {}

    void scatter(std::int64_t attempts, double minScale, double maxScale, bool filler, double gap)
    {
        const double f = filler ? 0.5 : 0.6;
        const int n = filler ? fillerCount : iconCount;
        for (std::int64_t a = 0; a < attempts; ++a) {
            const double u1 = m_rand.next();
            const double x = u1 * (m_w + 24) - 12;
            const double u2 = m_rand.next();
            const double y = u2 * (m_h + 24) - 12;
            const double u3 = m_rand.next();
            const double size = (m_s * 30) * (minScale + (maxScale - minScale) * u3);
            const double radius = size * f + gap * m_s;
            if (!fits(x, y, radius))
                continue;
            const double u4 = m_rand.next();
            // u reaches 1 at one state of the period: keep the index in the table.
            int index = std::min(int(std::floor(u4 * n)), n - 1);
            if (!filler) {
                if (index == m_lastIcon)
                    index = (index + 7) % iconCount;
                m_lastIcon = index;
            }
            const double u5 = m_rand.next();
            const double angle = (u5 * 70 - 35) * std::numbers::pi / 180;
            const int position = int(m_placed.size());
            m_placed.push_back({x, y, size, radius, angle, index, filler});
            const std::size_t bucket = cellOf(x, y);
            m_next.push_back(m_head[bucket]);
            m_head[bucket] = position;
        }
    }

    std::vector<Placed> take() { return std::move(m_placed); }
    std::size_t placedCount() const { return m_placed.size(); }

private:
    std::size_t cellOf(double x, double y) const
    {
        const int column = std::clamp(int(std::floor(x / bucketSide)) + 2, 0, m_columns - 1);
        const int row = std::clamp(int(std::floor(y / bucketSide)) + 2, 0, m_rows - 1);
        return std::size_t(row) * std::size_t(m_columns) + std::size_t(column);
    }

    // No placed keep-out circle overlaps (x, y, r); circles that just touch
    // pass. Only the buckets within reach of the largest radius are read.
    bool fits(double x, double y, double r) const
    {
        // Capped at the grid's own extent, so that a huge scale cannot
        // overflow the bucket arithmetic.
        const int reach = int(std::min(std::ceil((r + m_s * 40) / bucketSide), double(m_columns + m_rows)));
        const int cx = int(std::floor(x / bucketSide)) + 2;
        const int cy = int(std::floor(y / bucketSide)) + 2;
        const int rowFirst = std::max(cy - reach, 0);
        const int rowLast = std::min(cy + reach, m_rows - 1);
        const int columnFirst = std::max(cx - reach, 0);
        const int columnLast = std::min(cx + reach, m_columns - 1);
        for (int row = rowFirst; row <= rowLast; ++row) {
            for (int column = columnFirst; column <= columnLast; ++column) {
                for (int i = m_head[std::size_t(row) * std::size_t(m_columns) + std::size_t(column)]; i >= 0;
                     i = m_next[std::size_t(i)]) {
                    const Placed &p = m_placed[std::size_t(i)];
                    const double dx = p.x - x;
                    const double dy = p.y - y;
                    const double d = p.radius + r;
                    if (d * d > dx * dx + dy * dy)
                        return false;
                }
            }
        }
        return true;
    }

    double m_w, m_h, m_s;
    int m_columns, m_rows;
    canvas::Lcg31 m_rand{seed};
    std::vector<Placed> m_placed;
    std::vector<int> m_head;
    std::vector<int> m_next;
    int m_lastIcon = -1;
};

} // namespace

OrvaneDoodlePainter::OrvaneDoodlePainter(QColor color, double scale) : m_color(color), m_scale(effectiveScale(scale)) {}

DoodleLayout OrvaneDoodlePainter::layout(QSizeF size) const
{
    DoodleLayout out;
    const double w = size.width();
    const double h = size.height();
    if (!(w > 0) || !(h > 0) || !(w <= maxSide) || !(h <= maxSide))
        return out;
    const double s = m_scale;
    const double area = (w + 24) * (h + 24);
    const double q = s * s;
    out.attempts = {std::int64_t(std::ceil(area / (q * 22500))) * 3, std::int64_t(std::ceil(area / (q * 3600))) * 3,
                    std::int64_t(std::ceil(area / (q * 676))) * 2};

    Layouter layouter(w, h, s);
    layouter.scatter(out.attempts[0], 1.15, 1.45, false, 12);
    out.placedPerPass[0] = int(layouter.placedCount());
    layouter.scatter(out.attempts[1], 0.72, 1.0, false, 9);
    out.placedPerPass[1] = int(layouter.placedCount()) - out.placedPerPass[0];
    layouter.scatter(out.attempts[2], 0.22, 0.36, true, 6);
    out.placedPerPass[2] = int(layouter.placedCount()) - out.placedPerPass[0] - out.placedPerPass[1];
    out.placed = layouter.take();
    return out;
}

namespace {

// Where a drawing's unit box goes: its centre (12, 12) onto the drawing's
// centre, turned by its angle and scaled to its size.
QTransform placement(const Placed &p)
{
    const double k = p.size / 24;
    QTransform local;
    local.translate(p.x, p.y);
    local.rotateRadians(p.angle);
    local.scale(k, k);
    local.translate(-12, -12);
    return local;
}

// Strokes the drawings over the painter's present world transform.
void strokeAll(QPainter &painter, const std::vector<const Placed *> &drawings, QColor color)
{
    const UnitPaths paths;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    QPen pen(color);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    const QTransform base = painter.worldTransform();
    for (const Placed *p : drawings) {
        const double k = p->size / 24;
        pen.setWidthF(OrvaneDoodlePainter::strokeWidth / k);
        painter.setPen(pen);
        painter.setWorldTransform(placement(*p) * base);
        painter.drawPath(p->filler ? paths.fillers[std::size_t(p->index)] : paths.icons[std::size_t(p->index)]);
    }
    painter.restore();
}

std::vector<const Placed *> allOf(const std::vector<Placed> &placed)
{
    std::vector<const Placed *> out;
    out.reserve(placed.size());
    for (const Placed &p : placed)
        out.push_back(&p);
    return out;
}

} // namespace

void OrvaneDoodlePainter::paint(QPainter &painter, QSizeF size) const
{
    const DoodleLayout laid = layout(size);
    if (!laid.placed.empty())
        strokeAll(painter, allOf(laid.placed), m_color);
}

void OrvaneDoodlePainter::paint(QPainter &painter, const DoodleLayout &layout) const
{
    if (!layout.placed.empty())
        strokeAll(painter, allOf(layout.placed), m_color);
}

void OrvaneDoodlePainter::rasterize(QImage &image, QSizeF size, int threads) const
{
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const DoodleLayout laid = layout(size);
    if (laid.placed.empty())
        return;
    const double ratio = image.devicePixelRatio();
    // Strips across the longer side: the drawings two strips share (stroked
    // in both) are fewer the wider a strip is.
    const bool columns = image.width() >= image.height();
    const int extent = columns ? image.width() : image.height();
    int strips = threads > 0 ? threads : int(std::thread::hardware_concurrency());
    // Strips of at least 64 pixels: below that the shared drawings cost more
    // than the threads save.
    strips = std::clamp(std::min(strips, extent / 64), 1, 16);
    if (strips == 1) {
        QPainter painter(&image);
        strokeAll(painter, allOf(laid.placed), m_color);
        return;
    }
    // The device pixels along the split each drawing can touch: its path's
    // control points (which hold the curves) turned into place, and half a
    // stroke around.
    const UnitPaths paths;
    std::vector<std::pair<double, double>> reach;
    reach.reserve(laid.placed.size());
    for (const Placed &p : laid.placed) {
        const QPainterPath &path = p.filler ? paths.fillers[std::size_t(p.index)] : paths.icons[std::size_t(p.index)];
        const QRectF box = placement(p).mapRect(path.controlPointRect());
        const double first = columns ? box.left() : box.top();
        const double last = columns ? box.right() : box.bottom();
        reach.emplace_back((first - strokeWidth) * ratio - 2, (last + strokeWidth) * ratio + 2);
    }
    // Each strip strokes the drawings that can reach it, in placement order,
    // into its own pixels of the image, shifted by whole device pixels.
    uchar *const bits = image.bits();
    const qsizetype pitch = image.bytesPerLine();
    const auto stroke = [&](int strip) {
        const int from = extent * strip / strips;
        const int to = extent * (strip + 1) / strips;
        std::vector<const Placed *> drawings;
        for (std::size_t i = 0; i < laid.placed.size(); ++i) {
            if (reach[i].second >= from && reach[i].first <= to)
                drawings.push_back(&laid.placed[i]);
        }
        QImage part = columns ? QImage(bits + qsizetype(from) * 4, to - from, image.height(), pitch, image.format())
                              : QImage(bits + qsizetype(from) * pitch, image.width(), to - from, pitch, image.format());
        QPainter painter(&part);
        painter.setWorldTransform(columns ? QTransform(ratio, 0, 0, ratio, -from, 0)
                                          : QTransform(ratio, 0, 0, ratio, 0, -from));
        strokeAll(painter, drawings, m_color);
    };
    std::vector<std::thread> workers;
    workers.reserve(std::size_t(strips - 1));
    for (int strip = 1; strip < strips; ++strip)
        workers.emplace_back(stroke, strip);
    stroke(0);
    for (std::thread &worker : workers)
        worker.join();
}

bool OrvaneDoodlePainter::shouldRepaint(const OrvaneDoodlePainter &old) const
{
    return old.m_color.rgba() != m_color.rgba() || old.m_scale != m_scale;
}

} // namespace orvane::doodle
