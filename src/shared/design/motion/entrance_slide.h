#pragma once

#include "shared/design/motion/animation_controller.h"
#include "shared/design/motion/motion_item.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// Fades, grows and slides its children into place once, when it is first
// completed. With accent motion off the children are shown at rest at once.
// The base is named in full: the QML type registrar matches base classes by full name.
class EntranceSlide : public orvane::MotionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QPointF offset READ offset WRITE setOffset NOTIFY offsetChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    explicit EntranceSlide(QQuickItem *parent = nullptr);

    QPointF offset() const { return m_offsetFrom; }
    void setOffset(QPointF offset);
    int duration() const { return int(m_controller.duration()); }
    void setDuration(int ms);

    bool isAnimating() const { return m_controller.isAnimating(); }
    double progress() const { return m_controller.value(); }

    // The frame for a controller value: scaled by 0.96 + 0.04·v about the
    // centre, moved by offset·(1 − v) and faded in by v (v the curved value).
    static MotionFrame frameAt(double controllerValue, QPointF offset);

signals:
    void offsetChanged();
    void durationChanged();

protected:
    void componentComplete() override;
    void gateChanged() override;

private:
    void refresh();

    AnimationController m_controller;
    QPointF m_offsetFrom{0, 12};
    bool m_started = false;
};

} // namespace orvane
