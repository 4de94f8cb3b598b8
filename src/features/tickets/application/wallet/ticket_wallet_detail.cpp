/*
 * Carries one picked receipt through lift, open and drop, and derives from that the geometry,
 * opacities and transform the layer draws. A pick stores the item and starts the lift; an unpick
 * hands over to the drop, whose completion clears the item and so makes room for the next pick.
 * The drawn values are computed on demand from the animations' progress, so the animation handlers
 * just emit change signals. The full receipt comes from the shared store, a cached snapshot or a
 * fetch, and until then the list ticket stands in. The coroutines can outlive the object, so they
 * test a QPointer after each await before touching it.
 */
#include "features/tickets/application/wallet/ticket_wallet_detail.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/media/media_bridge.h"
#include "features/tasks/api/task_repository.h"
#include "features/tickets/application/wallet/ticket_receipt_store.h"
#include "shared/design/motion/curves.h"
#include "shared/design/motion/spring_curve.h"

#include <QPointer>
#include <algorithm>
#include <cmath>

namespace orvane::tickets {

namespace walletdetail {

QRectF targetRect(QSizeF stack, QMarginsF safe)
{
    // On a 390 by 844 stack with insets 47 and 34 this gives w = 358, top = 111 and h = 790 - 111
    // = 679. The floor of 200 wins on a very short stack, where the area may then reach past the
    // bottom inset.
    const double w = std::min(stack.width() - 32, 400.0);
    const double top = safe.top() + 64;
    const double h = std::max(200.0, (stack.height() - safe.bottom() - 20) - top);
    return {(stack.width() - w) / 2, top, w, h};
}

int placeholderLineCount(const TaskCounts &counts)
{
    // Two preconditions and three actions give 6 lines, hence a placeholder height of 438 + 26 * 3
    // = 516. The clamp comes before the narrowing to int.
    const qint64 n = counts.preconditionsTotal + counts.actionsTotal + 1;
    return int(std::clamp<qint64>(n, 0, 8));
}

double placeholderHeight(const TaskCounts &counts)
{
    return 438 + 26.0 * std::max(0, placeholderLineCount(counts) - 3);
}

QRectF fittedOuter(const QRectF &target, double height)
{
    const double outerHeight = height + 2 * cardMargin;
    // The tighter side decides: a 358 by 679 target and a height of 516 compare 358 / 336 = 1.065
    // with 679 / 552 = 1.23, so the card fills the width and is about 588 high.
    const double a = std::min(target.width() / boundaryWidth, target.height() / outerHeight);
    const QSizeF size(boundaryWidth * a, outerHeight * a);
    return {target.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

QRectF lerp(const QRectF &a, const QRectF &b, double t)
{
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height())};
}

double fitScale(QSizeF inner, const QRectF &outer)
{
    // An empty size, as the stub has before the first pick, yields scale 0 instead of a division
    // by zero.
    if (inner.width() <= 0 || inner.height() <= 0)
        return 0;
    return std::min(outer.width() / inner.width(), outer.height() / inner.height());
}

} // namespace walletdetail

namespace {

constexpr CubicCurve kLiftCurve{0.215, 0.61, 0.355, 1.0};
constexpr CubicCurve kDropCurve{0.55, 0.055, 0.675, 0.19};
const QString kSaveFailed = QStringLiteral("图片没有保存成功，请重试。");

QPointF clampTilt(QPointF t)
{
    return {std::clamp(t.x(), -1.0, 1.0), std::clamp(t.y(), -1.0, 1.0)};
}

} // namespace

TicketWalletDetail::TicketWalletDetail(std::shared_ptr<const TaskRepository> tasks, TicketReceiptStore &receipts,
                                       QObject *parent)
    : QObject(parent), m_tasks(std::move(tasks)), m_receipts(receipts)
{
    m_lift.setOnValue([this] { onLiftValue(); });
    m_lift.setOnFinished([this](bool completed) { onLiftFinished(completed); });
    m_drop.setOnValue([this] { onLiftValue(); });
    m_drop.setOnFinished([this](bool completed) {
        // An interrupted drop changes nothing here. On completion the item and the reversing flag
        // are both cleared, since pick() refuses while either is set, and this happens before the
        // signals below so that their slots read the final state.
        if (!completed || !m_reversing)
            return;
        // Dropped: the row takes its ticket back.
        m_reversing = false;
        m_item.reset();
        m_full.reset();
        m_unpickTilt = {};
        m_settleFrom = {};
        m_lift.setValue(0);
        emit pickedChanged();
        emit stageChanged();
        emit cardChanged();
        emit pickValueChanged();
        emit frameChanged();
    });
    m_settle.setOnValue([this] { onSettleValue(); });
}

TicketWalletDetail::~TicketWalletDetail() = default;

void TicketWalletDetail::setFeedback(std::shared_ptr<const TicketFeedback> feedback)
{
    m_feedback = std::move(feedback);
}

double TicketWalletDetail::pickValue() const
{
    if (!m_item)
        return 0;
    if (m_reversing) {
        // A curve keeps its direction until it has run out: a drop that
        // starts during the lift goes back along the lift's curve, without a jump.
        const double t = m_dropFrom * (1 - m_drop.value());
        // Dropped at lift 0.5, t runs from 0.5 to 0 on the lift's curve and starts at the very
        // point the lift had reached. From a finished lift t starts at 1, where both curves equal
        // 1, so changing curve there is seamless.
        return m_dropFrom < 1 ? kLiftCurve.transform(t) : kDropCurve.transform(t);
    }
    return kLiftCurve.transform(m_lift.value());
}

double TicketWalletDetail::stubOpacity() const
{
    // The stub is gone at a pick value of about 0.56, while the card fades in from 0.15 to 0.75,
    // so the two cross-fade in between.
    return std::clamp(1 - 1.8 * pickValue(), 0.0, 1.0);
}

double TicketWalletDetail::cardOpacity() const
{
    return std::clamp((pickValue() - 0.15) / 0.6, 0.0, 1.0);
}

double TicketWalletDetail::cardHeight() const
{
    if (m_full)
        return ticketLongHeight(*m_full);
    return m_item ? walletdetail::placeholderHeight(m_item->counts) : walletdetail::placeholderHeight({});
}

int TicketWalletDetail::placeholderLines() const
{
    if (m_full || !m_item)
        return 0;
    return walletdetail::placeholderLineCount(m_item->counts);
}

QRectF TicketWalletDetail::currentRect() const
{
    return walletdetail::lerp(m_from, fittedOuter(cardHeight()), pickValue());
}

double TicketWalletDetail::stubScale() const
{
    return walletdetail::fitScale(m_from.size(), currentRect());
}

QPointF TicketWalletDetail::stubPosition() const
{
    const QRectF current = currentRect();
    const double s = stubScale();
    return current.center() - QPointF(m_from.width() * s / 2, m_from.height() * s / 2);
}

QPointF TicketWalletDetail::liveTilt() const
{
    // While the spring-back runs, the tilt decays from where the drag was released; otherwise it
    // is the drag's own value.
    if (m_settle.isAnimating())
        return m_settleFrom * (1 - SpringCurve::entrance.transform(m_settle.value()));
    return m_dragTilt;
}

QPointF TicketWalletDetail::tilt() const
{
    // Scaling by the pick value brings the ticket back flat exactly when it reaches its row.
    if (m_reversing)
        return m_unpickTilt * pickValue();
    return liveTilt();
}

QMatrix4x4 TicketWalletDetail::cardTransform() const
{
    const QSizeF box = boundarySize();
    const QRectF current = currentRect();
    const QPointF t = tilt();
    // Angles are in radians, and with the tilt clamped to ±1 they stay within 0.24 and 0.28, about
    // 14 and 16 degrees.
    const double ax = -0.24 * t.y(); // about the horizontal axis
    const double ay = 0.28 * t.x();  // about the vertical axis

    QMatrix4x4 perspective;
    // Makes w = 1 + 0.0012 * z. At full sideways tilt the right edge, 168 from the centre, gets z
    // of about -46 and w of about 0.944, so it is drawn some 6% larger.
    perspective(3, 2) = 0.0012;
    QMatrix4x4 rx;
    rx(1, 1) = std::cos(ax);
    rx(1, 2) = -std::sin(ax);
    rx(2, 1) = std::sin(ax);
    rx(2, 2) = std::cos(ax);
    QMatrix4x4 ry;
    ry(0, 0) = std::cos(ay);
    ry(0, 2) = std::sin(ay);
    ry(2, 0) = -std::sin(ay);
    ry(2, 2) = std::cos(ay);

    QMatrix4x4 m;
    // The factors act on a point in reverse order: the boundary's centre moves to the origin, the
    // card is turned and put in perspective there, then scaled and moved to the current centre.
    // Turning before the centring would swing the card about its corner.
    m.translate(float(current.center().x()), float(current.center().y()));
    const float a = float(walletdetail::fitScale(box, current));
    m.scale(a, a);
    m = m * perspective * rx * ry;
    m.translate(float(-box.width() / 2), float(-box.height() / 2));
    // Flattened onto the page: the scene graph clips what leaves its depth
    // range, and the perspective lives in the w row.
    m.setRow(2, QVector4D(0, 0, 1, 0));
    return m;
}

void TicketWalletDetail::pick(const TaskListItem &item, const TicketData &listTicket, QRectF from, QSizeF stack,
                              QMarginsF safe)
{
    if (m_item || m_reversing || from.isEmpty() || stack.isEmpty())
        return;
    std::optional<TicketData> full;
    // The store is asked first, then the repository's cached snapshot, and a snapshot found that
    // way is put in the store for later picks. An exception from the peek counts as no snapshot,
    // so the ticket still lifts.
    if (const TicketData *known = m_receipts.find(item.id)) {
        full = *known;
    } else {
        std::optional<TaskSnapshot> cached;
        try {
            cached = m_tasks ? m_tasks->peekGet(item.id) : std::nullopt;
        } catch (...) {
            cached.reset();
        }
        if (cached) {
            full = TicketData::fromSnapshot(*cached, TicketKind::receipt, 8);
            m_receipts.put(item.id, *full);
        }
    }
    if (m_feedback)
        m_feedback->light(m_style);

    m_item = item;
    m_listTicket = listTicket;
    m_full = std::move(full);
    m_dragTilt = {};
    m_unpickTilt = {};
    m_settleFrom = {};
    m_settle.setValue(0);
    m_from = from;
    m_target = walletdetail::targetRect(stack, safe);
    m_safeTop = safe.top();
    // The lift is back at 0 before the first signal, so bindings start with the stub exactly at
    // its row. The stage signal waits until the lift has started because isOpen() depends on its
    // running state.
    m_lift.setValue(0);
    emit pickedChanged();
    emit cardChanged();
    m_lift.forward(0);
    emit stageChanged();
    if (!m_full && m_tasks)
        spawnDetached(this, loadFull(item.id), "load the picked receipt");
}

QCoro::Task<> TicketWalletDetail::loadFull(QString taskId)
{
    QPointer<TicketWalletDetail> self(this);
    std::optional<TaskSnapshot> snapshot;
    try {
        auto getting = m_tasks->get(taskId);
        snapshot = co_await getting;
    } catch (...) {
        // The card keeps the list ticket and its placeholder rows.
        co_return;
    }
    // The ticket may have been dropped, or another picked, during the fetch; an answer for A must
    // not fill the card of B. During a drop the item is still set, so a matching answer is
    // applied.
    if (!self || !self->m_item || self->m_item->id != taskId)
        co_return;
    TicketData receipt = TicketData::fromSnapshot(*snapshot, TicketKind::receipt, 8);
    self->m_receipts.put(taskId, receipt);
    self->setFull(std::move(receipt));
}

void TicketWalletDetail::setFull(std::optional<TicketData> full)
{
    // The full receipt can change the card's height, which feeds the fitted rectangle and the
    // transform, so the frame is announced along with the card.
    m_full = std::move(full);
    emit cardChanged();
    emit frameChanged();
}

void TicketWalletDetail::unpick()
{
    if (!m_item || m_reversing)
        return;
    // Must be read before the next two lines, as liveTilt() depends on the running spring-back and
    // the drag tilt that they end.
    m_unpickTilt = liveTilt();
    m_settle.stop();
    m_dragTilt = {};
    const double from = m_lift.value();
    m_reversing = true;
    m_dropFrom = from;
    m_lift.stop();
    emit stageChanged();
    emit frameChanged();
    // The time shrinks with the distance left: a drop from lift 0.5 takes 160 ms, one from fully
    // open 320 ms.
    m_drop.setDuration(qint64(std::lround(double(dropMs) * from)));
    m_drop.forward(0);
}

void TicketWalletDetail::onLiftValue()
{
    emit pickValueChanged();
    emit frameChanged();
}

void TicketWalletDetail::onLiftFinished(bool completed)
{
    // Reaching the end turns isOpen() true, which has no signal of its own.
    if (completed && !m_reversing)
        emit stageChanged();
}

void TicketWalletDetail::onSettleValue()
{
    emit frameChanged();
}

void TicketWalletDetail::tiltStart()
{
    // A press is not yet a pan: a tap leaves a spring-back running.
    m_panLast = {};
    m_panning = false;
}

void TicketWalletDetail::tiltTo(QPointF translation)
{
    // Turns a running total into steps: translations of 10 and then 25 give moves of 10 and 15. It
    // relies on tiltStart() having zeroed the last value. Movement before the card is open is
    // consumed here and does not tilt it later.
    const QPointF delta = translation - m_panLast;
    m_panLast = translation;
    tiltBy(delta.x(), delta.y());
}

void TicketWalletDetail::tiltBy(double dx, double dy)
{
    if (!isOpen() || (dx == 0 && dy == 0))
        return;
    if (!m_panning) {
        m_panning = true;
        m_settle.stop();
    }
    // Clamping at each step keeps no excess: 220 pixels right stop at 1, and 55 back then give 0.5
    // at once.
    m_dragTilt = clampTilt(m_dragTilt + QPointF(dx, dy) / walletdetail::tiltReach);
    emit frameChanged();
}

void TicketWalletDetail::tiltEnd()
{
    // Without an actual move there is nothing to spring back from, and a spring-back already
    // running goes on.
    if (!isOpen() || !m_panning)
        return;
    m_panning = false;
    m_settleFrom = m_dragTilt;
    m_dragTilt = {};
    m_settle.forward(0);
}

void TicketWalletDetail::openTask()
{
    if (m_item)
        emit openTaskRequested(m_item->id);
}

void TicketWalletDetail::saveImage()
{
    if (m_saving || !m_item || !m_boundary)
        return;
    m_saving = true;
    emit savingChanged();
    // The capture is taken now and passed by value, so unpicking or changing the card during the
    // save does not alter the picture.
    spawnDetached(this, runSave(m_item->id, m_boundary->capture(), m_media), "save the receipt picture");
}

QCoro::Task<> TicketWalletDetail::runSave(QString taskId, TicketCapture capture, std::shared_ptr<MediaBridge> bridge)
{
    QPointer<TicketWalletDetail> self(this);
    // The media error's own sentence, any other failure the one sentence of
    // a failed save. (Under a code of its own: a known code would put its
    // general text in place of the sentence.)
    std::optional<ApiException> failure;
    try {
        // Caught by the catch-all below, so a missing bridge is reported with the general sentence
        // of a failed save.
        if (!bridge)
            throw std::runtime_error("no media bridge");
        auto saving = TicketImageExport::save(taskId, std::move(capture), bridge);
        co_await saving;
    } catch (const MediaBridgeException &e) {
        failure = ApiException(QStringLiteral("TICKET_IMAGE"), e.message());
    } catch (...) {
        failure = ApiException(QStringLiteral("TICKET_IMAGE"), kSaveFailed);
    }
    if (!self)
        co_return;
    // Cleared before the toast and the signals, so a slot reacting to the end of this save can
    // start another.
    self->m_saving = false;
    emit self->savingChanged();
    // Only the failure shows (the error toast); a success is silent.
    if (failure)
        ActionFeedback::reportError(std::make_exception_ptr(*failure));
    emit self->imageSaved(!failure);
}

} // namespace orvane::tickets
