/*
 * Paints a round gradient in the largest circle that fits the item, centred in it. The setters
 * store values as given and go through touch() for a repaint and one shared signal, but only on a
 * real change; paint() does the clamping.
 */
#include "features/identity/presentation/auth_page/auth_glow.h"

#include <QPainter>
#include <QRadialGradient>
#include <algorithm>

namespace orvane::identity {

AuthGlow::AuthGlow(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
}

void AuthGlow::touch()
{
    update();
    emit lookChanged();
}

void AuthGlow::setTint(const QColor &c)
{
    if (c != m_tint) {
        m_tint = c;
        touch();
    }
}
void AuthGlow::setAlpha(double a)
{
    if (a != m_alpha) {
        m_alpha = a;
        touch();
    }
}
void AuthGlow::setMiddle(double m)
{
    if (m != m_middle) {
        m_middle = m;
        touch();
    }
}
void AuthGlow::setMiddleShare(double s)
{
    if (s != m_middleShare) {
        m_middleShare = s;
        touch();
    }
}

void AuthGlow::paint(QPainter *painter)
{
    const double r = std::min(width(), height()) / 2;
    if (r <= 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    QRadialGradient gradient(centre, r);
    QColor c = m_tint;
    c.setAlphaF(float(std::clamp(m_alpha, 0.0, 1.0)));
    gradient.setColorAt(0, c);
    c.setAlphaF(float(std::clamp(m_alpha * m_middleShare, 0.0, 1.0)));
    // QGradient ignores stops outside 0..1, hence the clamp. A middle of 1 is replaced by the
    // clear rim stop set next, so the edge still fades to nothing.
    gradient.setColorAt(std::clamp(m_middle, 0.0, 1.0), c);
    c.setAlphaF(0);
    gradient.setColorAt(1, c);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(centre, r, r);
}

} // namespace orvane::identity
