#include "shared/widgets/avatar/user_avatar_item.h"
#include "shared/widgets/shapes/continuous_rect.h"

#include "shared/widgets/avatar/avatar_image_cache.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <cmath>

namespace orvane {

UserAvatarCore::UserAvatarCore(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
}

UserAvatarCore::~UserAvatarCore()
{
    *m_alive = false;
}

std::optional<QString> UserAvatarCore::specValue() const
{
    const QString trimmed = m_spec.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

void UserAvatarCore::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit nameChanged();
    update();
}

void UserAvatarCore::setSpec(const QString &spec)
{
    if (spec == m_spec)
        return;
    m_spec = spec;
    emit specChanged();
    resolveImage();
    update();
}

void UserAvatarCore::setOutlineColor(const QColor &color)
{
    if (color == m_outline)
        return;
    m_outline = color;
    emit outlineColorChanged();
    update();
}

void UserAvatarCore::setLocalFile(const QString &path)
{
    if (path == m_localFile)
        return;
    m_localFile = path;
    emit localFileChanged();
    resolveImage();
    update();
}

void UserAvatarCore::setSpaceStyle(bool on)
{
    if (on == m_spaceStyle)
        return;
    m_spaceStyle = on;
    emit spaceStyleChanged();
    update();
}

void UserAvatarCore::setSpaceFill(const QColor &c)
{
    if (c == m_spaceFill)
        return;
    m_spaceFill = c;
    emit spaceFillChanged();
    update();
}

void UserAvatarCore::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    PaintedPictureItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size() && !m_imagePath.isEmpty())
        showFile(m_imagePath);
}

void UserAvatarCore::showFile(const QString &path)
{
    m_imagePath = path;
    const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int edge = std::max(1, static_cast<int>(std::lround(std::max(width(), 1.0) * dpr)));
    QImageReader reader(path);
    const QSize original = reader.size();
    if (original.isValid() && original.width() > 0 && original.height() > 0) {
        // Decoded at the drawn size, covering the square.
        const double scale = std::max(double(edge) / original.width(), double(edge) / original.height());
        if (scale < 1)
            reader.setScaledSize(QSize(std::max(1, int(std::lround(original.width() * scale))),
                                       std::max(1, int(std::lround(original.height() * scale)))));
    }
    const QImage decoded = reader.read();
    const bool had = !m_image.isNull();
    m_image = decoded; // a decoding error shows the fallback
    if (had != !m_image.isNull())
        emit imageChanged();
    update();
}

void UserAvatarCore::resolveImage()
{
    ++m_request;
    if (!m_localFile.isEmpty()) {
        showFile(m_localFile);
        return;
    }
    const auto spec = specValue();
    const auto reference = AvatarSpec::imageReference(spec);
    if (!reference) {
        m_imagePath.clear();
        if (!m_image.isNull()) {
            m_image = QImage();
            emit imageChanged();
        }
        return;
    }
    if (auto ready = AvatarImageCache::peek(*reference)) {
        showFile(*ready);
        return;
    }
    // Keep the previous picture while a new one loads (the fallback when there was none).
    const quint64 request = m_request;
    std::weak_ptr<bool> alive = m_alive;
    AvatarImageCache::load(*reference, AvatarSpec::imageUrlForReference(*reference),
                           [this, alive, request](const std::optional<QString> &file) {
                               auto token = alive.lock();
                               if (!token || !*token || request != m_request)
                                   return;
                               if (file) {
                                   showFile(*file);
                               } else if (!m_image.isNull()) {
                                   m_image = QImage();
                                   m_imagePath.clear();
                                   emit imageChanged();
                                   update();
                               }
                           });
}

void UserAvatarCore::paintFallback(QPainter *painter, double side, const QString &name,
                                   const std::optional<QString> &spec, const QColor &outline)
{
    const AvatarLook look = AvatarSpec::lookFor(spec);
    const QRectF box(0, 0, side, side);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(outline.isValid() && outline.alpha() > 0 ? QPen(outline, 1) : Qt::NoPen);
    painter->setBrush(look.fill);
    const QRectF shape = box.adjusted(0.5, 0.5, -0.5, -0.5);
    if (look.roundedSquare)
        painter->drawPath(shapes::continuousRect(shape, side * 0.3));
    else
        painter->drawEllipse(shape);

    painter->setPen(Qt::white);
    painter->setBrush(Qt::NoBrush);
    using C = AvatarLook::Content;
    if (look.content == C::initial) {
        QFont font = painter->font();
        font.setPixelSize(std::max(1, int(std::lround(side * 0.4))));
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->drawText(box, Qt::AlignCenter, AvatarSpec::initialOf(name));
        return;
    }
    const double icon = side * 0.55;
    const QPointF c = box.center();
    painter->setPen(QPen(Qt::white, std::max(1.0, side * 0.05), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (look.content == C::hexagon) {
        QPolygonF hex;
        for (int i = 0; i < 6; ++i) {
            const double a = M_PI / 3 * i + M_PI / 6;
            hex << c + QPointF(std::cos(a), std::sin(a)) * icon / 2;
        }
        painter->drawPolygon(hex);
    } else if (look.content == C::orbit) {
        painter->setBrush(Qt::white);
        painter->drawEllipse(c, icon * 0.12, icon * 0.12);
        for (int i = 0; i < 8; ++i) {
            const double a = M_PI / 4 * i;
            painter->drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * icon * 0.42, icon * 0.05, icon * 0.05);
        }
    } else {
        QPolygonF tri;
        tri << c + QPointF(0, -icon / 2) << c + QPointF(icon / 2, icon * 0.38) << c + QPointF(-icon / 2, icon * 0.38);
        painter->drawPolygon(tri);
    }
}

void UserAvatarCore::paint(QPainter *painter)
{
    const double side = std::min(width(), height());
    if (side <= 0)
        return;
    if (!m_image.isNull()) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addEllipse(QRectF(0, 0, side, side));
        painter->save();
        painter->setClipPath(clip);
        const QSizeF src = m_image.size();
        const double scale = std::max(side / src.width(), side / src.height());
        const QSizeF drawn = src * scale;
        painter->drawImage(
            QRectF((side - drawn.width()) / 2, (side - drawn.height()) / 2, drawn.width(), drawn.height()), m_image);
        painter->restore();
        if (m_outline.isValid() && m_outline.alpha() > 0) {
            painter->setPen(QPen(m_outline, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
        }
        return;
    }
    if (m_spaceStyle) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_spaceFill);
        painter->drawEllipse(QRectF(0, 0, side, side));
        QFont font = painter->font();
        font.setPixelSize(std::max(1, int(std::lround(side * 0.42))));
        font.setWeight(QFont::DemiBold);
        painter->setFont(font);
        painter->setPen(Qt::white);
        painter->drawText(QRectF(0, 0, side, side), Qt::AlignCenter, AvatarSpec::initialOf(m_name));
        return;
    }
    paintFallback(painter, side, m_name, specValue(), m_outline);
}

} // namespace orvane
