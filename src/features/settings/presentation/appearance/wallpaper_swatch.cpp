#include "features/settings/presentation/appearance/wallpaper_swatch.h"

#include "core/providers/ui_providers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace orvane::settings {

namespace {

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
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].size == key) {
            Entry entry = m_entries.takeAt(i);
            auto layout = entry.layout;
            m_entries.append(std::move(entry));
            return layout;
        }
    }
    auto layout = std::make_shared<const doodle::DoodleLayout>(
        doodle::OrvaneDoodlePainter(Qt::black, patternScale).layout(QSizeF(key)));
    ++m_made;
    m_entries.append({key, layout});
    while (m_entries.size() > capacity)
        m_entries.removeFirst();
    return layout;
}

void WallpaperLayoutCache::clear()
{
    m_entries.clear();
    m_made = 0;
}

AppearanceWallpaperSwatch::AppearanceWallpaperSwatch(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AppearanceWallpaperSwatch::setPresetId(const QString &id)
{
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
    const QSizeF area = size();
    const ChatBackgroundPreset &preset = ChatBackgroundPreset::byId(m_presetId);
    std::shared_ptr<const doodle::DoodleLayout> layout;
    if (preset.inkFor(m_dark))
        layout = WallpaperLayoutCache::instance().obtain(area);
    paintTile(*painter, area, m_presetId, m_dark, m_pageBackground, m_radius, layout.get());
}

void AppearanceWallpaperSwatch::paintTile(QPainter &painter, QSizeF size, const QString &presetId, bool dark,
                                          QColor pageBackground, double radius, const doodle::DoodleLayout *layout)
{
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
        for (qsizetype i = 0; i < colors.size(); ++i)
            gradient.setColorAt(double(i) / double(colors.size() - 1), colors[i]);
        painter.fillRect(QRectF(QPointF(0, 0), size), gradient);
    } else if (!colors.isEmpty()) {
        painter.fillRect(QRectF(QPointF(0, 0), size), colors.first());
    }
    if (const auto ink = preset.inkFor(dark)) {
        const doodle::OrvaneDoodlePainter doodle(*ink, WallpaperLayoutCache::patternScale);
        if (layout)
            doodle.paint(painter, *layout);
        else
            doodle.paint(painter, QSizeF(wholePixels(size)));
    }
    painter.restore();
}

} // namespace orvane::settings
