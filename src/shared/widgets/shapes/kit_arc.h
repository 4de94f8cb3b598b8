#pragma once

#include "shared/design/painted/painted_picture_item.h"
#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// A circle's track and an arc on it, centred in the item: the spinners' and
// the loading indicator's ring. The circle's radius is half the shorter side
// minus `inset`; angles are in radians, clockwise from three o'clock, as a
// 2D canvas takes them. A track of no width or no colour is not drawn.
class KitArc : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(double trackWidth READ trackWidth WRITE setTrackWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor arcColor READ arcColor WRITE setArcColor NOTIFY lookChanged FINAL)
    Q_PROPERTY(double arcWidth READ arcWidth WRITE setArcWidth NOTIFY lookChanged FINAL)
    Q_PROPERTY(double startAngle READ startAngle WRITE setStartAngle NOTIFY lookChanged FINAL)
    Q_PROPERTY(double sweep READ sweep WRITE setSweep NOTIFY lookChanged FINAL)
    Q_PROPERTY(double inset READ inset WRITE setInset NOTIFY lookChanged FINAL)

public:
    explicit KitArc(QQuickItem *parent = nullptr);

    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &c) { set(m_trackColor, c); }
    double trackWidth() const { return m_trackWidth; }
    void setTrackWidth(double w) { set(m_trackWidth, w); }
    QColor arcColor() const { return m_arcColor; }
    void setArcColor(const QColor &c) { set(m_arcColor, c); }
    double arcWidth() const { return m_arcWidth; }
    void setArcWidth(double w) { set(m_arcWidth, w); }
    double startAngle() const { return m_startAngle; }
    void setStartAngle(double a) { set(m_startAngle, a); }
    double sweep() const { return m_sweep; }
    void setSweep(double a) { set(m_sweep, a); }
    double inset() const { return m_inset; }
    void setInset(double i) { set(m_inset, i); }

    void paint(QPainter *painter) override;

signals:
    // Repaints only when a colour, a width or an angle really changes.
    void lookChanged();

private:
    template <typename T> void set(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        emit lookChanged();
        update();
    }

    QColor m_trackColor = Qt::transparent;
    double m_trackWidth = 0;
    QColor m_arcColor = Qt::black;
    double m_arcWidth = 2;
    double m_startAngle = 0;
    double m_sweep = 0;
    double m_inset = 0;
};

} // namespace orvane
