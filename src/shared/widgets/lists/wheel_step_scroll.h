#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QWheelEvent;

namespace orvane {

// How far one wheel event moves a list, in pixels, positive towards the
// content's start. A touchpad's pixel delta is taken as it comes; a mouse
// wheel's notch (an angle of 120) is `lines` lines of `lineHeight` pixels,
// however fast the notches follow each other; a partial notch of a
// high-resolution wheel is its share of that.
double wheelStepPixels(QPoint angleDelta, QPoint pixelDelta, int lines, double lineHeight);

// Scrolls a Flickable (a ListView) by wheelStepPixels for every wheel event
// over it, within the content's bounds, instead of the Flickable's own
// wheel flick: that one starts a flick of the same speed at every notch, so
// notches in quick succession move the list no faster than a slow wheel. A
// drag, a flick by touch and keys stay the Flickable's own.
class WheelStepScroll : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged FINAL)
    // The height of one line; a notch moves the desktop's wheel scroll lines of it.
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY lineHeightChanged FINAL)

public:
    static constexpr double kDefaultLineHeight = 100.0 / 3;

    explicit WheelStepScroll(QObject *parent = nullptr);
    ~WheelStepScroll() override;

    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double height);

signals:
    void viewChanged();
    void lineHeightChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the view for one wheel event; false when it was at the bound already.
    bool scroll(const QWheelEvent &event);

    QPointer<QQuickItem> m_view;
    double m_lineHeight = kDefaultLineHeight;
};

} // namespace orvane
