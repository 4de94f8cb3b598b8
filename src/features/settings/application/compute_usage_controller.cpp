/*
 * Holds the entitlement overview behind the compute usage page and decides which view the page
 * shows. build takes the cached overview, starts following connectivity and realtime changes, and
 * queues the first load. User refreshes and realtime changes alike go through startLoad into
 * loadOverview, so loads can overlap, and start tickets keep an older answer from replacing a
 * newer one. The published state is only a rising revision; the getters compute what is shown from
 * the members.
 */
#include "features/settings/application/compute_usage_controller.h"

#include "core/actions/action_state.h"
#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/settings/data/entitlement_repository.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <QTimer>

namespace orvane::settings {

bool computeCreditsLow(double balance)
{
    // Both bounds are strict: with the line at 30, a balance of 29.5 warns, while 30 and 0 do not.
    return balance > 0 && balance < kComputeCreditsWarningLine;
}

ComputeUsageController::ComputeUsageController()
{
    m_concerns.follow(this);
}

ComputeUsageController::~ComputeUsageController()
{
    m_changes.cancel();
}

quint64 ComputeUsageController::build(Ref &ref)
{
    QPointer<ComputeUsageController> self(this);
    m_repository = ref.watch(entitlementRepositoryProvider);
    // The current value is read first, so the listener can skip a notification that changes
    // nothing. A real change starts no load; it only republishes, as view and cached depend on it.
    m_online = ref.read(appConnectivityOnlineProvider);
    ref.listen(appConnectivityOnlineProvider, [self](const bool &online) {
        if (!self || self->m_online == online)
            return;
        self->m_online = online;
        self->publish();
    });
    try {
        ref.listen(
            realtimeServiceProvider,
            [self](const std::shared_ptr<RealtimeService> &service) {
                if (self)
                    self->follow(service);
            },
            true);
    } catch (...) {
        // Without a realtime service the page does not follow the changes.
        m_changes.cancel();
    }

    std::optional<UserEntitlementOverview> cached;
    // A cache that throws is treated like an empty one, which makes the first load a normal, not a
    // silent, one.
    try {
        cached = m_repository->peekOverview();
    } catch (...) {
        cached.reset();
    }
    m_overview = cached;
    const bool silent = cached.has_value();
    // The first load starts once this value is published.
    QTimer::singleShot(0, this, [self, silent] {
        if (self && self->mounted())
            self->startLoad(silent);
    });
    return ++m_revision;
}

void ComputeUsageController::follow(const std::shared_ptr<RealtimeService> &service)
{
    // The old subscription ends first, even when the new service is null; otherwise a replaced
    // service would go on triggering loads.
    m_changes.cancel();
    if (!service)
        return;
    QPointer<ComputeUsageController> self(this);
    // The event's content is ignored: any change reloads the whole overview, silently, so a
    // failure behind the user's back raises no toast.
    m_changes = service->entitlementChanges().listen([self](const std::optional<QString> &) {
        if (self && self->mounted())
            self->startLoad(true);
    });
}

// An overview wins over an error, so a failed reload keeps the balance on show. Connectivity only
// matters once a load has failed with nothing to show.
ComputeUsageController::View ComputeUsageController::view() const
{
    if (m_overview)
        return View::Overview;
    if (m_error)
        return m_online ? View::Failed : View::Offline;
    return View::Placeholder;
}

QString ComputeUsageController::balanceText() const
{
    return m_overview ? formatComputeCredits(m_overview->computeCredits.balanceCredits) : QString();
}

bool ComputeUsageController::lowBalance() const
{
    return m_overview && computeCreditsLow(m_overview->computeCredits.balanceCredits);
}

void ComputeUsageController::refresh()
{
    startLoad(m_overview.has_value());
}

void ComputeUsageController::pull()
{
    startLoad(true);
}

void ComputeUsageController::retry()
{
    startLoad(false);
}

void ComputeUsageController::startLoad(bool silent)
{
    spawnDetached(this, loadOverview(silent), "load the compute usage");
}

void ComputeUsageController::publish()
{
    setState(++m_revision);
}

QCoro::Task<> ComputeUsageController::loadOverview(bool silent)
{
    // Only a normal load with no overview clears the error, which brings the placeholder back; a
    // silent one leaves the error view up until it is answered.
    if (!silent && !m_overview) {
        m_loading = true;
        m_error = nullptr;
    }
    const quint64 ticket = ++m_started;
    ++m_running;
    // The signal is sent only when the count leaves or returns to 0. Two overlapping loads take it
    // through 1, 2, 1, 0 and so signal twice, not four times.
    if (m_running == 1)
        emit refreshingChanged();
    publish();

    QPointer<ComputeUsageController> self(this);
    // Held locally so the repository outlives the wait even if the controller does not.
    const std::shared_ptr<EntitlementApi> repository = m_repository;
    std::optional<UserEntitlementOverview> answer;
    std::exception_ptr failure;
    bool apiFailure = false;
    try {
        answer = co_await repository->getOverview();
    } catch (const ApiException &) {
        failure = std::current_exception();
        apiFailure = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // After the wait the controller may be gone, so nothing of it is touched before this check,
    // and then only through self.
    if (!self || !self->mounted())
        co_return;

    // Counted down for failed and outdated answers too, or refreshing would stay true.
    --self->m_running;
    if (self->m_running == 0)
        emit self->refreshingChanged();
    if (answer) {
        // A load that started earlier than the one shown answers too late.
        if (ticket > self->m_applied) {
            self->m_applied = ticket;
            self->m_overview = std::move(answer);
            self->m_error = nullptr;
        }
    } else if (!self->m_overview) {
        // With nothing to show, the failure becomes the view's error even for a silent load.
        self->m_error = failure;
    } else if (!silent) {
        if (apiFailure)
            ActionFeedback::reportError(failure);
        else
            OrvaneToast::show(QStringLiteral("刷新失败，请重试"), std::nullopt, OrvaneTone::coral);
    }
    self->m_loading = false;
    // Published even when the answer was dropped.
    self->publish();
}

} // namespace orvane::settings
