#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QtQml/qqmlregistration.h>

class QPainter;

namespace orvane::settings {

// The sticker editor's colour field: hue from left to right (red, yellow,
// green, cyan, blue, magenta, red), white growing towards the bottom, black
// over it by 1 − value, and a white-ringed 16 px marker at the colour. It
// takes every pointer that goes down on it (so the list around it does not
// scroll while a colour is picked) and reports each by its id; which one
// picks is the editor's rule.
class StickerColorFieldItem : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(StickerColorField)
    Q_PROPERTY(double hue READ hue WRITE setHue NOTIFY colorChanged FINAL)
    Q_PROPERTY(double saturation READ saturation WRITE setSaturation NOTIFY colorChanged FINAL)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY colorChanged FINAL)

public:
    explicit StickerColorFieldItem(QQuickItem *parent = nullptr);

    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double value() const { return m_value; }
    void setHue(double hue);
    void setSaturation(double saturation);
    void setValue(double value);

    void paint(QPainter *painter) override;
    // The field at a size (the bench and the golden checks).
    static void paintField(QPainter &painter, QSizeF size, double hue, double saturation, double value);

signals:
    void colorChanged();
    void pointerPressed(int pointerId, double x, double y);
    void pointerMoved(int pointerId, double x, double y);
    void pointerReleased(int pointerId);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;

private:
    double m_hue = 0;
    double m_saturation = 0;
    double m_value = 1;
    // The pointers down on the field, so that a lost grab releases them.
    QList<int> m_down;
};

} // namespace orvane::settings
