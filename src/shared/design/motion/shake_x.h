#pragma once

#include "shared/design/motion/animation_controller.h"
#include "shared/design/motion/motion_item.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Shakes its children sideways once when first completed and whenever
// `trigger` changes: three swings over 460 ms, decaying linearly to rest.
// The base is named in full: the QML type registrar matches base classes by full name.
class ShakeX : public orvane::MotionItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant trigger READ trigger WRITE setTrigger NOTIFY triggerChanged)
    Q_PROPERTY(double amplitude READ amplitude WRITE setAmplitude NOTIFY amplitudeChanged)

public:
    static constexpr qint64 durationMs = 460;

    explicit ShakeX(QQuickItem *parent = nullptr);

    QVariant trigger() const { return m_trigger; }
    void setTrigger(const QVariant &trigger);
    double amplitude() const { return m_amplitude; }
    void setAmplitude(double amplitude);

    bool isAnimating() const { return m_controller.isAnimating(); }

    // sin(6π·t) · amplitude · (1 − t).
    static double offsetAt(double amplitude, double t);

signals:
    void triggerChanged();
    void amplitudeChanged();

protected:
    void componentComplete() override;
    void gateChanged() override;

private:
    void play();
    void refresh();

    AnimationController m_controller;
    QVariant m_trigger;
    double m_amplitude = 7;
};

} // namespace orvane
