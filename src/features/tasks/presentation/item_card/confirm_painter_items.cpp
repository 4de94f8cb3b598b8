/*
 * Paints the confirmation effects as items that take no mouse buttons. The base item holds the
 * clip radius and the repaint counter; each derived item takes its starting colours from the
 * current palette when constructed, then passes its size and stored inputs to a paint function.
 */
#include "features/tasks/presentation/item_card/confirm_painter_items.h"

#include <QPainter>
#include <QPainterPath>

namespace orvane {

ConfirmPainterItem::ConfirmPainterItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void ConfirmPainterItem::setClipRadius(double radius)
{
    if (radius == m_clipRadius)
        return;
    m_clipRadius = radius;
    emit clipRadiusChanged();
    requestRepaint();
}

void ConfirmPainterItem::applyClip(QPainter *painter) const
{
    // A zero or negative radius leaves the painter's clip untouched.
    if (m_clipRadius <= 0)
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size()), m_clipRadius, m_clipRadius);
    painter->setClipPath(path);
}

void ConfirmPainterItem::requestRepaint()
{
    // Counts requests, not paints: update() only schedules, so several requests may end in one
    // paint.
    ++m_repaintRequests;
    update();
}

TaskWaveFillItem::TaskWaveFillItem(QQuickItem *parent) : ConfirmPainterItem(parent)
{
    m_in.palette = AppV2Palette::current().value();
    // Resizes go through requestRepaint too, so they are counted; changing both width and height
    // counts twice.
    connect(this, &QQuickItem::widthChanged, this, [this] { requestRepaint(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { requestRepaint(); });
}

void TaskWaveFillItem::paint(QPainter *painter)
{
    paintRounded(painter, [&] { paintTaskWaveFill(*painter, size(), m_in); });
}

TaskRadiantRingItem::TaskRadiantRingItem(QQuickItem *parent) : ConfirmPainterItem(parent)
{
    m_in.color = AppV2Palette::current().value().accent;
}

void TaskRadiantRingItem::paint(QPainter *painter)
{
    // Painted without paintRounded, unlike the fill and the burst.
    paintTaskRadiantRing(*painter, size(), m_in);
}

TaskSealBurstItem::TaskSealBurstItem(QQuickItem *parent) : ConfirmPainterItem(parent)
{
    m_in.palette = AppV2Palette::current().value();
    connect(this, &QQuickItem::widthChanged, this, [this] { requestRepaint(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { requestRepaint(); });
}

void TaskSealBurstItem::paint(QPainter *painter)
{
    paintRounded(painter, [&] { paintTaskSealBurst(*painter, size(), m_in); });
}

} // namespace orvane
