#pragma once

#include "shared/design/motion/animation_controller.h"
#include "shared/design/motion/motion_item.h"

#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {

class ClockTimer;

// The staggered entrance of one list item: after a delay of `step` per index
// (at most twelve steps) it fades in over the first 45 % of 400 ms and rises
// by `rise` pixels under the cascade spring. Plays once per item.
// The base is named in full: the QML type registrar matches base classes by full name.
class SpringCascade : public orvane::MotionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int step READ step WRITE setStep NOTIFY stepChanged)
    Q_PROPERTY(double rise READ rise WRITE setRise NOTIFY riseChanged)

public:
    static constexpr qint64 durationMs = 400;

    explicit SpringCascade(QQuickItem *parent = nullptr);
    ~SpringCascade() override;

    int index() const { return m_index; }
    void setIndex(int index);
    int step() const { return m_step; }
    void setStep(int ms);
    double rise() const { return m_rise; }
    void setRise(double rise);

    bool isAnimating() const { return m_controller.isAnimating(); }
    bool isWaiting() const;
    double progress() const { return m_controller.value(); }

    // step · clamp(index, 0, 12).
    static qint64 delayFor(int index, int stepMs);
    static MotionFrame frameAt(double controllerValue, double rise);

signals:
    void indexChanged();
    void stepChanged();
    void riseChanged();

protected:
    void componentComplete() override;

private:
    void refresh();

    AnimationController m_controller;
    std::unique_ptr<ClockTimer> m_delay;
    int m_index = 0;
    int m_step = 40;
    double m_rise = 14;
    bool m_started = false;
};

} // namespace orvane
