/*
 * Draws two soft glows whose centres follow a slowly advancing phase. Three gates (motion,
 * visibility, foreground) decide whether a clock timer runs; its ticks advance the phase, and the
 * phase callback asks for a repaint and notifies QML. The paint step then only moves two textured
 * rectangles. The textures are painted anew when a colour or the dark flag changes, which the
 * setters record in m_lookDirty.
 */
#include "features/identity/presentation/auth_page/auth_backdrop.h"

#include "shared/design/motion/ambient_motion.h"
#include "shared/design/painted/fresh_picture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <algorithm>
#include <cmath>
#include <memory>

namespace orvane::identity {

BackdropPhase::BackdropPhase(std::function<void()> onPhase) : m_onPhase(std::move(onPhase)) {}

BackdropPhase::~BackdropPhase() = default;

void BackdropPhase::setMotionAllowed(bool allowed)
{
    m_motionAllowed = allowed;
    syncTimer();
}

void BackdropPhase::setTickersEnabled(bool enabled)
{
    m_tickersEnabled = enabled;
    syncTimer();
}

void BackdropPhase::setForeground(bool foreground)
{
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    syncTimer();
}

double BackdropPhase::advance(double phase, double dt)
{
    // Written as a negation so that NaN is refused along with zero, negative and overlong steps. A
    // regular 33 ms tick passes and adds 0.72 × 0.033, about 0.024.
    if (!(dt > 0 && dt < 0.25))
        return phase;
    // The wrap is not visible: over a period of 200π the factors 0.36, 0.28, 0.30 and 0.34 in
    // atmosphereGlow give 36, 28, 30 and 34 whole turns, so the glows stand in the same place
    // before and after it. A new factor there must keep this property.
    return std::fmod(phase + 0.72 * dt, period);
}

qint64 BackdropPhase::stopwatchMs() const
{
    qint64 ms = m_stopwatchElapsed;
    if (m_stopwatchSince)
        ms += Clock::instance().monotonicMs() - *m_stopwatchSince;
    return ms;
}

void BackdropPhase::syncTimer()
{
    // One closed gate is enough to stop the drift; the timer starts again only when all three are
    // open.
    if (!m_motionAllowed || !m_tickersEnabled || !m_foreground) {
        if (m_timer)
            m_timer->stop();
        if (m_stopwatchSince) {
            // The current run is banked before its start is cleared. With the start empty, a
            // further call while stopped adds nothing.
            m_stopwatchElapsed += Clock::instance().monotonicMs() - *m_stopwatchSince;
            m_stopwatchSince.reset();
        }
        // Called even though the phase stands still, because the same signal tells QML that
        // `running` may have changed.
        if (m_onPhase)
            m_onPhase();
        return;
    }
    // Starting over here would replace the stopwatch's start and lose the time of the run that has
    // not been banked yet.
    if (running())
        return;
    m_stopwatchSince = Clock::instance().monotonicMs();
    // Taken after the stopwatch starts, so the first tick measures from this moment and the pause
    // does not count as drift.
    m_lastTickMs = stopwatchMs();
    if (!m_timer) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(false);
        m_timer->setCallback([this] { onTick(); });
    }
    m_timer->start(tickMs);
    if (m_onPhase)
        m_onPhase();
}

void BackdropPhase::onTick()
{
    const qint64 now = stopwatchMs();
    const double dt = double(now - m_lastTickMs) / 1000.0;
    // Stored before the step is judged: a refused long gap is dropped for good and does not carry
    // over into the next tick.
    m_lastTickMs = now;
    const double next = advance(m_phase, dt);
    if (next == m_phase)
        return;
    m_phase = next;
    if (m_onPhase)
        m_onPhase();
}

AtmosphereGlow atmosphereGlow(int index, double w, double h, double phi, bool dark)
{
    // The radii follow the longer side, so both glows stay circles in an oblong area. For 1000 ×
    // 600 at phase 0, glow 0 is centred at (280, 162) with radius 420.
    const double m = std::max(w, h);
    if (index == 0)
        return {w * (0.28 + 0.08 * std::sin(0.36 * phi)), h * (0.22 + 0.05 * std::cos(0.28 * phi)), 0.42 * m,
                dark ? 0.14 : 0.08};
    return {w * (0.76 - 0.08 * std::cos(0.30 * phi)), h * (0.78 + 0.05 * std::sin(0.34 * phi)), 0.38 * m,
            dark ? 0.10 : 0.06};
}

AuthAtmosphere::AuthAtmosphere(QQuickItem *parent)
    : QQuickItem(parent), m_phase([this] {
          update();
          emit phaseChanged();
      })
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    m_phase.setMotionAllowed(AmbientMotion::enabled());
    m_motionToken = AmbientMotion::subscribe([this] { m_phase.setMotionAllowed(AmbientMotion::enabled()); });
    if (qGuiApp) {
        const auto state = QGuiApplication::applicationState();
        // Offscreen and some platforms never report a state: count that as the foreground.
        m_phase.setForeground(state == Qt::ApplicationActive || state == Qt::ApplicationInactive);
        // After the initial state, only Active counts as the foreground; a later change to
        // Inactive pauses the drift.
        m_appState = connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
                             [this](Qt::ApplicationState s) { m_phase.setForeground(s == Qt::ApplicationActive); });
    }
    m_phase.setTickersEnabled(isVisible());
}

AuthAtmosphere::~AuthAtmosphere()
{
    // The subscribed callback captures this item, so it must end with it; -1 means no subscription
    // was stored.
    if (m_motionToken >= 0)
        AmbientMotion::unsubscribe(m_motionToken);
    disconnect(m_appState);
}

void AuthAtmosphere::setAccent(const QColor &c)
{
    if (c == m_accent)
        return;
    m_accent = c;
    lookChanged();
}

void AuthAtmosphere::setGreen(const QColor &c)
{
    if (c == m_green)
        return;
    m_green = c;
    lookChanged();
}

void AuthAtmosphere::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    lookChanged();
}

void AuthAtmosphere::lookChanged()
{
    m_lookDirty = true;
    update();
    emit looksChanged();
}

void AuthAtmosphere::itemChange(ItemChange change, const ItemChangeData &value)
{
    // An item that has no window does not tick, even if it counts as visible.
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        m_phase.setTickersEnabled(isVisible() && window());
    QQuickItem::itemChange(change, value);
}

QImage AuthAtmosphere::glowPicture(const QColor &color, double alpha, int side)
{
    return paintFreshPicture(QSize(side, side), [&](QPainter &painter) {
        const QPointF centre(side / 2.0, side / 2.0);
        QRadialGradient gradient(centre, side / 2.0);
        QColor c = color;
        c.setAlphaF(float(alpha));
        gradient.setColorAt(0, c);
        // The middle stop makes the fall-off steeper near the centre: a glow of alpha 0.14 is down
        // to about 0.05 at 45% of the radius.
        c.setAlphaF(float(0.36 * alpha));
        gradient.setColorAt(0.45, c);
        c.setAlphaF(0);
        gradient.setColorAt(1, c);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(centre, side / 2.0, side / 2.0);
    });
}

namespace {

// The two glows' image nodes, over the textures this node keeps. A texture
// given anew is let go only once its node shows the new one.
class GlowsNode : public QSGNode {
public:
    std::unique_ptr<QSGTexture> textures[2];
};

} // namespace

// Qt calls this while the GUI thread is blocked, so it can read the phase and colours and clear
// m_lookDirty without a lock.
QSGNode *AuthAtmosphere::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const double w = width();
    const double h = height();
    if (w <= 0 || h <= 0 || !window()) {
        // Ownership of the old node lies here once null is returned. Deleting it also frees its
        // textures, and the next call with a real size builds everything anew.
        delete old;
        return nullptr;
    }
    auto *root = static_cast<GlowsNode *>(old);
    if (!root) {
        root = new GlowsNode;
        for (int i = 0; i < 2; ++i) {
            QSGImageNode *glow = window()->createImageNode();
            glow->setFiltering(QSGTexture::Linear);
            root->appendChildNode(glow);
        }
        m_lookDirty = true;
    }
    int i = 0;
    for (QSGNode *child = root->firstChild(); child && i < 2; child = child->nextSibling(), ++i) {
        auto *glow = static_cast<QSGImageNode *>(child);
        // The alpha depends on the glow's index and the dark flag but not on the phase, so it can
        // be baked into the picture and a drift step needs no new texture.
        const AtmosphereGlow g = atmosphereGlow(i, w, h, m_phase.phase(), m_dark);
        if (m_lookDirty || !root->textures[i]) {
            std::unique_ptr<QSGTexture> texture(
                window()->createTextureFromImage(glowPicture(i == 0 ? m_accent : m_green, g.alpha, glowSide)));
            glow->setTexture(texture.get());
            root->textures[i] = std::move(texture);
        }
        glow->setRect(QRectF(g.cx - g.radius, g.cy - g.radius, 2 * g.radius, 2 * g.radius));
    }
    m_lookDirty = false;
    return root;
}

} // namespace orvane::identity
