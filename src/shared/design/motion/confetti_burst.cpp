/*
 * Throws a burst of coloured particles over a window. fire() checks the motion gate, draws the
 * random particles once and hands them to a layer item; from then on a frame depends only on those
 * particles, the origin and the controller's progress t from 0 to 1, so nothing is stepped or
 * accumulated. The layer starts its own run on construction and deletes itself when the run ends.
 */
#include "shared/design/motion/confetti_burst.h"

#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/haptics.h"

#include <QJSEngine>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvane {

using std::numbers::pi;

QPointF ConfettiBurst::originFor(const QQuickItem *context)
{
    // A context without area falls back to a point 45% down the middle of its window.
    if (context->width() > 0 && context->height() > 0)
        return context->mapToScene(QPointF(context->width() / 2, context->height() / 2));
    const QSizeF screen = context->window() ? QSizeF(context->window()->size()) : QSizeF();
    return QPointF(screen.width() / 2, screen.height() * 0.45);
}

std::vector<QColor> ConfettiBurst::colorsOf(const AppV2Palette &p)
{
    return {p.accent, p.success, p.warning, p.danger, p.violet};
}

std::vector<ConfettiParticle> ConfettiBurst::makeParticles(int count, const std::vector<QColor> &colors,
                                                           const std::function<double()> &random)
{
    std::vector<ConfettiParticle> out;
    out.reserve(std::max(0, count));
    // Each particle takes six numbers in a fixed order, so the same random sequence gives the same
    // burst.
    for (int i = 0; i < count; ++i) {
        ConfettiParticle p;
        // Minus pi / 2 points up on the y-down canvas; the spread reaches 85.5 degrees to either
        // side, so particles set off upward.
        p.angle = (random() - 0.5) * pi * 0.95 - pi / 2;
        p.speed = 420 + 420 * random();
        p.spin = (random() - 0.5) * 14;
        p.size = 5 + 5 * random();
        p.isDot = random() < 0.35;
        p.phase = random() * 2 * pi;
        if (!colors.empty())
            p.color = colors[std::size_t(i) % colors.size()];
        out.push_back(p);
    }
    return out;
}

double ConfettiBurst::opacityAt(double t)
{
    if (t < 0.7)
        return 1.0;
    // Full until 0.7, then linear: t = 0.85 gives 0.5.
    return std::clamp(1.0 - (t - 0.7) / 0.3, 0.0, 1.0);
}

QPointF ConfettiBurst::positionAt(const ConfettiParticle &p, QPointF origin, double t)
{
    const double s = 1.5 * t;
    // Travel under drag: the launch speed decays as exp(-1.6 s), so d levels off towards 0.625
    // while the fall grows with s squared. At t = 1, d is about 0.57 and the fall about 804
    // pixels.
    const double d = (1 - std::exp(-1.6 * s)) / 1.6;
    return {origin.x() + std::cos(p.angle) * p.speed * d + std::sin(6 * s + p.phase) * 10,
            origin.y() + std::sin(p.angle) * p.speed * d + s * 650 * s * 0.55};
}

void ConfettiBurst::paintFrame(QPainter &painter, QPointF origin, const std::vector<ConfettiParticle> &particles,
                               double t)
{
    const double a = opacityAt(t);
    if (a <= 0)
        return;
    const double s = 1.5 * t;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const auto &p : particles) {
        painter.save();
        painter.translate(positionAt(p, origin, t));
        // spin is in radians per unit of s, while rotate() takes degrees.
        painter.rotate(p.spin * s * 180 / pi);
        QColor c = p.color;
        c.setAlphaF(float(a));
        painter.setBrush(c);
        if (p.isDot) {
            const double radius = p.size * 0.45;
            painter.drawEllipse(QPointF(0, 0), radius, radius);
        } else {
            const double h = p.size * 0.6;
            // The width swings between 35% and 100% of the size, which looks like a strip
            // tumbling.
            const double w = p.size * (std::abs(std::cos(9 * s + p.phase)) * 0.65 + 0.35);
            painter.drawRoundedRect(QRectF(-w / 2, -h / 2, w, h), 1.5, 1.5);
        }
        painter.restore();
    }
}

void ConfettiBurst::fire(QQuickItem *context, int count)
{
    if (!AmbientMotion::accents() || !context)
        return;
    QQuickWindow *window = context->window();
    if (!window || !window->contentItem())
        return;
    const QPointF origin = originFor(context);
    QRandomGenerator random(QRandomGenerator::global()->generate());
    auto particles =
        makeParticles(count, colorsOf(AppV2Palette::current().value()), [&random] { return random.generateDouble(); });
    Haptics::play(Haptics::Kind::mediumImpact);
    new ConfettiLayer(window->contentItem(), origin, std::move(particles));
}

ConfettiBurst *ConfettiBurst::create(QQmlEngine *, QJSEngine *)
{
    static ConfettiBurst *holder = new ConfettiBurst; // lives as long as the process
    // Keeps the QML engine from deleting the static holder.
    QJSEngine::setObjectOwnership(holder, QJSEngine::CppOwnership);
    return holder;
}

ConfettiLayer::ConfettiLayer(QQuickItem *overlay, QPointF origin, std::vector<ConfettiParticle> particles)
    : QQuickPaintedItem(overlay), m_controller(ConfettiBurst::durationMs), m_origin(origin),
      m_particles(std::move(particles))
{
    // Above everything, over the whole window; no pointer input is accepted.
    setZ(1e6);
    setSize(overlay->size());
    connect(overlay, &QQuickItem::widthChanged, this, [this, overlay] { setWidth(overlay->width()); });
    connect(overlay, &QQuickItem::heightChanged, this, [this, overlay] { setHeight(overlay->height()); });
    m_controller.setOnValue([this] { update(); });
    // Runs inside the controller's own frame call, and the controller is a member of this layer,
    // so an immediate delete would destroy it mid-call.
    m_controller.setOnFinished([this](bool) { deleteLater(); });
    // Comes last because forward() calls the value callback at once, so both callbacks must
    // already be set.
    m_controller.forward(0.0);
}

void ConfettiLayer::paint(QPainter *painter)
{
    ConfettiBurst::paintFrame(*painter, m_origin, m_particles, m_controller.value());
}

} // namespace orvane
