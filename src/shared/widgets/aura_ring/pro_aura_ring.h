#pragma once

#include "shared/widgets/aura_ring/pro_aura_ring_painter.h"

#include "shared/design/painted/painted_picture_item.h"
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// The glowing ring around a decorated avatar. The avatar goes inside as a
// child (sized innerSize, centred) and is drawn above the ring; the ring is
// this item's own texture, so turning it never repaints the avatar.
//
// It turns with the shared ProAuraClock only while it is visible and the
// reduce-motion gate allows ambient motion; otherwise it rests at phase 0.72
// and holds no clock subscription.
class ProAuraRing : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal size READ ringSize WRITE setRingSize NOTIFY sizeChanged)
    Q_PROPERTY(QString preset READ preset WRITE setPreset NOTIFY presetChanged)
    Q_PROPERTY(qreal innerSize READ innerSize NOTIFY sizeChanged)
    Q_PROPERTY(bool turning READ isSubscribed NOTIFY turningChanged)

public:
    static constexpr qreal restingPhase = 0.72;
    static constexpr qreal sparkleMinSize = 34.0;

    explicit ProAuraRing(QQuickItem *parent = nullptr);
    ~ProAuraRing() override;

    qreal ringSize() const { return m_size; }
    void setRingSize(qreal size);
    QString preset() const { return m_preset; }
    void setPreset(const QString &preset);
    qreal innerSize() const { return m_painter.metrics.innerSize; }

    bool isSubscribed() const { return m_clockToken != 0; }
    const ProAuraRingPainter &painter() const { return m_painter; }

    void paint(QPainter *painter) override;

signals:
    void sizeChanged();
    void presetChanged();
    void turningChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void componentComplete() override;

private:
    bool motionAllowed(const QQuickWindow *window) const;
    void syncSubscription();
    void syncSubscription(const QQuickWindow *window);
    void rebuild();

    qreal m_size = 0;
    QString m_preset;
    ProAuraRingPainter m_painter;
    int m_clockToken = 0;
    int m_gateToken = 0;
};

} // namespace orvane
