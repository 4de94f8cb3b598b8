/*
 * Paints the decoration of a card, clipped to its rounded corners, in one of two modes: tinted
 * circles, an arc and a dot grid, or a soft light spot. Setters store a value, emit their signal
 * and call update(), and the scene graph later calls paint(), which picks the mode. Neither mode
 * fills the card with the base colour itself.
 */
#include "features/orvanes/presentation/hub/hero_card_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace orvane::orvanes {

namespace {

QColor blend(const QColor &c, const QColor &towards, double amount)
{
    return QColor::fromRgbF(c.redF() + (towards.redF() - c.redF()) * amount,
                            c.greenF() + (towards.greenF() - c.greenF()) * amount,
                            c.blueF() + (towards.blueF() - c.blueF()) * amount, c.alphaF());
}

QColor white(double alpha)
{
    QColor c(Qt::white);
    c.setAlphaF(alpha);
    return c;
}

} // namespace

HeroCardPainter::HeroCardPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
}

void HeroCardPainter::setMode(Mode value)
{
    if (value == m_mode)
        return;
    m_mode = value;
    emit lookChanged();
    update();
}

void HeroCardPainter::setBaseColor(const QColor &value)
{
    if (value == m_base)
        return;
    m_base = value;
    emit lookChanged();
    update();
}

void HeroCardPainter::setGlare(double value)
{
    // qFuzzyCompare() is relative and does not work against zero, a normal value here, so both
    // sides are shifted by 1. Differences too small to matter cause no repaint.
    if (qFuzzyCompare(value + 1, m_glare + 1))
        return;
    m_glare = value;
    emit glareChanged();
    update();
}

void HeroCardPainter::setGlareX(double value)
{
    if (qFuzzyCompare(value + 1, m_glareX + 1))
        return;
    m_glareX = value;
    emit glareChanged();
    update();
}

void HeroCardPainter::setGlareY(double value)
{
    if (qFuzzyCompare(value + 1, m_glareY + 1))
        return;
    m_glareY = value;
    emit glareChanged();
    update();
}

void HeroCardPainter::setCornerRadius(double value)
{
    if (qFuzzyCompare(value + 1, m_radius + 1))
        return;
    m_radius = value;
    emit lookChanged();
    update();
}

void HeroCardPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), height()), m_radius, m_radius);
    // The circles of paintTone() reach past the card's edges, and paintGlare() fills the full
    // rectangle; the clip cuts both to the rounded shape.
    painter->setClipPath(clip);
    if (m_mode == Mode::Glare)
        paintGlare(*painter);
    else
        paintTone(*painter);
}

void HeroCardPainter::paintTone(QPainter &p) const
{
    const double w = width();
    const double h = height();
    p.setPen(Qt::NoPen);
    p.setBrush(blend(m_base, Qt::white, 0.10));
    // Centres follow width and height, but radii follow the height alone, so the shapes stay round
    // at any aspect. On a 300 x 200 card this centre is (270, 16) with radius 110, running off the
    // top and right.
    p.drawEllipse(QPointF(0.9 * w, 0.08 * h), 0.55 * h, 0.55 * h);
    p.setBrush(blend(m_base, Qt::black, 0.10));
    p.drawEllipse(QPointF(0.95 * w, 0.96 * h), 0.32 * h, 0.32 * h);
    p.setBrush(white(0.12));
    p.drawEllipse(QPointF(0.7 * w, 0.7 * h), 0.1 * h, 0.1 * h);

    QPen arc(white(0.22), 3);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    // At 300 x 200 the side is 64 and the square starts at (187, 36). The arc's angles come to
    // -3208 and -2200 sixteenths, about 200 degrees for the start and 137 for the sweep.
    const double side = 0.32 * h;
    const QRectF square(0.73 * w - side / 2, 0.34 * h - side / 2, side, side);
    // Angles in 1/16 degree, counter-clockwise in Qt; the sweep runs clockwise
    // on screen from 3.5 rad.
    p.drawArc(square, int(-qRadiansToDegrees(3.5) * 16), int(-qRadiansToDegrees(2.4) * 16));

    // The arc left a 3-wide pen and no brush; without this reset the dots would be drawn as thick
    // outlines.
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.10));
    // Starts half a step in, so a width of 300 gets 25 dots per row, from x = 6 to x = 294.
    for (double y = 6; y < h; y += 12)
        for (double x = 6; x < w; x += 12)
            p.drawEllipse(QPointF(x, y), 1.1, 1.1);
}

void HeroCardPainter::paintGlare(QPainter &p) const
{
    // Too faint to see, so the gradient is skipped.
    if (m_glare <= 0.01)
        return;
    const double w = width();
    const double h = height();
    // Radius 0.9 in alignment units: 0.9 of half the shorter... of each half
    // axis; a circle of the larger half size reads the same on a wide card.
    const double radius = 0.9 * std::max(w, h) / 2;
    // The centre is given as fractions of the card, 0.5 and 0.5 being its middle. At 300 x 200 the
    // radius is 0.9 * 300 / 2 = 135.
    QRadialGradient g(QPointF(m_glareX * w, m_glareY * h), radius);
    // Strength scales only the centre's alpha: a glare of 0.5 gives 0.13. From the radius outwards
    // the fill is fully transparent, so the rectangle shows no edge.
    g.setColorAt(0, white(0.26 * m_glare));
    g.setColorAt(1, white(0));
    p.fillRect(QRectF(0, 0, w, h), g);
}

} // namespace orvane::orvanes
