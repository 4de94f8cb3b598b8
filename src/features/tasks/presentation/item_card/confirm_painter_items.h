/*
 * Holds the inputs of three card painters as QML properties and turns a changed input into a
 * repaint and a notification. A setter hands its value to the private set() of its class, which
 * drops equal values, lets assign() in the base class store the new one and request the repaint,
 * and then emits inputChanged(). The stored input struct can be read whole through input(). The
 * base class also carries the corner radius and paintRounded(), a wrapper that gives a drawing
 * rounded corners either by clipping first or by cutting afterwards.
 */
#pragma once

// The confirm painters as scene items. Each asks for a repaint only when one
// of its inputs changes, so a card at rest costs nothing per frame.

#include "shared/design/painters/task_confirm_painters.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// Shared base of the three items: the corner radius, the repaint counter and the helpers that
// derived classes call. It leaves paint() unimplemented and so stays abstract; QML_ANONYMOUS lets
// QML know the type and its clipRadius property without being able to create one.
class ConfirmPainterItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    // Corners of the card the drawing is clipped to (0: the plain box).
    Q_PROPERTY(double clipRadius READ clipRadius WRITE setClipRadius NOTIFY clipRadiusChanged FINAL)
public:
    explicit ConfirmPainterItem(QQuickItem *parent = nullptr);
    // How often this item asked the scene graph for a new frame.
    int repaintRequests() const { return m_repaintRequests; }
    double clipRadius() const { return m_clipRadius; }
    void setClipRadius(double radius);

signals:
    void clipRadiusChanged();

protected:
    // Stores a changed value and asks for a repaint, but emits nothing: the notify signal belongs
    // to the derived class, which must send it itself. Both parameters share T, so the value must
    // have exactly the field's type.
    template <typename T> void assign(T &field, const T &value)
    {
        if (field == value)
            return;
        field = value;
        requestRepaint();
    }
    // Changed inputs arrive here through assign(). Code that alters something visible without
    // assign() has to call this itself, or the item keeps showing its previous picture.
    void requestRepaint();
    // Paints `draw` cut to the rounded box when a radius is set: on the item's
    // own clear canvas the corners are cut afterwards, which keeps the painters
    // off the slow path a clip path sends them to; anywhere else it clips.
    template <typename Draw> void paintRounded(QPainter *painter, Draw &&draw) const
    {
        // Cutting afterwards needs all three conditions: a radius above 0, a fully transparent
        // fill colour, and a painter and size that canRoundTaskCardCorners() accepts. With a
        // radius of 12 on an opaque fill, for example, cut is false and the clip is used instead.
        // The choice is made once, before drawing, so exactly one of the two methods runs.
        const bool cut = m_clipRadius > 0 && fillColor().alpha() == 0 && canRoundTaskCardCorners(*painter, size());
        if (!cut)
            applyClip(painter);
        // Called once and before paintRounded() returns, so the callable may capture locals of the
        // calling paint() by reference.
        draw();
        // Has to follow draw(), since it works on pixels that are already there.
        if (cut)
            roundTaskCardCorners(*painter, size(), m_clipRadius);
    }
    // Clips the painter to the rounded box when a radius is set.
    void applyClip(QPainter *painter) const;

private:
    // Counts requests, not paints: Qt Quick can merge several update requests into one frame, so
    // the number may be higher than the number of paint() calls.
    int m_repaintRequests = 0;
    double m_clipRadius = 0;
};

// QML: TaskWaveFill { progress: card.fill; palette: Tokens.palette; sealProgress: card.glow }
class TaskWaveFillItem : public orvane::ConfirmPainterItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TaskWaveFill)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputChanged FINAL)
    Q_PROPERTY(orvane::AppV2Palette palette READ palette WRITE setPalette NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY inputChanged FINAL)
    Q_PROPERTY(double wavePhase READ wavePhase WRITE setWavePhase NOTIFY inputChanged FINAL)
    Q_PROPERTY(double sealProgress READ sealProgress WRITE setSealProgress NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool leftToRight READ leftToRight WRITE setLeftToRight NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool reject READ reject WRITE setReject NOTIFY inputChanged FINAL)
public:
    explicit TaskWaveFillItem(QQuickItem *parent = nullptr);
    // With Qt Quick's threaded render loop this runs on the render thread while the GUI thread is
    // blocked. It can therefore read m_in without a lock, but should not change properties or emit
    // signals.
    void paint(QPainter *painter) override;

    // A reference to the live struct, not a snapshot: later setter calls show through it, so copy
    // it to compare before and after.
    const TaskWaveFillInput &input() const { return m_in; }
    double progress() const { return m_in.progress; }
    void setProgress(double v) { set(m_in.progress, v); }
    AppV2Palette palette() const { return m_in.palette; }
    void setPalette(const AppV2Palette &v) { set(m_in.palette, v); }
    bool reduceMotion() const { return m_in.reduceMotion; }
    void setReduceMotion(bool v) { set(m_in.reduceMotion, v); }
    double wavePhase() const { return m_in.wavePhase; }
    void setWavePhase(double v) { set(m_in.wavePhase, v); }
    double sealProgress() const { return m_in.sealProgress; }
    void setSealProgress(double v) { set(m_in.sealProgress, v); }
    // QML sees the two-way direction as a bool; the setter below maps false to rightToLeft.
    bool leftToRight() const { return m_in.direction == TaskWaveDirection::leftToRight; }
    void setLeftToRight(bool v)
    {
        set(m_in.direction, v ? TaskWaveDirection::leftToRight : TaskWaveDirection::rightToLeft);
    }
    // True for the reject tone alone. Setting false selects approve, so there is no separate
    // property for that tone.
    bool reject() const { return m_in.tone == TaskWaveTone::reject; }
    void setReject(bool v) { set(m_in.tone, v ? TaskWaveTone::reject : TaskWaveTone::approve); }

signals:
    void inputChanged();

private:
    // Compares before calling assign(), because assign() returns nothing and could not tell
    // whether inputChanged() is due. Setting progress from 0.4 to 0.4 does nothing; going from 0.4
    // to 0.5 gives one repaint request and one signal. The properties share that signal, so
    // bindings on the others are evaluated again too.
    template <typename T> void set(T &field, const T &value)
    {
        if (field == value)
            return;
        // Stored before the signal goes out, so a handler that reads the property gets the new
        // value.
        assign(field, value);
        emit inputChanged();
    }
    // The single copy of the inputs. Write to it through set(); a direct write would skip both the
    // repaint and the signal.
    TaskWaveFillInput m_in;
};

// QML: TaskRadiantRing { progress: card.fill; color: Tokens.palette.accent; active: card.ringActive }
class TaskRadiantRingItem : public orvane::ConfirmPainterItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TaskRadiantRing)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool reverse READ reverse WRITE setReverse NOTIFY inputChanged FINAL)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputChanged FINAL)
    Q_PROPERTY(double intensity READ intensity WRITE setIntensity NOTIFY inputChanged FINAL)
    Q_PROPERTY(double clock READ clock WRITE setClock NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY inputChanged FINAL)
    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY inputChanged FINAL)
public:
    explicit TaskRadiantRingItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    const TaskRadiantRingInput &input() const { return m_in; }
    double progress() const { return m_in.progress; }
    void setProgress(double v) { set(m_in.progress, v); }
    bool reverse() const { return m_in.reverse; }
    void setReverse(bool v) { set(m_in.reverse, v); }
    QColor color() const { return m_in.color; }
    void setColor(const QColor &v) { set(m_in.color, v); }
    double intensity() const { return m_in.intensity; }
    void setIntensity(double v) { set(m_in.intensity, v); }
    double clock() const { return m_in.clock; }
    void setClock(double v) { set(m_in.clock, v); }
    bool active() const { return m_in.active; }
    void setActive(bool v) { set(m_in.active, v); }
    bool busy() const { return m_in.busy; }
    void setBusy(bool v) { set(m_in.busy, v); }
    bool isDark() const { return m_in.isDark; }
    void setIsDark(bool v) { set(m_in.isDark, v); }

signals:
    void inputChanged();

private:
    // Same contract as in the wave item. It is repeated here because inputChanged() is declared
    // separately in each item class, so the base class has no such signal to emit.
    template <typename T> void set(T &field, const T &value)
    {
        if (field == value)
            return;
        // The comparison inside assign() passes again here, as the field is still unchanged at
        // this point.
        assign(field, value);
        emit inputChanged();
    }
    TaskRadiantRingInput m_in;
};

// QML: TaskSealBurst { progress: card.burstProgress; originX: card.ringCentreX; palette: Tokens.palette }
class TaskSealBurstItem : public orvane::ConfirmPainterItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TaskSealBurst)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputChanged FINAL)
    Q_PROPERTY(double originX READ originX WRITE setOriginX NOTIFY inputChanged FINAL)
    Q_PROPERTY(orvane::AppV2Palette palette READ palette WRITE setPalette NOTIFY inputChanged FINAL)
public:
    explicit TaskSealBurstItem(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;

    // Gives the painter's inputs in one piece, without a getter call per property; the reference
    // is valid as long as the item lives.
    const TaskSealBurstInput &input() const { return m_in; }
    double progress() const { return m_in.progress; }
    void setProgress(double v) { set(m_in.progress, v); }
    double originX() const { return m_in.originX; }
    void setOriginX(double v) { set(m_in.originX, v); }
    AppV2Palette palette() const { return m_in.palette; }
    void setPalette(const AppV2Palette &v) { set(m_in.palette, v); }

signals:
    void inputChanged();

private:
    // One repaint request per changed property: setting progress, originX and palette to new
    // values in turn makes three requests and sends three signals.
    template <typename T> void set(T &field, const T &value)
    {
        if (field == value)
            return;
        assign(field, value);
        emit inputChanged();
    }
    TaskSealBurstInput m_in;
};

} // namespace orvane
