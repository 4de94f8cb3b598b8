#pragma once

#include "shared/design/painted/painted_picture_item.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

namespace orvane::identity {

// A soft round glow filling the item: the tint at `alpha` in the centre,
// `middleShare` of that at `middle` of the radius, nothing at the rim.
class AuthGlow : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY lookChanged FINAL)
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha NOTIFY lookChanged FINAL)
    Q_PROPERTY(double middle READ middle WRITE setMiddle NOTIFY lookChanged FINAL)
    Q_PROPERTY(double middleShare READ middleShare WRITE setMiddleShare NOTIFY lookChanged FINAL)

public:
    explicit AuthGlow(QQuickItem *parent = nullptr);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &c);
    double alpha() const { return m_alpha; }
    void setAlpha(double a);
    double middle() const { return m_middle; }
    void setMiddle(double m);
    double middleShare() const { return m_middleShare; }
    void setMiddleShare(double s);

    void paint(QPainter *painter) override;

signals:
    // The tint, the alpha or the stops: one repaint.
    void lookChanged();

private:
    void touch();
    QColor m_tint = Qt::white;
    double m_alpha = 0.1;
    double m_middle = 0.45;
    double m_middleShare = 0.36;
};

} // namespace orvane::identity
