#pragma once

#include "shared/design/motion/animation_controller.h"
#include "shared/design/painted/painted_picture_item.h"
#include "shared/design/sprite/sprite_colors.h"
#include "shared/design/sprite/sprite_mood.h"
#include "shared/design/sprite/sprite_painter.h"

#include <QPointer>
#include <QQuickItem>
#include <QRandomGenerator>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class QQuickWindow;

namespace orvane {

class ClockTimer;
class OrvaneSprite;

// The mascot's own paint target: larger than its box, so that hops, tilts and
// accessories can reach beyond the box as the drawing intends.
class SpriteCanvas : public PaintedPictureItem {
    Q_OBJECT

public:
    explicit SpriteCanvas(OrvaneSprite *sprite);
    void paint(QPainter *painter) override;

private:
    OrvaneSprite *m_sprite;
};

// The mascot: a small ball drawn in the accent colours with one of twelve
// moods and an optional accessory. It plays a one-shot action when it first
// comes alive (with `intro`), when its mood or accessory changes and when it
// is tapped, blinks at random intervals and, looping, looks from side to side.
//
// It moves only while it is visible in a visible window, the application is in
// the foreground and AmbientMotion allows it; otherwise it shows its rest pose
// and keeps no timer and no ticker.
//
// Its box is `size` wide and 1.12·size high; the drawing may reach beyond it.
//
// QML: OrvaneSprite { mood: "happy"; accessory: "partyHat"; size: 64 }
class OrvaneSprite : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mood READ moodName WRITE setMoodName NOTIFY moodChanged)
    Q_PROPERTY(QString accessory READ accessoryName WRITE setAccessoryName NOTIFY accessoryChanged)
    Q_PROPERTY(double size READ spriteSize WRITE setSpriteSize NOTIFY sizeChanged)
    Q_PROPERTY(bool interactive READ isInteractive WRITE setInteractive NOTIFY interactiveChanged)
    Q_PROPERTY(int intro READ intro WRITE setIntro NOTIFY introChanged)
    Q_PROPERTY(bool blink READ blinks WRITE setBlink NOTIFY blinkChanged)
    Q_PROPERTY(bool loop READ loopsNow WRITE setLoop RESET resetLoop NOTIFY loopChanged)
    Q_PROPERTY(bool active READ isActive NOTIFY activeChanged)

public:
    static constexpr qint64 blinkDurationMs = 260;
    static constexpr qint64 loopDurationMs = 1600;
    static constexpr int blinkBaseMs = 4000;
    static constexpr int blinkJitterMs = 3000;
    // The label of an interactive mascot.
    static QString accessibleLabel();

    explicit OrvaneSprite(QQuickItem *parent = nullptr);
    ~OrvaneSprite() override;

    SpriteMood mood() const { return m_mood; }
    void setMood(SpriteMood mood);
    SpriteAccessory accessory() const { return m_accessory; }
    void setAccessory(SpriteAccessory accessory);
    QString moodName() const;
    void setMoodName(const QString &name);
    QString accessoryName() const;
    void setAccessoryName(const QString &name);

    double spriteSize() const { return m_size; }
    void setSpriteSize(double size);
    bool isInteractive() const { return m_interactive; }
    void setInteractive(bool interactive);
    int intro() const { return m_introMs; }
    void setIntro(int ms);
    bool blinks() const { return m_blinkEnabled; }
    void setBlink(bool blink);
    // Unset (nullopt) loops only in the thinking mood.
    std::optional<bool> loop() const { return m_loopSetting; }
    void setLoop(bool loop);
    void resetLoop();
    bool loopsNow() const;

    bool isActive() const { return m_active; }
    // Whether the action, the blink or the loop is running, or a blink is due.
    bool isTicking() const;
    bool isActionRunning() const { return m_action.isAnimating(); }
    bool isBlinking() const { return m_blink.isAnimating(); }
    bool hasLoop() const { return m_loop != nullptr; }
    bool isBlinkScheduled() const;
    bool holdsSlot() const { return m_holdsSlot; }
    double actionValue() const { return m_action.value(); }
    double blinkValue() const { return m_blink.value(); }
    qint64 actionDuration() const { return m_action.duration(); }
    // The inputs of the frame drawn now.
    SpriteFrameInput frameInput() const;
    SpriteColors colors() const { return m_colors; }

    // What a tap does.
    Q_INVOKABLE void poke();

    // The paint target (a child item covering SpritePainter::paintBounds).
    SpriteCanvas *canvas() const { return m_canvas; }

    // Blink intervals come from this generator (tests seed it).
    void seedRandom(quint32 seed) { m_random.seed(seed); }

signals:
    void moodChanged();
    void accessoryChanged();
    void sizeChanged();
    void interactiveChanged();
    void introChanged();
    void blinkChanged();
    void loopChanged();
    void activeChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void dependenciesChanged();
    void syncActive(bool allowBurst);
    void stopAll();
    void play(bool force);
    void release();
    void scheduleBlink();
    void onBlinkDue();
    void syncLoop();
    void moodOrAccessoryChanged();
    void trackWindow(QQuickWindow *window);
    bool tickersEnabledHere() const;
    void applyAccessibility();
    void repaint();

    SpriteMood m_mood = SpriteMood::idle;
    SpriteAccessory m_accessory = SpriteAccessory::none;
    double m_size = 64;
    bool m_interactive = false;
    int m_introMs = 2400;
    bool m_blinkEnabled = true;
    std::optional<bool> m_loopSetting;

    AnimationController m_action;
    AnimationController m_blink;
    std::unique_ptr<AnimationController> m_loop;
    std::unique_ptr<ClockTimer> m_blinkTimer;

    bool m_mounted = false;
    bool m_motionEnabled = false;
    bool m_tickerEnabled = true;
    bool m_foreground = true;
    bool m_active = false;
    bool m_holdsSlot = false;
    QRandomGenerator m_random;

    SpriteColors m_colors;
    QPointer<QQuickWindow> m_window;
    int m_gateToken = 0;
    int m_lifecycleToken = 0;
    int m_paletteToken = 0;
    bool m_pressed = false;
    SpriteCanvas *m_canvas = nullptr;
};

} // namespace orvane
