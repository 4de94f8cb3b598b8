#pragma once

#include "shared/design/motion/animation_controller.h"
#include "shared/design/motion/motion_item.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Scales its children from `from` to 1 under the pop spring when first
// completed and again whenever `trigger` changes to a different value.
// The base is named in full: the QML type registrar matches base classes by full name.
class PopIn : public orvane::MotionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    explicit PopIn(QQuickItem *parent = nullptr);

    QVariant trigger() const { return m_trigger; }
    void setTrigger(const QVariant &trigger);
    double from() const { return m_from; }
    void setFrom(double from);
    int duration() const { return int(m_controller.duration()); }
    void setDuration(int ms);

    bool isAnimating() const { return m_controller.isAnimating(); }
    double progress() const { return m_controller.value(); }

    // from + (1 − from) · pop(t).
    static double scaleAt(double from, double t);

signals:
    void triggerChanged();
    void fromChanged();
    void durationChanged();

protected:
    void componentComplete() override;
    void gateChanged() override;

private:
    void play();
    void refresh();

    AnimationController m_controller;
    QVariant m_trigger;
    double m_from = 0.6;
};

} // namespace orvane
