#pragma once

#include "shared/design/motion/triggered_motion.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Shakes its children sideways once when first completed and whenever
// `trigger` changes: three swings over 460 ms, decaying linearly to rest.
// The base is named in full: the QML type registrar matches base classes by full name.
class ShakeX : public orvane::TriggeredMotion {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double amplitude READ amplitude WRITE setAmplitude NOTIFY amplitudeChanged)

public:
    static constexpr qint64 durationMs = 460;

    explicit ShakeX(QQuickItem *parent = nullptr);

    double amplitude() const { return m_amplitude; }
    void setAmplitude(double amplitude);

    // sin(6π·t) · amplitude · (1 − t).
    static double offsetAt(double amplitude, double t);

signals:
    void amplitudeChanged();

protected:
    MotionFrame frameAt(double t) const override;

private:
    double m_amplitude = 7;
};

} // namespace orvane
