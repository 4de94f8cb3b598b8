/*
 * Paints a wallpaper tile as a clipped rounded shape with a colour or gradient fill and a doodle
 * pattern on top, and keeps the costly parts of the pattern between paints. A property change on
 * the item schedules a repaint, which asks the cache for a bitmap; only when that is missing does
 * the cache look for a layout, and only when that is missing too is one computed. Both lists are
 * ordered by use, with the newest entry at the end.
 */
#include "features/settings/presentation/appearance/wallpaper_swatch.h"

#include "core/providers/ui_providers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace orvane::settings {

namespace {

// Rounds each side on its own: 159.6 becomes 160, while NaN, infinity, zero, negatives and
// anything above maxSide become 0. The checks come before lround, so its result always fits an
// int.
QSize wholePixels(QSizeF size)
{
    const auto whole = [](double v) {
        return std::isfinite(v) && v > 0 && v <= doodle::OrvaneDoodlePainter::maxSide ? int(std::lround(v)) : 0;
    };
    return QSize(whole(size.width()), whole(size.height()));
}

} // namespace

WallpaperLayoutCache &WallpaperLayoutCache::instance()
{
    static WallpaperLayoutCache cache;
    return cache;
}

std::shared_ptr<const doodle::DoodleLayout> WallpaperLayoutCache::obtain(QSizeF size)
{
    const QSize key = wholePixels(size);
    for (qsizetype i = 0; i < m_layouts.size(); ++i) {
        if (m_layouts[i].size == key) {
            // A hit moves to the end of the list, which keeps the front entry the least recently
            // used.
            Laid entry = m_layouts.takeAt(i);
            auto layout = entry.layout;
            m_layouts.append(std::move(entry));
            return layout;
        }
    }
    // The key holds no ink, so one layout serves all colours; black only fills the constructor
    // argument, and pattern() strokes with its own painter.
    auto layout = std::make_shared<const doodle::DoodleLayout>(
        doodle::OrvaneDoodlePainter(Qt::black, patternScale).layout(QSizeF(key)));
    ++m_layoutsMade;
    m_layouts.append({key, layout});
    // Dropping an entry leaves callers unharmed, as they share ownership of the layout.
    while (m_layouts.size() > layoutCapacity)
        m_layouts.removeFirst();
    return layout;
}

QImage WallpaperLayoutCache::pattern(QSizeF size, double ratio, QColor ink)
{
    const QSize laid = wholePixels(size);
    // NaN, infinity and ratios of 0 or less count as 1; the cap of 4 bounds the bitmap's memory.
    const double r = ratio > 0 && std::isfinite(ratio) ? std::min(ratio, 4.0) : 1.0;
    // Two decimals of the ratio enter the key, so 1.499 and 1.501 share the bitmap made for
    // whichever came first.
    const QString key = QString::number(laid.width()) + u'x' + QString::number(laid.height()) + u'@' +
                        QString::number(r, 'f', 2) + u'|' + QString::number(quint32(ink.rgba()));
    for (qsizetype i = 0; i < m_bitmaps.size(); ++i) {
        if (m_bitmaps[i].key == key) {
            Stroked entry = m_bitmaps.takeAt(i);
            QImage image = entry.image;
            m_bitmaps.append(std::move(entry));
            return image;
        }
    }
    // Rounding up keeps the last partial pixel: 101 units at ratio 1.5 need 152 pixels, not 151.
    const QSize pixels(int(std::ceil(laid.width() * r)), int(std::ceil(laid.height() * r)));
    QImage image;
    if (!pixels.isEmpty()) {
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Set before the painter opens, so the layout is stroked in tile units and the image later
        // draws at tile size.
        image.setDevicePixelRatio(r);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        doodle::OrvaneDoodlePainter(ink, patternScale).paint(painter, *obtain(size));
    }
    ++m_bitmapsMade;
    // A null image for an empty size is kept and counted like any other, so asking again is a hit.
    m_bitmaps.append({key, image});
    while (m_bitmaps.size() > bitmapCapacity)
        m_bitmaps.removeFirst();
    return image;
}

void WallpaperLayoutCache::clear()
{
    m_layouts.clear();
    m_bitmaps.clear();
    m_layoutsMade = 0;
    m_bitmapsMade = 0;
}

AppearanceWallpaperSwatch::AppearanceWallpaperSwatch(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppearanceWallpaperSwatch::setPresetId(const QString &id)
{
    // An unchanged value neither signals nor repaints. The four properties share lookChanged, so a
    // change to one re-evaluates bindings on all of them.
    if (id == m_presetId)
        return;
    m_presetId = id;
    emit lookChanged();
    update();
}

void AppearanceWallpaperSwatch::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit lookChanged();
    update();
}

void AppearanceWallpaperSwatch::setPageBackground(const QColor &color)
{
    if (color == m_pageBackground)
        return;
    m_pageBackground = color;
    emit lookChanged();
    update();
}

void AppearanceWallpaperSwatch::setRadius(double radius)
{
    if (radius == m_radius)
        return;
    m_radius = radius;
    emit lookChanged();
    update();
}

void AppearanceWallpaperSwatch::paint(QPainter *painter)
{
    paintTile(*painter, size(), m_presetId, m_dark, m_pageBackground, m_radius, true);
}

void AppearanceWallpaperSwatch::paintTile(QPainter &painter, QSizeF size, const QString &presetId, bool dark,
                                          QColor pageBackground, double radius, bool kept)
{
    // Written as a negation so that a NaN side, for which every comparison is false, also returns
    // here.
    if (!(size.width() > 0) || !(size.height() > 0))
        return;
    const ChatBackgroundPreset &preset = ChatBackgroundPreset::byId(presetId);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    painter.setClipPath(shape);
    const QList<QColor> colors = preset.colorsFor(pageBackground, dark);
    if (colors.size() >= 2) {
        QLinearGradient gradient(QPointF(0, 0), QPointF(size.width(), size.height()));
        // Stops are spread evenly: three colours land at 0, 0.5 and 1. The branch needs two or
        // more, so the divisor is never 0.
        for (qsizetype i = 0; i < colors.size(); ++i)
            gradient.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
        painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
    } else if (!colors.isEmpty()) {
        painter.fillRect(QRectF(QPointF(0, 0), size), colors.first());
    }
    // A preset without an ink for this brightness shows its fill alone.
    if (const auto ink = preset.inkFor(dark)) {
        if (kept) {
            // A painted item's image keeps ratio 1 and scales the painter
            // instead: the pattern's pixels follow the device transform.
            const QTransform device = painter.deviceTransform();
            // The length of the transformed x axis gives the scale even under rotation: a scale of
            // 2 turned by 90 degrees has m11 = 0 and m12 = 2, so 2. A shrinking transform still
            // uses 1.
            const double ratio = std::max(1.0, std::hypot(device.m11(), device.m12()));
            painter.drawImage(QPointF(0, 0), WallpaperLayoutCache::instance().pattern(size, ratio, *ink));
        } else
            doodle::OrvaneDoodlePainter(*ink, WallpaperLayoutCache::patternScale)
                .paint(painter, QSizeF(wholePixels(size)));
    }
    // Gives the caller's painter back without the tile's clip and render hint.
    painter.restore();
}

} // namespace orvane::settings
