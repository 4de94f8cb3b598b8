#pragma once

// The ticket moment's scene as a state machine: the machine prints (or takes
// back) the ticket, the user pulls or taps it off, it falls into the holder.
// Its five animations and its waits run on the core clock; the scene's QML
// draws the values below on the fixed 390 × 800 canvas.

#include "features/tasks/api/task_ticket_moments.h"
#include "features/tickets/application/ticket_style.h"
#include "features/tickets/domain/ticket_models.h"
#include "shared/design/motion/curves.h"

#include <QObject>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
class ClockTimer;
}

namespace orvane::tickets {

// The era's print and drop times and its print curve.
struct TicketSceneTiming {
    int printMs = 1150;
    int dropMs = 300;
    CubicCurve printCurve{0.0, 0.0, 0.58, 1.0};
};

// One animation running linearly from 0 to 1 (or back) over a fixed time on
// the core clock; its value is read from the clock, its frames tick every 16 ms.
class TicketSceneAnimation {
public:
    TicketSceneAnimation(int durationMs, std::function<void()> onFrame);
    ~TicketSceneAnimation();

    int durationMs() const { return m_durationMs; }
    double value() const;
    bool isRunning() const { return m_running; }
    // Runs from `from` towards 1 (or towards 0 when `backwards`); `done` after the end.
    void run(double from, bool backwards, std::function<void()> done = {});
    void stop();
    void setValue(double value);

private:
    int m_durationMs;
    std::function<void()> m_onFrame;
    std::function<void()> m_done;
    std::unique_ptr<ClockTimer> m_frames;
    std::unique_ptr<ClockTimer> m_end;
    qint64 m_start = 0;
    double m_from = 0;
    double m_value = 0;
    bool m_backwards = false;
    bool m_running = false;
};

class TicketSceneController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the ticket moment")
    Q_PROPERTY(orvane::tickets::TicketSceneController::Stage stage READ stage NOTIFY stageChanged FINAL)
    Q_PROPERTY(orvane::tickets::TicketEra era READ era CONSTANT FINAL)
    Q_PROPERTY(QString label READ label CONSTANT FINAL)
    Q_PROPERTY(QString status READ status NOTIFY stageChanged FINAL)
    Q_PROPERTY(QString holderName READ holderName CONSTANT FINAL)
    Q_PROPERTY(QString ticketName READ ticketName CONSTANT FINAL)
    Q_PROPERTY(bool showsHolder READ showsHolder CONSTANT FINAL)
    Q_PROPERTY(bool stowed READ stowed NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool machineBusy READ machineBusy NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool machineSending READ machineSending NOTIFY stageChanged FINAL)
    Q_PROPERTY(double slotShade READ slotShade NOTIFY stageChanged FINAL)
    Q_PROPERTY(bool ticketTakesInput READ ticketTakesInput NOTIFY stageChanged FINAL)
    Q_PROPERTY(double ticketX READ ticketX NOTIFY motionChanged FINAL)
    Q_PROPERTY(double ticketY READ ticketY NOTIFY motionChanged FINAL)
    Q_PROPERTY(double ticketAngle READ ticketAngle NOTIFY motionChanged FINAL)
    Q_PROPERTY(double ticketScale READ ticketScale NOTIFY motionChanged FINAL)
    Q_PROPERTY(double ticketOpacity READ ticketOpacity NOTIFY stageChanged FINAL)
    Q_PROPERTY(double cardProgress READ cardProgress NOTIFY motionChanged FINAL)
    Q_PROPERTY(QPointF cardTilt READ cardTilt NOTIFY motionChanged FINAL)
    Q_PROPERTY(double holderY READ holderY NOTIFY motionChanged FINAL)

public:
    enum class Stage { waiting, feeding, printed, tearing, stowed, sending, sent };
    Q_ENUM(Stage)

    // The pull past which the ticket tears, its limit and the haptic step.
    static constexpr double tearPull = 52;
    static constexpr double maxPull = 80;
    static constexpr int tickPixels = 7;

    TicketSceneController(TicketData data, TicketMomentKind kind, TicketStyleSettings style,
                          std::optional<QString> peer, TicketSceneTiming timing,
                          std::shared_ptr<TicketFeedback> feedback, QObject *parent = nullptr);
    ~TicketSceneController() override;

    // The scene is shown: its sequence starts.
    void start();
    // The scene went away: every pending wait and animation ends without effect.
    void dispose();

    const TicketData &data() const { return m_data; }
    TicketMomentKind kind() const { return m_kind; }
    const TicketStyleSettings &style() const { return m_style; }
    Stage stage() const { return m_stage; }
    TicketEra era() const { return m_style.era; }
    QString label() const;
    QString status() const;
    QString holderName() const;
    QString ticketName() const;
    bool showsHolder() const { return m_kind != TicketMomentKind::send; }
    bool stowed() const { return m_stage == Stage::stowed; }
    bool machineBusy() const { return m_stage == Stage::feeding || m_stage == Stage::sending; }
    bool machineSending() const { return m_stage == Stage::sending; }
    double slotShade() const;
    bool ticketTakesInput() const { return m_stage == Stage::printed; }

    double pull() const { return m_pull; }
    double effectivePull() const;
    double tearFrom() const { return m_tearFrom; }
    int tickStep() const { return m_tickStep; }
    bool closed() const { return m_closed; }
    bool releasing() const { return m_release.isRunning(); }

    // The ticket's motion: translation, rotation in degrees about its top
    // right corner, scale about its top centre, and opacity.
    double ticketX() const;
    double ticketY() const;
    double ticketAngle() const;
    double ticketScale() const;
    double ticketOpacity() const;
    // The card's stamp progress and tilt.
    double cardProgress() const;
    QPointF cardTilt() const;
    // The holder dock's top, dipping while the ticket lands.
    double holderY() const;

    // The ticket's vertical drag: start, the translation since the start, end or cancel.
    Q_INVOKABLE void dragStarted();
    Q_INVOKABLE void dragMoved(double translationY);
    Q_INVOKABLE void dragEnded();
    // A tap on the ticket tears it off.
    Q_INVOKABLE void tapped();
    // The 跳过 button.
    Q_INVOKABLE void closePressed() { close(false); }

signals:
    void stageChanged();
    void motionChanged();
    // The scene asks once to close: true when it ran to its end.
    void closeRequested(bool finished);

private:
    void setStage(Stage stage);
    void wait(int ms, std::function<void()> then);
    void run();
    void print();
    void tearOff();
    void close(bool finished);
    void cue(TicketCue cue);
    // A haptic pulse of the ticket style (nothing with its haptics off).
    void pulse(void (TicketFeedback::*strength)(const TicketStyleSettings &) const);
    double printT() const;

    TicketData m_data;
    TicketMomentKind m_kind;
    TicketStyleSettings m_style;
    std::optional<QString> m_peer;
    TicketSceneTiming m_timing;
    std::shared_ptr<TicketFeedback> m_feedback;

    Stage m_stage = Stage::waiting;
    double m_pull = 0;
    double m_tearFrom = 0;
    int m_tickStep = 0;
    double m_lastTranslation = 0;
    bool m_closed = false;
    bool m_shown = false;

    TicketSceneAnimation m_feed;
    TicketSceneAnimation m_drop;
    TicketSceneAnimation m_release;
    TicketSceneAnimation m_stamp;
    TicketSceneAnimation m_bump;
    std::unique_ptr<ClockTimer> m_wait;
    std::vector<std::unique_ptr<ClockTimer>> m_retiredWaits;
};

} // namespace orvane::tickets
