#pragma once

#include "shared/design/motion/animation_controller.h"
#include "shared/design/motion/motion_item.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A one-shot accent of its children, played when first completed and again
// whenever `trigger` changes to a different value; with accents off it shows
// the rest frame and stops whatever was playing. A subclass draws the frame
// at each point of the run.
// The base is named in full: the QML type registrar matches base classes by full name.
class TriggeredMotion : public orvane::MotionItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)

public:
    QVariant trigger() const { return m_trigger; }
    void setTrigger(const QVariant &trigger);

    bool isAnimating() const { return m_controller.isAnimating(); }
    double progress() const { return m_controller.value(); }

signals:
    void triggerChanged();

protected:
    TriggeredMotion(QQuickItem *parent, qint64 durationMs);

    void componentComplete() override;
    void gateChanged() override;
    // The frame at t (0..1) of a run that plays; the rest frame is the empty one.
    virtual MotionFrame frameAt(double t) const = 0;
    // Draws the current frame again (a parameter of the frame changed).
    void refresh();

    AnimationController m_controller;

private:
    void play();

    QVariant m_trigger;
};

} // namespace orvane
