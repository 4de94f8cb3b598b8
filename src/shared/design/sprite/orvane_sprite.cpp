/*
 * Runs the mascot and paints it through a child canvas larger than its box. Window, visibility,
 * foreground and ambient-motion changes all end in syncActive(), which alone switches m_active;
 * while that is false, no action, blink or loop is started. When active, separate controllers
 * drive the action, the blink and the loop, and their value callbacks ask the canvas to repaint,
 * which then pulls a fresh frameInput(). Non-forced actions also need a slot from the shared
 * SpriteBudget count, so each slot taken in play() has to come back through release() or the
 * destructor.
 */
#include "shared/design/sprite/orvane_sprite.h"

#include "core/time/clock.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/app_foreground.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/sprite/sprite_budget.h"
#include "shared/design/sprite/sprite_pose.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtQml/qqml.h>

namespace orvane {

SpriteCanvas::SpriteCanvas(OrvaneSprite *sprite) : PaintedPictureItem(sprite), m_sprite(sprite)
{
    setAntialiasing(true);
}

void SpriteCanvas::paint(QPainter *painter)
{
    const double w = m_sprite->spriteSize();
    const QPointF origin = SpritePainter::paintBounds(w).topLeft();
    // The canvas sits at the top left of paintBounds, so the painter shifts back by that offset to
    // put (0, 0) on the sprite's own corner. With bounds starting at (-10, -20), the shift is (10,
    // 20).
    painter->translate(-origin);
    SpritePainter::paint(*painter, w, m_sprite->frameInput(), m_sprite->colors());
}

QString OrvaneSprite::accessibleLabel()
{
    return QStringLiteral("岚驿小球");
}

// The action and the blink start at 1.0, their end value, so a mascot that has never been active
// shows its rest pose and not the first frame of an action.
OrvaneSprite::OrvaneSprite(QQuickItem *parent)
    : QQuickItem(parent), m_action(sprite::durationOf(SpriteMood::idle, SpriteAccessory::none), 1.0),
      m_blink(blinkDurationMs, 1.0), m_random(QRandomGenerator::global()->generate())
{
    m_canvas = new SpriteCanvas(this);
    m_canvas->setPosition(SpritePainter::paintBounds(m_size).topLeft());
    m_canvas->setSize(SpritePainter::paintBounds(m_size).size());
    setImplicitSize(m_size, 1.12 * m_size);
    setAcceptedMouseButtons(Qt::NoButton);

    m_action.setOnValue([this] { repaint(); });
    m_action.setOnFinished([this](bool) { release(); });
    m_blink.setOnValue([this] { repaint(); });

    m_foreground = AppForeground::isForeground();
    m_colors = SpriteColors::fromPalette(AppV2Palette::current().value());
    m_gateToken = AmbientMotion::subscribe([this] { dependenciesChanged(); });
    m_lifecycleToken = AppForeground::subscribe([this] {
        m_foreground = AppForeground::isForeground();
        // Returning to the foreground never replays the intro, hence false. Before mounting,
        // m_motionEnabled is still false, so this call cannot activate the sprite early.
        syncActive(false);
    });
    m_paletteToken = AppV2Palette::current().subscribe([this](const AppV2Palette &palette) {
        const SpriteColors next = SpriteColors::fromPalette(palette);
        // A palette change that yields the same sprite colours needs no repaint.
        if (next == m_colors)
            return;
        m_colors = next;
        repaint();
    });
}

OrvaneSprite::~OrvaneSprite()
{
    // The three callbacks capture this, so they must be gone before the members are.
    AmbientMotion::unsubscribe(m_gateToken);
    AppForeground::unsubscribe(m_lifecycleToken);
    AppV2Palette::current().unsubscribe(m_paletteToken);
    // Clears the callback that calls release(), so the slot is given back once, by the lines
    // below.
    m_action.setOnFinished({});
    if (m_holdsSlot && SpriteBudget::active > 0)
        --SpriteBudget::active;
    m_holdsSlot = false;
}

// ---- fields ---------------------------------------------------------------

QString OrvaneSprite::moodName() const
{
    return spriteMoodName(m_mood);
}
QString OrvaneSprite::accessoryName() const
{
    return spriteAccessoryName(m_accessory);
}

void OrvaneSprite::setMoodName(const QString &name)
{
    if (const auto mood = spriteMoodFromName(name))
        setMood(*mood);
    else
        qmlWarning(this) << "未知的小球心情：" << name;
}

void OrvaneSprite::setAccessoryName(const QString &name)
{
    if (const auto accessory = spriteAccessoryFromName(name))
        setAccessory(*accessory);
    else
        qmlWarning(this) << "未知的小球配饰：" << name;
}

void OrvaneSprite::setMood(SpriteMood mood)
{
    if (mood == m_mood)
        return;
    m_mood = mood;
    moodOrAccessoryChanged();
    emit moodChanged();
}

void OrvaneSprite::setAccessory(SpriteAccessory accessory)
{
    if (accessory == m_accessory)
        return;
    m_accessory = accessory;
    moodOrAccessoryChanged();
    emit accessoryChanged();
}

// The new duration is set first so that the action started here runs with it. An inactive mascot
// only repaints, which shows the rest pose of the new mood. The loop is checked too because, with
// no explicit setting, it depends on the mood.
void OrvaneSprite::moodOrAccessoryChanged()
{
    m_action.setDuration(sprite::durationOf(m_mood, m_accessory));
    if (m_active)
        play(false);
    syncLoop();
    repaint();
}

void OrvaneSprite::setSpriteSize(double size)
{
    // Negative sizes count as 0.
    size = std::max(0.0, size);
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(m_size, 1.12 * m_size);
    m_canvas->setPosition(SpritePainter::paintBounds(m_size).topLeft());
    m_canvas->setSize(SpritePainter::paintBounds(m_size).size());
    repaint();
    emit sizeChanged();
}

void OrvaneSprite::setInteractive(bool interactive)
{
    if (interactive == m_interactive)
        return;
    m_interactive = interactive;
    setAcceptedMouseButtons(interactive ? Qt::LeftButton : Qt::NoButton);
    applyAccessibility();
    emit interactiveChanged();
}

void OrvaneSprite::setIntro(int ms)
{
    if (ms == m_introMs)
        return;
    m_introMs = ms;
    emit introChanged();
}

void OrvaneSprite::setBlink(bool blink)
{
    if (blink == m_blinkEnabled)
        return;
    m_blinkEnabled = blink;
    scheduleBlink();
    syncLoop();
    emit blinkChanged();
}

void OrvaneSprite::setLoop(bool loop)
{
    // An unset optional equals neither true nor false, so setLoop(false) on a fresh mascot is
    // stored as an explicit choice and keeps even the thinking mood from looping.
    if (m_loopSetting == loop)
        return;
    m_loopSetting = loop;
    scheduleBlink();
    syncLoop();
    emit loopChanged();
}

void OrvaneSprite::resetLoop()
{
    if (!m_loopSetting)
        return;
    m_loopSetting.reset();
    scheduleBlink();
    syncLoop();
    emit loopChanged();
}

bool OrvaneSprite::loopsNow() const
{
    return m_loopSetting.value_or(m_mood == SpriteMood::thinking);
}

bool OrvaneSprite::isBlinkScheduled() const
{
    return m_blinkTimer && m_blinkTimer->isActive();
}

bool OrvaneSprite::isTicking() const
{
    return m_action.isAnimating() || m_blink.isAnimating() || (m_loop && m_loop->isAnimating()) || isBlinkScheduled();
}

SpriteFrameInput OrvaneSprite::frameInput() const
{
    SpriteFrameInput in;
    in.mood = m_mood;
    in.accessory = m_accessory;
    in.action = m_action.value();
    in.blink = m_blink.value();
    if (m_loop)
        in.loop = m_loop->value();
    return in;
}

// ---- activation -----------------------------------------------------------

void OrvaneSprite::componentComplete()
{
    QQuickItem::componentComplete();
    // A mascot left at the default never gets past the early return in setInteractive(), so its
    // accessibility is applied once here.
    applyAccessibility();
    dependenciesChanged();
}

void OrvaneSprite::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        trackWindow(value.window);
        dependenciesChanged();
    } else if (change == ItemVisibleHasChanged) {
        dependenciesChanged();
    }
}

void OrvaneSprite::trackWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    // Drops the old window's connection, otherwise its visibility changes would keep triggering
    // updates after a move to another window.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (window)
        connect(window, &QWindow::visibilityChanged, this, [this] { dependenciesChanged(); });
}

bool OrvaneSprite::tickersEnabledHere() const
{
    // Tickers are muted off screen: hidden items (pages behind others), items
    // outside a window and windows that are hidden or minimised.
    QQuickWindow *w = window();
    if (!w || !isVisible())
        return false;
    const auto visibility = w->visibility();
    return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
}

void OrvaneSprite::dependenciesChanged()
{
    if (!m_mounted) {
        // The first dependency change is the first time the mascot is both
        // complete and placed in a window.
        if (!isComponentComplete() || !window())
            return;
        m_mounted = true;
    }
    const bool motion = AmbientMotion::enabled();
    // True only when motion goes from off to on. m_motionEnabled starts false, so the first
    // mounted call with motion allowed qualifies; hiding and showing the item later leaves motion
    // on and gives no burst.
    const bool allowBurst = !m_motionEnabled && motion;
    m_motionEnabled = motion;
    m_tickerEnabled = tickersEnabledHere();
    syncActive(allowBurst);
}

void OrvaneSprite::syncActive(bool allowBurst)
{
    const bool active = m_motionEnabled && m_tickerEnabled && m_foreground;
    if (active == m_active)
        return;
    // Set before the calls below, because play(), scheduleBlink() and syncLoop() all test
    // m_active.
    m_active = active;
    if (active) {
        // The intro value serves as a switch: anything above 0 allows the burst, whose length is
        // the action's own duration.
        if (allowBurst && m_introMs > 0)
            play(false);
        scheduleBlink();
        syncLoop();
    } else {
        stopAll();
    }
    emit activeChanged();
}

void OrvaneSprite::stopAll()
{
    if (m_blinkTimer)
        m_blinkTimer->stop();
    // The action must stop before release() is called, since release() keeps the slot while the
    // action is animating.
    m_action.stop();
    m_action.setValue(1.0);
    m_blink.setValue(1.0);
    m_loop.reset();
    release();
    repaint();
}

// Starts the action from 0, or restarts it if it is running. A sprite that already holds a slot is
// not counted twice. A forced play, as from a tap, ignores the limit, so the shared count can rise
// above it; that is why the test uses >=.
void OrvaneSprite::play(bool force)
{
    if (!m_active)
        return;
    if (!m_holdsSlot) {
        if (!force && SpriteBudget::active >= SpriteBudget::limit) {
            // No slot: show the action's final state at once.
            m_action.setValue(1.0);
            return;
        }
        ++SpriteBudget::active;
        m_holdsSlot = true;
    }
    m_action.forward(0.0);
}

void OrvaneSprite::release()
{
    if (!m_holdsSlot || m_action.isAnimating())
        return;
    m_holdsSlot = false;
    // The guard keeps the shared count from going below zero.
    if (SpriteBudget::active > 0)
        --SpriteBudget::active;
}

void OrvaneSprite::poke()
{
    if (!m_interactive)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    play(true);
}

void OrvaneSprite::scheduleBlink()
{
    if (m_blinkTimer)
        m_blinkTimer->stop();
    if (!m_blinkEnabled || !m_active)
        return;
    if (!m_blinkTimer) {
        m_blinkTimer = Clock::instance().createTimer();
        m_blinkTimer->setSingleShot(true);
        m_blinkTimer->setCallback([this] { onBlinkDue(); });
    }
    // bounded() excludes its upper end, so the wait is 4000 to 6999 ms, drawn anew for each blink.
    m_blinkTimer->start(blinkBaseMs + m_random.bounded(blinkJitterMs));
}

void OrvaneSprite::onBlinkDue()
{
    if (!m_active)
        return;
    // Sleepy eyes stay shut; a blink during the action is skipped.
    if (!m_action.isAnimating() && m_mood != SpriteMood::sleepy)
        m_blink.forward(0.0);
    // The timer is single-shot, so it is armed again even when the blink was skipped; otherwise
    // the first skip would end the blinking.
    scheduleBlink();
}

// Can be called at any time: a running loop is left alone and keeps its phase, and one no longer
// wanted is destroyed, after which frameInput() uses the default loop value.
void OrvaneSprite::syncLoop()
{
    if (m_active && loopsNow()) {
        if (!m_loop) {
            m_loop = std::make_unique<AnimationController>(loopDurationMs);
            m_loop->setOnValue([this] { repaint(); });
            m_loop->repeat();
        }
    } else if (m_loop) {
        m_loop.reset();
        repaint();
    }
}

// ---- input, accessibility and painting -------------------------------------

void OrvaneSprite::mousePressEvent(QMouseEvent *event)
{
    if (!m_interactive) {
        // An ignored press goes on to the items beneath.
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void OrvaneSprite::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing outside the item cancels the tap.
    const bool tapped = m_pressed && contains(event->position());
    m_pressed = false;
    event->accept();
    if (tapped)
        poke();
}

void OrvaneSprite::applyAccessibility()
{
    // The attached Accessible properties are reachable through the QML
    // context the mascot was created in; a mascot made in C++ has none.
    QQmlContext *context = qmlContext(this);
    if (!context)
        return;
    QQmlProperty ignored(this, QStringLiteral("Accessible.ignored"), context);
    // When interaction is turned off, only this flag changes; the role and name written earlier
    // stay in place.
    if (ignored.isValid())
        ignored.write(!m_interactive);
    if (m_interactive) {
        QQmlProperty(this, QStringLiteral("Accessible.role"), context).write(int(QAccessible::Button));
        QQmlProperty(this, QStringLiteral("Accessible.name"), context).write(accessibleLabel());
    }
}

void OrvaneSprite::repaint()
{
    m_canvas->update();
}

} // namespace orvane
