#pragma once

// The state of one item card: the fill that follows the ring, the seal burst,
// the wave clock, the drag in progress, and the revoke the card drives itself
// (with its own time-out, generation counter and visual hold). The task
// detail controller keeps one per item and sets what the item says; QML binds
// the card's layers to its properties and forwards the ring's gestures to it;
// the owner hears what the user did through its signals.
//
// Every animation runs on the shared frame ticker (the injectable clock) and
// only while something moves. What moves every frame (the fill, the ring, the
// glow, the wave) has a signal of its own, so a frame re-runs only the
// bindings that draw it.

#include "core/errors/api_exception.h"
#include "features/tasks/application/confirm_drag_rules.h"

#include <QDateTime>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

class ClockTimer;

class TaskItemCardController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("kept per item by TaskDetailController")
    // What the owner sets.
    Q_PROPERTY(QString blockedReason READ blockedReasonText NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString myUserId READ myUserId NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString myDisplayName READ myDisplayName NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool isNext READ isNext NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool isFinal READ isFinal NOTIFY inputsChanged FINAL)
    Q_PROPERTY(QString dependencyNote READ dependencyNote NOTIFY inputsChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY inputsChanged FINAL)
    // The card's width, which the card view sets.
    Q_PROPERTY(double cardWidth READ cardWidth WRITE setCardWidth NOTIFY cardWidthChanged FINAL)
    // What the item says.
    Q_PROPERTY(QString itemId READ itemId NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString title READ title NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString text READ text NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::TaskItemCardController::ContentKind kind READ kind NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool edited READ edited NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString editedLabel READ editedLabel NOTIFY contentChanged FINAL)
    // Drawn now.
    Q_PROPERTY(double fill READ fill NOTIFY dragChanged FINAL)
    Q_PROPERTY(double glow READ glow NOTIFY dragChanged FINAL)
    Q_PROPERTY(double burstProgress READ burstProgress NOTIFY dragChanged FINAL)
    Q_PROPERTY(double wave READ wave NOTIFY dragChanged FINAL)
    Q_PROPERTY(double ringLeft READ ringLeft NOTIFY dragChanged FINAL)
    Q_PROPERTY(double ringOpacity READ ringOpacity NOTIFY dragChanged FINAL)
    Q_PROPERTY(bool ringActive READ ringActive NOTIFY dragChanged FINAL)
    Q_PROPERTY(orvane::TaskItemCardController::RingGlyph ringIcon READ ringGlyph NOTIFY interactionChanged FINAL)
    Q_PROPERTY(QString ringLabel READ ringLabel NOTIFY interactionChanged FINAL)
    Q_PROPERTY(QString progressText READ progressText NOTIFY dragChanged FINAL)
    Q_PROPERTY(orvane::TaskItemCardController::Outline outline READ outline NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY contentChanged FINAL)
    // Derived facts.
    Q_PROPERTY(bool showRing READ showRing NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool locked READ locked NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool sealed READ sealed NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool canConfirmDrag READ canConfirmDrag NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool canRevokeDrag READ canRevokeDrag NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool dragging READ dragging NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool revoking READ revoking NOTIFY interactionChanged FINAL)
    Q_PROPERTY(bool holdCleared READ holdCleared NOTIFY interactionChanged FINAL)
    // Failure bars and footer.
    Q_PROPERTY(QString lastErrorMessage READ lastErrorMessage NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString lastErrorCodeLine READ lastErrorCodeLine NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString revokeErrorMessage READ revokeErrorMessage NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString revokeErrorCodeLine READ revokeErrorCodeLine NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::TaskItemCardController::FooterKind footerKind READ footerKind NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString footerText READ footerText NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString footerHint READ footerHint NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool footerLockIcon READ footerLockIcon NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString footerName READ footerName NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString footerAvatarPreset READ footerAvatarPreset NOTIFY contentChanged FINAL)
    Q_PROPERTY(QDateTime footerTime READ footerTime NOTIFY contentChanged FINAL)

public:
    // What the ring shows: three dots (busy), a lock, a check (sealed) or the chevron.
    enum class RingGlyph { DotsRing, LockRing, CheckRing, ChevronRing };
    Q_ENUM(RingGlyph)
    // What the item is: a precondition, an action or the final confirmation.
    enum class ContentKind {
        PreconditionItem = int(ItemKind::precondition),
        ActionItem = int(ItemKind::action),
        FinalItem = int(ItemKind::finalConfirmation)
    };
    Q_ENUM(ContentKind)
    // The card's border: none, failed (red) or sealed (green).
    enum class Outline { NoOutline, FailedOutline, SealedOutline };
    Q_ENUM(Outline)
    // The last line: nothing, the revoke in flight, my confirmation, my
    // co-signature awaited, a hint, or who confirmed.
    enum class FooterKind { NoFooter, RevokingFooter, MineFooter, CosignFooter, HintFooter, ConfirmersFooter };
    Q_ENUM(FooterKind)

    explicit TaskItemCardController(QObject *parent = nullptr);
    ~TaskItemCardController() override;

    // Takes the parameters set so far as the card's resting state (sealed
    // without a burst when the item is already mine); later changes animate.
    void start();

    // Parameters. An item equal to the current one is no news (a revoke's
    // cleared fill holds through it).
    void setItemView(const TaskItemView &item);
    const TaskItemView &item() const { return m_item; }
    void setPhase(ConfirmPhase phase);
    ConfirmPhase phase() const { return m_phase; }
    void setLastErrorException(const std::optional<ApiException> &error);
    QString blockedReasonText() const { return m_blockedReason.value_or(QString()); }
    // Empty means not blocked.
    void setBlockedReason(const QString &reason);
    QString myUserId() const { return m_myUserId; }
    void setMyUserId(const QString &id);
    QString myDisplayName() const { return m_myDisplayName; }
    void setMyDisplayName(const QString &name);
    bool isNext() const { return m_isNext; }
    void setIsNext(bool next);
    bool isFinal() const { return m_isFinal; }
    void setIsFinal(bool final);
    QString dependencyNote() const { return m_dependencyNote; }
    // Empty for none.
    void setDependencyNote(const QString &note);
    bool online() const { return m_online; }
    void setOnline(bool online);
    double cardWidth() const { return m_cardWidth; }
    void setCardWidth(double width);

    QString itemId() const { return m_item.id; }
    QString title() const;
    QString text() const { return m_item.content.text; }
    ContentKind kind() const { return ContentKind(int(m_item.kind)); }
    bool edited() const { return m_item.edited; }
    QString editedLabel() const;

    double fill() const { return facts().fillValue; }
    double glow() const;
    double burstProgress() const;
    double burst() const { return m_burst.value; }
    double wave() const;
    double ringLeft() const { return item_card::ringLeft(m_cardWidth, fill()); }
    double ringOpacity() const;
    bool ringActive() const;
    RingGlyph ringGlyph() const;
    QString ringLabel() const { return item_card::ringLabel(facts(), m_blockedReason); }
    QString progressText() const { return item_card::progressValue(fill()); }
    Outline outline() const;
    bool reduceMotion() const;

    item_card::CardFacts facts() const;
    bool showRing() const { return facts().showRing; }
    bool locked() const { return facts().locked; }
    bool sealed() const { return facts().sealed; }
    bool busy() const { return facts().busy; }
    bool canConfirmDrag() const { return facts().canConfirmDrag; }
    bool canRevokeDrag() const { return facts().canRevokeDrag; }
    bool dragging() const { return m_dragging; }
    bool revoking() const { return m_revoking; }
    bool holdCleared() const { return m_holdCleared; }
    bool optimisticConfirm() const { return m_optimisticConfirm; }
    bool thresholdCrossed() const { return m_thresholdCrossed; }
    int revokeGeneration() const { return m_revokeGeneration; }
    const std::optional<ApiException> &revokeError() const { return m_revokeError; }

    QString lastErrorMessage() const { return m_lastError ? m_lastError->userMessage() : QString(); }
    QString lastErrorCodeLine() const;
    QString revokeErrorMessage() const { return m_revokeError ? m_revokeError->userMessage() : QString(); }
    QString revokeErrorCodeLine() const;
    item_card::Footer footer() const;
    FooterKind footerKind() const;
    QString footerText() const { return footer().text; }
    QString footerHint() const { return footer().hint; }
    bool footerLockIcon() const { return footer().lockIcon; }
    QString footerName() const;
    QString footerAvatarPreset() const;
    QDateTime footerTime() const;
    // The first confirmation's time: month, day and minute when narrow, else precise.
    Q_INVOKABLE QString footerTimeText(bool narrow) const;

    // True while any animation of the card runs (and so holds the ticker).
    bool isAnimating() const;
    bool fillAnimating() const { return m_fillMotion.kind != Motion::none; }
    bool burstAnimating() const { return m_burst.running; }
    bool waveRunning() const { return m_waveRunning; }

    // Gestures of the ring (global x in logical pixels, velocity in px/s,
    // positive to the right).
    Q_INVOKABLE void dragStart(double globalX);
    Q_INVOKABLE void dragUpdate(double globalX);
    Q_INVOKABLE void dragEnd(double velocity);
    Q_INVOKABLE void dragCancel();
    // Enter, Space and the accessibility press: what a completed drag does.
    Q_INVOKABLE void keyboardConfirm();
    // The owner's answer to revokeRequested(generation): null on success, a
    // map with `code` and `message` for a service failure, anything else for
    // another failure.
    Q_INVOKABLE void settleRevoke(int generation, const QVariant &error);

signals:
    // Per concern, each only when one of its values changed: what the owner
    // set, the card's width, what the card says, what the ring lets the user
    // do, and what is drawn every frame of a drag or an animation.
    void inputsChanged();
    void cardWidthChanged();
    void contentChanged();
    void interactionChanged();
    void dragChanged();
    // After any of them (for C++ watchers).
    void changed();
    // To the owner.
    void pressStartRequested();
    void pressCancelRequested();
    void submitRequested();
    void revokeRequested(int generation);
    void blockedTapRequested();

private:
    struct Motion {
        enum Kind { none, spring, timed } kind = none;
        double from = 0;
        double to = 0;
        double velocity = 0;
        qint64 startMs = 0;
        qint64 durationMs = 0;
        std::function<double(double)> curve;
        std::function<void()> then; // runs once the run ends, completed or not
    };
    struct Burst {
        double value = 0;
        double from = 0;
        double to = 0;
        qint64 startMs = 0;
        qint64 durationMs = 0;
        bool running = false;
        bool forward = false;
    };

    // The values of each concern as last published; a concern is signalled
    // only when its values differ.
    struct ContentValues {
        QString itemId, title, text, editedLabel;
        ContentKind kind = ContentKind::ActionItem;
        bool edited = false;
        bool reduceMotion = false;
        QString lastErrorMessage, lastErrorCodeLine, revokeErrorMessage, revokeErrorCodeLine;
        item_card::FooterKind footerKind = item_card::FooterKind::none;
        QString footerText, footerHint, footerName, footerAvatarPreset, footerTimePrecise, footerTimeNarrow;
        bool footerLockIcon = false;
        QDateTime footerTime;
        bool operator==(const ContentValues &) const = default;
    };
    struct InteractionValues {
        RingGlyph ringIcon = RingGlyph::ChevronRing;
        Outline outline = Outline::NoOutline;
        QString ringLabel;
        bool showRing = false, locked = false, sealed = false, busy = false, canConfirmDrag = false,
             canRevokeDrag = false, dragging = false, revoking = false, holdCleared = false;
        bool operator==(const InteractionValues &) const = default;
    };
    struct DragValues {
        double fill = 0, glow = 0, burstProgress = 0, wave = 0, ringLeft = 0, ringOpacity = 0;
        bool ringActive = false;
        QString progressText;
        bool operator==(const DragValues &) const = default;
    };
    ContentValues contentValues() const;
    InteractionValues interactionValues() const;
    DragValues dragValues() const;
    void inputChanged();

    item_card::CardInputs inputs() const;
    bool confirmedForMe() const;
    void parametersChanged(ConfirmPhase oldPhase, bool oldConfirmed, bool newItem);
    void syncFromPhase();
    void playSeal();
    void animateFillTo(double target, double velocity, std::function<void()> then = {});
    void animateFillTimed(double target, qint64 ms, std::function<double(double)> curve);
    void stopFill();
    void setFillNow(double v);
    void runBurst(double target, qint64 ms);
    void setBurstNow(double v);
    void startWave();
    void stopWave();
    void onFrame(qint64 nowMs);
    void syncTicker();
    void submitRevoke(double velocity);
    void joinRevoke(int generation);
    void onRevokeSucceeded();
    void applyRevokeFailure(const ApiException &error);
    void releaseClearedVisual();
    void onHoldFallbackTimeout();
    void publish();
    qint64 now() const;

    TaskItemView m_item;
    bool m_haveItem = false;
    ConfirmPhase m_phase = ConfirmPhase::idle;
    std::optional<ApiException> m_lastError;
    std::optional<QString> m_blockedReason;
    QString m_myUserId;
    QString m_myDisplayName = QStringLiteral("我");
    bool m_isNext = false;
    bool m_isFinal = false;
    QString m_dependencyNote;
    bool m_online = true;
    double m_cardWidth = 0;

    double m_fill = 0;
    Motion m_fillMotion;
    Burst m_burst;
    bool m_waveRunning = false;
    qint64 m_waveStartMs = 0;
    double m_waveValue = 0;

    bool m_complete = false;
    bool m_syncingInitially = false;
    bool m_dragging = false;
    bool m_dragRevokes = false;
    double m_dragStartX = 0;
    double m_dragTrackWidth = 1;
    double m_dragFill = 0;
    bool m_thresholdCrossed = false;
    bool m_optimisticConfirm = false;
    bool m_revoking = false;
    bool m_holdCleared = false;
    int m_revokeGeneration = 0;
    std::optional<ApiException> m_revokeError;
    std::unique_ptr<ClockTimer> m_holdFallbackTimer;

    // The revoke in flight: its time-out, its outcome once known, and whether
    // the fill has finished draining.
    struct PendingRevoke {
        int generation = 0;
        std::unique_ptr<ClockTimer> timeout;
        bool settled = false;
        std::optional<ApiException> failure;
        bool fillDone = false;
    };
    std::unique_ptr<PendingRevoke> m_pendingRevoke;

    ContentValues m_shownContent;
    InteractionValues m_shownInteraction;
    DragValues m_shownDrag;

    int m_tickerToken = 0;
    int m_gateToken = 0;
    int m_onlineToken = 0;
};

} // namespace orvane
