/*
 * Turns widths, drag distances, release speeds and item state into what the confirm card draws and
 * decides. A drag's distance becomes a fill between 0 and 1, the commit functions judge that fill
 * at release, and FillSpring gives the motion between two fills as a function of time. cardFacts()
 * condenses the inputs into flags, which the icon, the label and the footer then read, so these
 * agree with each other. Nothing here keeps state apart from the constants inside a FillSpring.
 */
#include "features/tasks/application/confirm_drag_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane::item_card {

namespace {
// Fills are ratios of pixel distances; a drag that lands exactly on a
// threshold must count as reaching it whatever the rounding of the division.
constexpr double epsilon = 1e-9;
} // namespace

// A card 360 wide gives 360 − 28 − 48 = 284. The lower bound of 1 keeps later divisions by the
// track away from zero on very narrow cards.
double trackWidth(double cardWidth)
{
    return std::clamp(cardWidth - 2 * ringInset - ringSize, 1.0, 4000.0);
}

double ringLeft(double cardWidth, double fill)
{
    // On a card 360 wide, fill 0 gives 298 and fill 1 gives 298 − 284 = 14.
    return cardWidth - ringInset - ringSize - fill * trackWidth(cardWidth);
}

double dragFill(bool revokes, double dx, double track)
{
    const double t = std::max(track, 1.0);
    // (t − dx) / t rather than 1 − dx / t: the same number, without the
    // rounding that puts a release at exactly 0.28 just above it.
    const double fill = revokes ? (t - dx) / t : -dx / t;
    // With a track of 284, a confirm drag of −142 gives 0.5; moving right instead gives a negative
    // value, cut to 0.
    return std::clamp(fill, 0.0, 1.0);
}

bool thresholdReached(bool revokes, double fill)
{
    return revokes ? fill <= revokeThreshold + epsilon : fill >= confirmThreshold - epsilon;
}

bool confirmCommits(double fill, double velocity)
{
    if (thresholdReached(false, fill))
        return true;
    // Leftward speed is negative, hence the sign: −1000 px/s at fill 0.35 commits, while the same
    // fling at 0.2 does not.
    return -velocity >= flingSpeed && fill >= confirmFlingMinFill - epsilon;
}

bool revokeCommits(double fill, double velocity)
{
    if (thresholdReached(true, fill))
        return true;
    // A revoke empties the fill, so the comparisons turn round: 1000 px/s to the right commits at
    // 0.6 but not at 0.8.
    return velocity >= flingSpeed && fill <= revokeFlingMaxFill + epsilon;
}

FillSpring::FillSpring(double from, double to, double velocity) : m_to(to)
{
    // Solves the damped spring in closed form. m_r is the decay rate, about −15.86, and m_w the
    // angular frequency, about 9.41; the root is real only while the damping stays below critical.
    m_r = -damping / (2 * mass);
    m_w = std::sqrt(stiffness / mass - m_r * m_r);
    m_c1 = from - to;
    // Chosen so that at time 0 the position is `from` and the derivative, m_r * m_c1 + m_w * m_c2,
    // is the given velocity.
    m_c2 = (velocity - m_r * m_c1) / m_w;
}

double FillSpring::position(double t) const
{
    return m_to + std::exp(m_r * t) * (m_c1 * std::cos(m_w * t) + m_c2 * std::sin(m_w * t));
}

double FillSpring::velocity(double t) const
{
    const double c = std::cos(m_w * t);
    const double s = std::sin(m_w * t);
    return std::exp(m_r * t) * (m_r * (m_c1 * c + m_c2 * s) + m_w * (m_c2 * c - m_c1 * s));
}

bool FillSpring::isDone(double t) const
{
    // Both tests are needed: a spring crossing its target is close but still fast, and one at its
    // turning point is slow but still away.
    return std::abs(position(t) - m_to) < 0.002 && std::abs(velocity(t)) < 0.02;
}

CardFacts cardFacts(const CardInputs &in)
{
    CardFacts f;
    f.done = in.item.isDone();
    f.awaitingMyCosign = in.item.awaitingMyCosign();
    f.confirmed = f.done && !f.awaitingMyCosign;
    // The service's answer seals the card even before the item itself reads as done.
    f.sealed = f.confirmed || in.phase == ConfirmPhase::authoritativeConfirmed;
    // A sealed card is not locked, so a blocked reason no longer shows on it.
    f.locked = in.blockedReason.has_value() && !f.sealed;
    f.busy = in.phase == ConfirmPhase::submitting || in.optimisticConfirm;
    const bool phaseAllowsConfirm = in.phase == ConfirmPhase::idle || in.phase == ConfirmPhase::failed;
    f.canConfirmDrag = in.online && !f.confirmed && !in.blockedReason && phaseAllowsConfirm;
    const bool phaseAllowsRevoke = in.phase == ConfirmPhase::idle || in.phase == ConfirmPhase::authoritativeConfirmed;
    f.canRevokeDrag = in.online && f.confirmed && in.item.canRevokeOwn && phaseAllowsRevoke && !in.revoking;
    // The finger wins over all else. Next, a confirmed or submitting card is drawn full, unless a
    // revoke runs or the hold was cleared; then the animated fill shows.
    if (in.dragging)
        f.fillValue = in.dragFill;
    else if (!in.revoking && !in.holdCleared &&
             (f.confirmed || in.phase == ConfirmPhase::submitting || in.optimisticConfirm))
        f.fillValue = 1;
    else
        f.fillValue = in.fill;
    f.showRing = f.canConfirmDrag || f.canRevokeDrag || f.confirmed || f.busy || in.dragging;
    return f;
}

RingIcon ringIcon(const CardFacts &facts)
{
    if (facts.busy)
        return RingIcon::dots;
    if (facts.locked)
        return RingIcon::lock;
    if (facts.sealed)
        return RingIcon::check;
    return RingIcon::chevron;
}

QString ringLabel(const CardFacts &facts, const std::optional<QString> &blockedReason)
{
    if (facts.locked)
        return blockedReason.value_or(QString());
    if (facts.sealed)
        return facts.canRevokeDrag ? QStringLiteral("向右拖动光环撤销确认，或按回车键") : QStringLiteral("已确认");
    return QStringLiteral("按住光环向左拖动以确认，或按回车键");
}

QString progressValue(double fill)
{
    return QString::number(std::lround(std::clamp(fill, 0.0, 1.0) * 100)) + QLatin1Char('%');
}

QString failureCodeLine(const QString &code, bool versionConflict)
{
    if (versionConflict)
        return QStringLiteral("内容已刷新，请核对后重新拖动确认 · ") + code;
    return QStringLiteral("错误码 ") + code + QStringLiteral(" · 可再次拖动重试");
}

QString confirmedByText(const QString &name, qsizetype count, bool alone)
{
    if (alone || count <= 1)
        return name + QStringLiteral(" 已确认");
    return name + QStringLiteral(" 等 ") + QString::number(count) + QStringLiteral(" 人已确认");
}

Footer footerFor(const FooterInputs &in)
{
    Footer out;
    const auto &active = in.item.activeConfirmations;
    if (in.revoking) {
        out.kind = FooterKind::revoking;
        out.text = QStringLiteral("正在撤销确认…");
        return out;
    }
    // The answer is in but the item lists no confirmation yet, so one is put together from the
    // user's own id and name.
    if (in.phase == ConfirmPhase::authoritativeConfirmed && active.isEmpty()) {
        out.kind = FooterKind::mine;
        out.text = in.myDisplayName + QStringLiteral(" 已确认");
        ConfirmationView me;
        me.userId = in.myUserId;
        me.displayName = in.myDisplayName;
        out.first = me;
        return out;
    }
    if (in.facts.awaitingMyCosign && !active.isEmpty() && !in.facts.busy) {
        out.kind = FooterKind::cosign;
        out.first = active.first();
        out.text = confirmedByText(active.first().displayName, active.size(), false);
        if (in.isNext && in.facts.canConfirmDrag)
            out.hint = QStringLiteral("· 拖动光环一起确认");
        return out;
    }
    // Without a confirmation to show, the footer stays empty unless the item is next, blocked or
    // offline; offline text goes before the blocked reason.
    if (!(in.facts.confirmed && !active.isEmpty())) {
        if (!in.isNext && !in.blockedReason && in.online)
            return out;
        out.kind = FooterKind::hint;
        out.lockIcon = in.blockedReason.has_value();
        if (in.online)
            out.text = in.blockedReason.value_or(QStringLiteral("按住光环向左拖到底，完成确认"));
        else
            out.text = QStringLiteral("离线中，联网后才能确认");
        return out;
    }
    out.kind = FooterKind::confirmers;
    out.first = active.first();
    // An empty user id must not match a confirmation whose id is empty too.
    const bool mine = !in.myUserId.isEmpty() && active.first().userId == in.myUserId;
    out.text = confirmedByText(active.first().displayName, active.size(), mine);
    return out;
}

} // namespace orvane::item_card
