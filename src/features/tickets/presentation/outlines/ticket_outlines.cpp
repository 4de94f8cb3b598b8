#include "features/tickets/presentation/outlines/ticket_outlines.h"

#include "features/tickets/presentation/skins/ticket_skin.h"
#include "shared/design/canvas/blur.h"
#include "shared/design/canvas/color_alpha.h"
#include "shared/design/canvas/deterministic.h"
#include "shared/design/canvas/device_area.h"
#include "shared/design/canvas/path_measure.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

namespace orvane::tickets {
namespace {

constexpr double kTicketWidth = 300;
constexpr double kStubHeight = 84;
constexpr double kStubPerforationFromRight = 96;
// The header band's perforation line, on which the side notches centre.
constexpr double kNotchY = 54;
constexpr double kNotchRadius = 7;

// The strength (the colour's alpha) handed to the toolkit's elevation shadow:
// a soft shadow rather than a solid one.
constexpr double kShadowStrength = 0.28;

// A length rounded to the whole pixel the caches key on; nonsense is 0.
// A length as drawn: not finite or not positive is 0, and at most 1e6.
double drawnLength(double length)
{
    if (!std::isfinite(length) || length <= 0)
        return 0;
    return std::min(length, 1.0e6);
}

int roundedLength(double length)
{
    return int(std::lround(drawnLength(length)));
}

void zigTop(QPainterPath &path, double tooth, double depth)
{
    const int n = int(std::lround(kTicketWidth / tooth));
    const double pitch = kTicketWidth / n;
    path.moveTo(0, depth);
    for (int i = 0; i < n; ++i) {
        path.lineTo((i + 0.5) * pitch, 0);
        path.lineTo((i + 1) * pitch, depth);
    }
}

void zigBottom(QPainterPath &path, double h, double tooth, double depth)
{
    const int n = int(std::lround(kTicketWidth / tooth));
    const double pitch = kTicketWidth / n;
    path.lineTo(kTicketWidth, h - depth);
    for (int k = n; k >= 1; --k) {
        path.lineTo((k - 0.5) * pitch, h);
        path.lineTo((k - 1) * pitch, h - depth);
    }
}

// From (300, 47) down to (300, 61), biting a half disc into the paper.
void rightNotch(QPainterPath &path)
{
    path.arcTo(QRectF(kTicketWidth - kNotchRadius, kNotchY - kNotchRadius, 2 * kNotchRadius, 2 * kNotchRadius), 90,
               180);
}

// From (0, 61) up to (0, 47), likewise.
void leftNotch(QPainterPath &path)
{
    path.arcTo(QRectF(-kNotchRadius, kNotchY - kNotchRadius, 2 * kNotchRadius, 2 * kNotchRadius), 270, 180);
}

// The torn deckle edge. Every medieval ticket of one height draws the same
// numbers in the same order, so it has the same edge.
QPainterPath deckle(double h)
{
    canvas::SeededRandom random(4);
    const auto r = [&random] { return random.nextDouble(); };
    QPainterPath path;
    path.moveTo(0, 3 * r());
    for (double x = 10; x < kTicketWidth; x += 7 * r() + 8)
        path.lineTo(x, 3 * r());
    for (double y = 5; y < h - 4; y += 10 * r() + 12)
        path.lineTo(kTicketWidth - 2.6 * r(), y);
    for (double x = kTicketWidth; x > 0; x -= 7 * r() + 8)
        path.lineTo(x, h - 3.4 * r());
    for (double y = h - 5; y > 5; y -= 10 * r() + 12)
        path.lineTo(2.6 * r(), y);
    path.closeSubpath();
    return path;
}

double stubCornerRadius(TicketEra era)
{
    switch (era) {
    case TicketEra::medieval:
        return 3;
    case TicketEra::industrial:
        return 5;
    case TicketEra::modern:
        return 12;
    case TicketEra::future:
        return 2;
    }
    return 12;
}

// A cache of outlines by (era, rounded length). std::map's nodes never move,
// so a reference handed out stays valid; entries are never removed.
class OutlineCache {
public:
    template <typename Build> const QPainterPath &get(TicketEra era, int length, Build build)
    {
        const std::lock_guard lock(m_mutex);
        const auto key = std::make_pair(static_cast<int>(era), length);
        auto it = m_paths.find(key);
        if (it == m_paths.end())
            it = m_paths.emplace(key, build(era, length)).first;
        return it->second;
    }
    int size()
    {
        const std::lock_guard lock(m_mutex);
        return int(m_paths.size());
    }

private:
    std::mutex m_mutex;
    std::map<std::pair<int, int>, QPainterPath> m_paths;
};

OutlineCache &ticketCache()
{
    static OutlineCache cache;
    return cache;
}

OutlineCache &stubCache()
{
    static OutlineCache cache;
    return cache;
}

QColor shadowColour(const TicketSkin &skin)
{
    return canvas::withAlpha(QColor::fromRgba(skin.isDark ? 0xFF000000 : 0xFF14161C), kShadowStrength);
}

QPen outlinePen(const QColor &colour, double width)
{
    QPen pen(colour, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

QPainterPath buildPath(TicketEra era, int height)
{
    const double h = height;
    QPainterPath path;
    switch (era) {
    case TicketEra::modern:
        zigTop(path, 5, 2.4);
        path.lineTo(kTicketWidth, kNotchY - kNotchRadius);
        rightNotch(path);
        zigBottom(path, h, 5, 2.4);
        path.lineTo(0, kNotchY + kNotchRadius);
        leftNotch(path);
        path.closeSubpath();
        break;
    case TicketEra::industrial:
        zigTop(path, 6, 2.4);
        path.lineTo(kTicketWidth, kNotchY - kNotchRadius);
        rightNotch(path);
        path.lineTo(kTicketWidth, h);
        path.lineTo(0, h);
        path.lineTo(0, kNotchY + kNotchRadius);
        leftNotch(path);
        path.closeSubpath();
        break;
    case TicketEra::future:
        path.moveTo(0, 0);
        path.lineTo(282, 0);
        path.lineTo(300, 18);
        path.lineTo(300, 48);
        path.lineTo(294, 54);
        path.lineTo(300, 60);
        path.lineTo(300, h);
        path.lineTo(18, h);
        path.lineTo(0, h - 18);
        path.lineTo(0, 60);
        path.lineTo(6, 54);
        path.lineTo(0, 48);
        path.closeSubpath();
        break;
    case TicketEra::medieval:
        path = deckle(h);
        break;
    }
    return path;
}

QPainterPath buildStubPath(TicketEra era, int width)
{
    const double w = width;
    const double radius = stubCornerRadius(era);
    QPainterPath paper;
    paper.addRoundedRect(QRectF(0, 0, w, kStubHeight), radius, radius);
    const double x = w - kStubPerforationFromRight;
    QPainterPath bites;
    bites.addEllipse(QPointF(x, 0), kNotchRadius, kNotchRadius);
    bites.addEllipse(QPointF(x, kStubHeight), kNotchRadius, kNotchRadius);
    return paper.subtracted(bites);
}

const QPainterPath &ticketPath(TicketEra era, double height)
{
    return ticketCache().get(era, roundedLength(height), buildPath);
}

const QPainterPath &stubPath(TicketEra era, double width)
{
    return stubCache().get(era, roundedLength(width), buildStubPath);
}

int ticketPathCacheSize()
{
    return ticketCache().size();
}

int stubPathCacheSize()
{
    return stubCache().size();
}

void paintTicketCrest(QPainter &painter, const QRectF &rect)
{
    constexpr QRgb gold = 0xFFD9A441;
    constexpr QRgb navy = 0xFF1E3A6E;
    painter.save();
    painter.translate(rect.topLeft());
    painter.scale(rect.width() / 84.0, rect.height() / 98.0);
    painter.setPen(Qt::NoPen);

    QPainterPath shield;
    shield.moveTo(4, 4);
    shield.lineTo(80, 4);
    shield.lineTo(80, 50);
    shield.cubicTo(80, 75, 63, 87, 42, 94);
    shield.cubicTo(21, 87, 4, 75, 4, 50);
    shield.closeSubpath();
    painter.fillPath(shield, QColor::fromRgba(gold));

    const double s = (84.0 - 2 * 5) / 84.0;
    const QTransform inset(s, 0, 0, s, (1 - s) * 42, (1 - s) * 46);
    painter.fillPath(inset.map(shield), QColor::fromRgba(navy));

    QPainterPath chevron;
    chevron.moveTo(20, 62);
    chevron.lineTo(42, 38);
    chevron.lineTo(64, 62);
    painter.strokePath(chevron, outlinePen(QColor::fromRgba(gold), 7));

    painter.setBrush(QColor::fromRgba(gold));
    painter.drawEllipse(QPointF(27, 26), 5, 5);
    painter.drawEllipse(QPointF(57, 26), 5, 5);
    painter.drawEllipse(QPointF(42, 72), 4.5, 4.5);
    painter.restore();
}

namespace {

// The toolkit's elevation shadow, blurred on a grid k times coarser than the
// device's and laid back smoothly scaled: a blur of many device pixels hides
// the coarser grid, and a sheet-sized shadow costs a fraction of the exact one
// (k² fewer pixels, each with k times fewer taps). k keeps the key shadow's
// sigma at three coarse pixels or more.
void drawSoftShadow(QPainter &painter, const QPainterPath &path, const QColor &colour, double elevation)
{
    const QTransform toDevice = painter.combinedTransform();
    const double scale = std::sqrt(std::abs(toDevice.determinant()));
    const double keySigma = elevation * scale;
    const int k = std::clamp(int(keySigma / 3), 1, 4);
    if (k == 1 || path.isEmpty() || !(scale > 0)) {
        canvas::drawElevationShadow(painter, path, colour, elevation);
        return;
    }
    const int reach = int(std::ceil(3.5 * keySigma + elevation / 2 * scale)) + k;
    const QRect area = toDevice.map(path).boundingRect().toAlignedRect().adjusted(-reach, -reach, reach, reach) &
                       canvas::visibleDeviceRect(painter).adjusted(-reach, -reach, reach, reach);
    if (area.isEmpty())
        return;
    QImage coarse((area.width() + k - 1) / k, (area.height() + k - 1) / k, QImage::Format_ARGB32_Premultiplied);
    if (coarse.isNull())
        return;
    coarse.fill(0);
    {
        QPainter cp(&coarse);
        cp.setRenderHint(QPainter::Antialiasing);
        cp.setTransform(toDevice * QTransform::fromTranslate(-area.x(), -area.y()) *
                        QTransform::fromScale(1.0 / k, 1.0 / k));
        canvas::drawElevationShadow(cp, path, colour, elevation);
    }
    const QImage fine = coarse.scaled(coarse.size() * k, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    canvas::drawDeviceImage(painter, area.topLeft(), fine);
}

} // namespace

void paintTicketShadow(QPainter &painter, const TicketSkin &skin, double height)
{
    const QPainterPath &path = ticketPath(skin.era, height);
    if (skin.era == TicketEra::future) {
        const QColor accent = QColor::fromRgba(skin.accent);
        drawSoftShadow(painter, path, canvas::withAlpha(accent, kShadowStrength), 5);
        painter.strokePath(path, outlinePen(canvas::withAlpha(accent, 0.85), 1.2));
    } else {
        drawSoftShadow(painter, path, shadowColour(skin), 6);
        painter.strokePath(path, outlinePen(QColor::fromRgba(skin.paperEdge), 1.0));
    }
}

namespace {

// A stub's soft shadow as it lands on the device at one scale, kept per era,
// colour and width: a list of stubs blurs each look once. Drawn at a whole
// device pixel it gives the pixels of drawing the shadow in place.
struct StubShadowKey {
    TicketEra era;
    QRgb colour;
    int width;
    double scale;
    auto operator<=>(const StubShadowKey &) const = default;
};
struct StubShadow {
    QImage image;
    int margin = 0;
};

void drawStubShadow(QPainter &painter, const QPainterPath &path, const TicketSkin &skin, double width)
{
    const QColor colour = shadowColour(skin);
    const QTransform t = painter.combinedTransform();
    const double scale = t.m11();
    const bool wholePixel = t.type() <= QTransform::TxScale && t.m22() == scale && scale > 0 &&
                            t.dx() == std::round(t.dx()) && t.dy() == std::round(t.dy());
    if (!wholePixel) {
        drawSoftShadow(painter, path, colour, 3);
        return;
    }
    static std::mutex lock;
    static std::map<StubShadowKey, StubShadow> kept;
    const StubShadowKey key{skin.era, colour.rgba(), roundedLength(width), scale};
    StubShadow shadow;
    {
        std::lock_guard guard(lock);
        const auto it = kept.find(key);
        if (it != kept.end())
            shadow = it->second;
    }
    if (shadow.image.isNull()) {
        shadow.margin = int(std::ceil(24 * scale));
        const QRect bounds = QTransform::fromScale(scale, scale).map(path).boundingRect().toAlignedRect();
        shadow.image = QImage(bounds.right() + 1 + 2 * shadow.margin, bounds.bottom() + 1 + 2 * shadow.margin,
                              QImage::Format_ARGB32_Premultiplied);
        if (shadow.image.isNull()) {
            drawSoftShadow(painter, path, colour, 3);
            return;
        }
        shadow.image.fill(0);
        {
            QPainter sp(&shadow.image);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.setTransform(QTransform(scale, 0, 0, scale, shadow.margin, shadow.margin));
            drawSoftShadow(sp, path, colour, 3);
        }
        std::lock_guard guard(lock);
        // Widths follow the window: keep the few in use.
        if (kept.size() >= 24)
            kept.clear();
        kept.emplace(key, shadow);
    }
    // The image's device box, in the painter's own coordinates.
    const QRectF device(t.dx() - shadow.margin, t.dy() - shadow.margin, shadow.image.width(), shadow.image.height());
    painter.drawImage(t.inverted().mapRect(device), shadow.image);
}

} // namespace

void paintStub(QPainter &painter, const TicketSkin &skin, double width)
{
    const QPainterPath &path = stubPath(skin.era, width);
    drawStubShadow(painter, path, skin, width);
    painter.fillPath(path, QColor::fromRgba(skin.paper));
    painter.strokePath(path, outlinePen(QColor::fromRgba(skin.paperEdge), skin.era == TicketEra::future ? 1.1 : 0.9));

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(skin.perforation));
    const double x = roundedLength(width) - kStubPerforationFromRight;
    for (double y = 11; y < kStubHeight - 9; y += 5)
        painter.drawEllipse(QPointF(x, y), 1, 1);
    painter.restore();
}

void paintPerforation(QPainter &painter, const TicketSkin &skin, double width)
{
    width = drawnLength(width);
    const QColor colour = QColor::fromRgba(skin.perforation);
    switch (skin.era) {
    case TicketEra::medieval:
        painter.fillRect(QRectF(0, 0, width, 1), colour);
        break;
    case TicketEra::industrial:
    case TicketEra::modern: {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (double x = 1; x < width; x += 5)
            painter.drawEllipse(QPointF(x, 1), 1, 1);
        painter.restore();
        break;
    }
    case TicketEra::future:
        for (double x = 0; x < width; x += 7)
            painter.fillRect(QRectF(x, 0, 4, 1), colour);
        break;
    }
}

QPainterPath slotOutline(TicketEra era, const QSizeF &box)
{
    QPainterPath shape;
    const QRectF bounds(QPointF(0, 0), box);
    switch (era) {
    case TicketEra::medieval:
    case TicketEra::industrial:
        shape.addEllipse(bounds.adjusted(1, 1, -1, -1));
        break;
    case TicketEra::modern: {
        const double radius = box.height() / 2;
        shape.addRoundedRect(bounds.adjusted(1, 1, -1, -1), radius, radius);
        break;
    }
    case TicketEra::future:
        shape.addRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    }
    return shape;
}

void paintDashedOutline(QPainter &painter, const TicketSkin &skin, const QSizeF &box)
{
    static constexpr std::array<double, 2> dashes{4, 4};
    const QSizeF drawn(drawnLength(box.width()), drawnLength(box.height()));
    const QPainterPath dashed = canvas::dashPath(slotOutline(skin.era, drawn), dashes);
    painter.strokePath(dashed, outlinePen(QColor::fromRgba(skin.perforation), 1.5));
}

} // namespace orvane::tickets
