/*
 * Paints a hue and saturation field dimmed by the value, and turns mouse and touch input into one
 * stream of pointer signals. Input does not change the colour here: the handlers emit positions in
 * item coordinates, and a new colour comes in through the setters, which ask for a repaint. m_down
 * holds the ids that went down and are not yet released, so that a normal release and a lost grab
 * do not both report the same pointer.
 */
#include "features/settings/presentation/sticker/sticker_color_field.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTouchEvent>
#include <algorithm>

namespace orvane::settings {

namespace {

constexpr double kRadius = 12;
constexpr double kMarker = 16;
// The id reported for the mouse.
constexpr int kMousePointer = -1;

} // namespace

StickerColorFieldItem::StickerColorFieldItem(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
    setAntialiasing(true);
    // Reachable by keyboard: the page moves the marker with the arrows.
    setActiveFocusOnTab(true);
}

void StickerColorFieldItem::setHue(double hue)
{
    // qFuzzyCompare() is relative and of no use when one side is 0, so both sides are moved up by
    // 1. The value is stored as given; paintField() limits it.
    if (qFuzzyCompare(hue + 1, m_hue + 1))
        return;
    m_hue = hue;
    emit colorChanged();
    update();
}

void StickerColorFieldItem::setSaturation(double saturation)
{
    if (qFuzzyCompare(saturation + 1, m_saturation + 1))
        return;
    m_saturation = saturation;
    emit colorChanged();
    update();
}

void StickerColorFieldItem::setValue(double value)
{
    if (qFuzzyCompare(value + 1, m_value + 1))
        return;
    m_value = value;
    emit colorChanged();
    update();
}

void StickerColorFieldItem::paintField(QPainter &painter, QSizeF size, double hue, double saturation, double value)
{
    if (size.isEmpty())
        return;
    const QRectF area(QPointF(0, 0), size);
    QPainterPath rounded;
    rounded.addRoundedRect(area, kRadius, kRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(rounded);
    QLinearGradient hues(area.topLeft(), area.topRight());
    const QRgb stops[] = {0xFFFF0000, 0xFFFFFF00, 0xFF00FF00, 0xFF00FFFF, 0xFF0000FF, 0xFFFF00FF, 0xFFFF0000};
    // Stop i stands for hue i × 60: green is i = 2 at 2/6, where the marker for hue 120 falls.
    for (int i = 0; i < 7; ++i)
        hues.setColorAt(i / 6.0, QColor::fromRgb(stops[i]));
    painter.fillRect(area, hues);
    QLinearGradient white(area.topLeft(), area.bottomLeft());
    // The clear end is white too, so only the opacity changes on the way down.
    white.setColorAt(0, QColor(255, 255, 255, 0));
    white.setColorAt(1, QColor(255, 255, 255, 255));
    painter.fillRect(area, white);
    // Value 0.7 lays black over the field at alpha 0.3; value 1 needs no fill.
    const double dark = std::clamp(1 - value, 0.0, 1.0);
    if (dark > 0)
        painter.fillRect(area, QColor::fromRgbF(0, 0, 0, float(dark)));
    painter.restore();

    // The marker comes after restore(), so the rounded clip does not cut it at the edges. On a 200
    // × 100 field, hue 180 and saturation 0.25 land at (100, 75).
    const QPointF at(std::clamp(hue / 360, 0.0, 1.0) * size.width(),
                     (1 - std::clamp(saturation, 0.0, 1.0)) * size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 0, 0, 60), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(at, kMarker / 2 + 0.5, kMarker / 2 + 0.5);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawEllipse(at, kMarker / 2 - 1.5, kMarker / 2 - 1.5);
    painter.restore();
}

void StickerColorFieldItem::paint(QPainter *painter)
{
    paintField(*painter, size(), m_hue, m_saturation, m_value);
}

void StickerColorFieldItem::mousePressEvent(QMouseEvent *event)
{
    // The field claims the gesture at once.
    setKeepMouseGrab(true);
    event->accept();
    if (!m_down.contains(kMousePointer))
        m_down << kMousePointer;
    emit pointerPressed(kMousePointer, event->position().x(), event->position().y());
}

void StickerColorFieldItem::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit pointerMoved(kMousePointer, event->position().x(), event->position().y());
}

void StickerColorFieldItem::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    setKeepMouseGrab(false);
    // The id goes before the signal, so an ungrab that follows sends no second release.
    m_down.removeAll(kMousePointer);
    emit pointerReleased(kMousePointer);
}

void StickerColorFieldItem::mouseUngrabEvent()
{
    setKeepMouseGrab(false);
    if (m_down.removeAll(kMousePointer) > 0)
        emit pointerReleased(kMousePointer);
}

void StickerColorFieldItem::touchEvent(QTouchEvent *event)
{
    setKeepTouchGrab(true);
    event->accept();
    for (const QEventPoint &point : event->points()) {
        const int id = point.id();
        switch (point.state()) {
        case QEventPoint::Pressed:
            if (!m_down.contains(id))
                m_down << id;
            emit pointerPressed(id, point.position().x(), point.position().y());
            break;
        case QEventPoint::Updated:
            emit pointerMoved(id, point.position().x(), point.position().y());
            break;
        case QEventPoint::Released:
            m_down.removeAll(id);
            emit pointerReleased(id);
            break;
        default:
            break;
        }
    }
    // With two fingers down, lifting one keeps the grab; the last one gives it back.
    if (m_down.isEmpty())
        setKeepTouchGrab(false);
}

void StickerColorFieldItem::touchUngrabEvent()
{
    setKeepTouchGrab(false);
    // Emptied before the signals, so a slot that leads back here finds nothing to release twice.
    const QList<int> down = std::exchange(m_down, {});
    for (int id : down)
        emit pointerReleased(id);
}

} // namespace orvane::settings
