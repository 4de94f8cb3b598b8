#pragma once

// The rules of the drag-to-confirm card as plain functions: where the ring
// sits, how a drag moves the fill, when a release commits, how the fill
// springs, and what the card says. The card's controller only strings them
// together with its timers.

#include "features/tasks/api/task_models.h"
#include "features/tasks/application/confirm_item_machine.h"

#include <QString>
#include <optional>

namespace orvane::item_card {

inline constexpr double ringSize = 48;
inline constexpr double ringInset = 14;
inline constexpr double confirmThreshold = 0.72;
inline constexpr double revokeThreshold = 0.28;
inline constexpr double flingSpeed = 900; // px/s
inline constexpr double confirmFlingMinFill = 0.3;
inline constexpr double revokeFlingMaxFill = 0.7;
inline constexpr qint64 revokeTimeoutMs = 25'000;
inline constexpr qint64 holdFallbackMs = 8'000;
inline constexpr qint64 burstMs = 1150;
inline constexpr qint64 waveMs = 2600;

// The ring's travel on a card W wide: W − 28 − 48, kept in 1..4000.
double trackWidth(double cardWidth);
// The left edge of the ring: fill 0 puts it 14 px from the right edge, fill 1
// 14 px from the left edge.
double ringLeft(double cardWidth, double fill);

// The fill of a drag that moved dx px (positive to the right) from its start.
// Confirm drags start empty and fill to the left; revoke drags start full.
double dragFill(bool revokes, double dx, double trackWidth);
// The commit point of the drag kind, reached or passed.
bool thresholdReached(bool revokes, double fill);
// velocity in px/s, positive to the right.
bool confirmCommits(double fill, double velocity);
bool revokeCommits(double fill, double velocity);

// The spring of every fill animation: mass 1, stiffness 340, 0.86 of critical
// damping, started at `from` with `velocity` (fill per second) toward `to`.
class FillSpring {
public:
    static constexpr double mass = 1.0;
    static constexpr double stiffness = 340.0;
    static constexpr double damping = 31.71523293308753;

    FillSpring(double from, double to, double velocity);
    double position(double seconds) const;
    double velocity(double seconds) const;
    // Within 0.002 of the target and slower than 0.02 per second.
    bool isDone(double seconds) const;

private:
    double m_to;
    double m_c1;
    double m_c2;
    double m_r;
    double m_w;
};

// What the card shows of the item, from its parameters and its own flags.
struct CardInputs {
    TaskItemView item;
    ConfirmPhase phase = ConfirmPhase::idle;
    std::optional<QString> blockedReason;
    bool online = true;
    bool optimisticConfirm = false;
    bool revoking = false;
    bool holdCleared = false;
    bool dragging = false;
    double dragFill = 0;
    double fill = 0;
};

struct CardFacts {
    bool done = false;
    bool awaitingMyCosign = false;
    bool confirmed = false; // confirmed for me
    bool sealed = false;
    bool locked = false;
    bool busy = false;
    bool canConfirmDrag = false;
    bool canRevokeDrag = false;
    bool showRing = false;
    double fillValue = 0; // the fill drawn now
};

CardFacts cardFacts(const CardInputs &in);

enum class RingIcon { dots, lock, check, chevron };
RingIcon ringIcon(const CardFacts &facts);

// The accessible label of the ring.
QString ringLabel(const CardFacts &facts, const std::optional<QString> &blockedReason);
// "<n>%" for the fill, n rounded to the nearest integer.
QString progressValue(double fill);

// The second line of a failure bar.
QString failureCodeLine(const QString &code, bool versionConflict);

enum class FooterKind { none, revoking, mine, cosign, hint, confirmers };
struct Footer {
    FooterKind kind = FooterKind::none;
    QString text;
    QString hint;                          // the co-sign hint line, when shown
    bool lockIcon = false;                 // the hint's icon: lock, else swipe-left
    std::optional<ConfirmationView> first; // whose avatar and time to show
};
struct FooterInputs {
    TaskItemView item;
    CardFacts facts;
    ConfirmPhase phase = ConfirmPhase::idle;
    bool revoking = false;
    bool isNext = false;
    bool online = true;
    std::optional<QString> blockedReason;
    QString myUserId;
    QString myDisplayName;
};
Footer footerFor(const FooterInputs &in);

// "<name> 已确认", or "<name> 等 <count> 人已确认" when more than one confirmed.
QString confirmedByText(const QString &name, qsizetype count, bool alone);

} // namespace orvane::item_card
