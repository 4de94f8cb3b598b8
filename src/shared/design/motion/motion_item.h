#pragma once

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// How a motion wrapper shows its content on one frame.
struct MotionFrame {
    double opacity = 1.0;
    double scale = 1.0;
    QPointF offset; // logical pixels

    bool isRest() const { return opacity == 1.0 && scale == 1.0 && offset.isNull(); }
    friend bool operator==(const MotionFrame &a, const MotionFrame &b)
    {
        return a.opacity == b.opacity && a.scale == b.scale && a.offset == b.offset;
    }
};

class MotionOffset;

// The base of the motion wrappers: an item that shows its children under a
// frame (opacity, scale about its centre, offset). Its implicit size follows
// its children. At rest it changes nothing: the children look exactly as they
// would without the wrapper.
class MotionItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit MotionItem(QQuickItem *parent = nullptr);
    ~MotionItem() override;

    MotionFrame frame() const { return m_frame; }

protected:
    void applyFrame(const MotionFrame &frame);
    // Runs when the reduce-motion gate changes.
    virtual void gateChanged() {}

private:
    MotionOffset *m_offset;
    MotionFrame m_frame;
    int m_gateToken = 0;
};

} // namespace orvane
