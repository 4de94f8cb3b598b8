#pragma once

#include "shared/design/motion/triggered_motion.h"

#include <QtQml/qqmlregistration.h>

namespace orvane {

// Scales its children from `from` to 1 under the pop spring when first
// completed and again whenever `trigger` changes to a different value.
// The base is named in full: the QML type registrar matches base classes by full name.
class PopIn : public orvane::TriggeredMotion {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(int duration READ duration WRITE setDuration NOTIFY durationChanged)

public:
    explicit PopIn(QQuickItem *parent = nullptr);

    double from() const { return m_from; }
    void setFrom(double from);
    int duration() const { return int(m_controller.duration()); }
    void setDuration(int ms);

    // from + (1 − from) · pop(t).
    static double scaleAt(double from, double t);

signals:
    void fromChanged();
    void durationChanged();

protected:
    MotionFrame frameAt(double t) const override;

private:
    double m_from = 0.6;
};

} // namespace orvane
