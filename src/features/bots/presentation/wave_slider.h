#pragma once

// The two-way decision slider: a track with the reject knob at the left end
// (dragged right) and the approve knob at the right end (dragged left). A
// knob released at 85 % of its travel or more commits; anything less springs
// back on a spring of mass 1, stiffness 340 and damping ratio 0.86. While
// the owner is busy the committed side stays full. The track and its liquid
// fill are painted here; the knobs are QML items placed at knob offsets this
// item computes. The frame clock runs only while something moves or the
// owner is busy, so the slider does no work at rest.

#include "shared/design/app_v2_palette.h"

#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {
class ClockTimer;
}

namespace orvane::bots {

class BidirectionalWaveSlider : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString approveLabel MEMBER m_approveLabel NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString rejectLabel MEMBER m_rejectLabel NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString approveReleaseHint MEMBER m_approveReleaseHint NOTIFY labelsChanged FINAL)
    Q_PROPERTY(QString rejectReleaseHint MEMBER m_rejectReleaseHint NOTIFY labelsChanged FINAL)
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged FINAL)
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged FINAL)
    Q_PROPERTY(orvane::AppV2Palette palette READ palette WRITE setPalette NOTIFY paletteChanged FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY frameChanged FINAL)
    Q_PROPERTY(Side side READ side NOTIFY frameChanged FINAL)
    Q_PROPERTY(bool dragging READ dragging NOTIFY frameChanged FINAL)
    Q_PROPERTY(double wavePhase READ wavePhase NOTIFY frameChanged FINAL)
    Q_PROPERTY(double rejectKnobX READ rejectKnobX NOTIFY frameChanged FINAL)
    Q_PROPERTY(double approveKnobX READ approveKnobX NOTIFY frameChanged FINAL)
    Q_PROPERTY(double rejectKnobOpacity READ rejectKnobOpacity NOTIFY frameChanged FINAL)
    Q_PROPERTY(double approveKnobOpacity READ approveKnobOpacity NOTIFY frameChanged FINAL)
    Q_PROPERTY(bool approveEnabled READ approveEnabled NOTIFY frameChanged FINAL)
    Q_PROPERTY(bool rejectEnabled READ rejectEnabled NOTIFY frameChanged FINAL)
    Q_PROPERTY(bool animating READ animating NOTIFY frameChanged FINAL)
    Q_PROPERTY(CenterMode centerMode READ centerMode NOTIFY frameChanged FINAL)
    Q_PROPERTY(QString centerText READ centerText NOTIFY frameChanged FINAL)

public:
    enum class Side { none, approve, reject };
    Q_ENUM(Side)
    // What the centre of the track says.
    enum class CenterMode { idle, continueApprove, releaseApprove, continueReject, releaseReject, busy };
    Q_ENUM(CenterMode)

    static constexpr double commitThreshold = 0.85;
    static constexpr double disarmLevel = 0.80;
    static constexpr double slot = 62;
    static constexpr double mass = 1;
    static constexpr double stiffness = 340;
    static constexpr double dampingRatio = 0.86;
    static constexpr int frameMs = 16;
    static constexpr qint64 waveCycleMs = 2600;

    explicit BidirectionalWaveSlider(QQuickItem *parent = nullptr);
    ~BidirectionalWaveSlider() override;

    void paint(QPainter *painter) override;

    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    AppV2Palette palette() const { return m_palette; }
    void setPalette(const AppV2Palette &palette);

    double progress() const;
    Side side() const { return m_side; }
    bool dragging() const { return m_dragging; }
    double wavePhase() const { return m_wave; }
    double travel() const;
    double rejectKnobX() const;
    double approveKnobX() const;
    double rejectKnobOpacity() const;
    double approveKnobOpacity() const;
    bool approveEnabled() const { return !m_busy && m_side != Side::reject; }
    bool rejectEnabled() const { return !m_busy && m_side != Side::approve; }
    bool animating() const { return m_springing; }
    bool clockRunning() const;
    CenterMode centerMode() const;
    QString centerText() const;
    // Frames painted since creation (for tests and benchmarks).
    int paintCount() const { return m_paints; }

    Q_INVOKABLE void beginDrag(orvane::bots::BidirectionalWaveSlider::Side side, double globalX);
    Q_INVOKABLE void updateDrag(double globalX);
    // velocity: pixels per second along x, 0 when unknown.
    Q_INVOKABLE void endDrag(double velocity);
    Q_INVOKABLE void cancelDrag();
    // The keyboard's way: a whole drag of that knob to its end and a release.
    Q_INVOKABLE void commitByKeyboard(orvane::bots::BidirectionalWaveSlider::Side side);

signals:
    void approved();
    void rejected();
    // The selection click (a drag starts or crosses the threshold).
    void selectionTick();
    // The firmer impact of a committed decision.
    void commitImpact();
    void labelsChanged();
    void busyChanged();
    void reducedMotionChanged();
    void paletteChanged();
    void frameChanged();

private:
    void springTo(double target, double velocity, bool clearSideOnDone);
    void onFrame();
    void startClock();
    void stopClockIfIdle();
    void changed();

    QString m_approveLabel, m_rejectLabel, m_approveReleaseHint, m_rejectReleaseHint;
    bool m_busy = false;
    bool m_reducedMotion = false;
    AppV2Palette m_palette;

    Side m_side = Side::none;
    bool m_dragging = false;
    double m_dragStartX = 0;
    double m_travel = 1;
    double m_dragFill = 0;
    double m_fill = 0;
    bool m_armed = false;
    double m_wave = 0; // 0..1

    bool m_springing = false;
    double m_springFrom = 0, m_springTarget = 0, m_springVelocity = 0;
    qint64 m_springStartMs = 0;
    bool m_clearSideOnDone = false;

    std::unique_ptr<ClockTimer> m_clock;
    qint64 m_lastFrameMs = 0;
    int m_paints = 0;
};

} // namespace orvane::bots
