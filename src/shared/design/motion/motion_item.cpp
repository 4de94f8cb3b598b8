#include "shared/design/motion/motion_item.h"

#include "shared/design/motion/ambient_motion.h"

#include <QMatrix4x4>

namespace orvane {

// A plain translation in the wrapper's transform list.
class MotionOffset final : public QQuickTransform {
public:
    using QQuickTransform::QQuickTransform;
    void applyTo(QMatrix4x4 *matrix) const override { matrix->translate(float(m_offset.x()), float(m_offset.y())); }
    void setOffset(QPointF offset)
    {
        if (offset == m_offset)
            return;
        m_offset = offset;
        update();
    }

private:
    QPointF m_offset;
};

MotionItem::MotionItem(QQuickItem *parent) : QQuickItem(parent), m_offset(new MotionOffset(this))
{
    m_offset->appendToItem(this);
    (void)childrenRect(); // starts the tracking behind childrenRectChanged
    connect(this, &QQuickItem::childrenRectChanged, this, [this](const QRectF &rect) {
        setImplicitSize(std::max<qreal>(0, rect.right()), std::max<qreal>(0, rect.bottom()));
    });
    m_gateToken = AmbientMotion::subscribe([this] { gateChanged(); });
}

MotionItem::~MotionItem()
{
    AmbientMotion::unsubscribe(m_gateToken);
}

void MotionItem::applyFrame(const MotionFrame &frame)
{
    m_frame = frame;
    setOpacity(frame.opacity);
    setScale(frame.scale);
    m_offset->setOffset(frame.offset);
}

} // namespace orvane
