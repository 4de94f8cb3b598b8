/*
 * Holds the first page of pending join requests for one orvane and turns it into a short list of
 * rows plus a few texts. Page changes and busy changes both go through publish(), which rebuilds
 * the rows and bumps the revision. build() shows the cached page first and queues a reload; later
 * reloads come from member change events, from a finished decision or from outside. The tasks run
 * detached, so they hold a QPointer and check it after each suspension before touching the
 * controller.
 */
#include "features/orvanes/application/people/join_requests_card_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/realtime/realtime_providers.h"
#include "features/orvanes/application/manage/orvane_manage_rules.h"
#include "features/orvanes/application/people/members_preview_rules.h"

#include <QPointer>
#include <QTimer>
#include <vector>

namespace orvane::orvanes {

JoinRequestsCardController::JoinRequestsCardController()
{
    m_concerns.follow(this);
}

QCoro::Task<quint64> JoinRequestsCardController::build(Ref ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.watch(orvaneRepositoryProvider);
    try {
        m_page = m_repository->peekJoinRequests(orvaneId);
    } catch (...) {
        // A failed peek counts as no cached page: the card stays hidden until a reload brings one.
        m_page.reset();
    }
    QPointer<JoinRequestsCardController> self(this);
    m_changes = ref.read(orvaneChangesProvider)->listen([self](const RealtimeOrvaneChange &change) {
        // Only member changes of this very orvane cause a reload; the QPointer guards against an
        // event that arrives after the controller is gone.
        if (self && change.orvaneId == self->m_orvaneId && change.scope == OrvaneChangeScope::members)
            self->reload();
    });
    // Deferred to the next event loop turn, so the reload starts after build() has run and not in
    // the middle of it.
    QTimer::singleShot(0, this, [self] {
        if (self && self->mounted())
            self->reload();
    });
    publish();
    // publish() skips setData while the state has no value yet, so on a first build this return is
    // what delivers the revision.
    co_return ++m_revision;
}

bool JoinRequestsCardController::shown() const
{
    return m_page && joinRequestsCardShape(*m_page).shown;
}

QString JoinRequestsCardController::pill() const
{
    return m_page ? joinRequestsCardShape(*m_page).pill : QString();
}

bool JoinRequestsCardController::showAll() const
{
    return m_page && joinRequestsCardShape(*m_page).showAll;
}

QString JoinRequestsCardController::showAllLabel() const
{
    return m_page ? joinRequestsCardShape(*m_page).showAllLabel : QString();
}

// Rebuilds the rows from m_page and m_busy, so both must be set before the call. The single busy
// flag is copied to every row, which marks them all while one decision runs.
void JoinRequestsCardController::publish()
{
    std::vector<Row> rows;
    if (m_page) {
        // The shape caps the rows at the item count as well as at 3, so the index below stays in
        // range: 2 items give 2 rows, 8 give 3.
        const int shownRows = joinRequestsCardShape(*m_page).rows;
        for (int i = 0; i < shownRows; ++i)
            rows.push_back({m_page->items[i], m_busy});
    }
    m_rows.apply(rows);
    // The new revision is what signals a change, since the page itself is not part of the state.
    if (state().hasValue())
        setData(++m_revision);
}

void JoinRequestsCardController::reload()
{
    spawnDetached(this, reloadTask(), "reload join requests");
}

QCoro::Task<> JoinRequestsCardController::reloadTask()
{
    QPointer<JoinRequestsCardController> self(this);
    // Copied to locals because the controller may be destroyed while the request is suspended.
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    std::optional<JoinRequestPage> loaded;
    try {
        JoinRequestPage page = co_await repository->listJoinRequests(orvaneId);
        loaded = std::move(page);
    } catch (...) {
        // The card keeps what it had.
    }
    // An empty result means the request threw; returning here leaves the old page and rows in
    // place.
    if (!loaded || !self || !self->mounted())
        co_return;
    self->m_page = std::move(loaded);
    self->publish();
}

bool JoinRequestsCardController::approve(const QString &requestId)
{
    return resolve(requestId, true);
}

bool JoinRequestsCardController::reject(const QString &requestId)
{
    return resolve(requestId, false);
}

bool JoinRequestsCardController::resolve(const QString &requestId, bool approving)
{
    // The flag is raised before the task is spawned, so a second tap, on this row or another, is
    // refused until resolveTask lowers it.
    if (m_busy)
        return false;
    m_busy = true;
    publish();
    spawnDetached(this, resolveTask(requestId, approving), "decide a join request");
    return true;
}

QCoro::Task<> JoinRequestsCardController::resolveTask(QString requestId, bool approving)
{
    QPointer<JoinRequestsCardController> self(this);
    auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    try {
        if (approving) {
            auto sending = repository->approveJoinRequest(orvaneId, requestId);
            co_await sending;
        } else {
            auto sending = repository->rejectJoinRequest(orvaneId, requestId);
            co_await sending;
        }
        if (self && self->mounted()) {
            // The member list, the counts and the space list follow.
            self->ref().invalidate(orvaneDetailProvider(orvaneId));
            self->ref().invalidate(orvaneListProvider);
            self->reload();
        }
    } catch (const ApiException &) {
        if (self && self->mounted())
            ActionFeedback::reportError(std::current_exception());
    } catch (...) {
        // The flag must drop on this path too, because the rethrow skips the common reset at the
        // end; otherwise later decisions would be refused.
        if (self && self->mounted()) {
            self->m_busy = false;
            self->publish();
        }
        throw;
    }
    if (self && self->mounted()) {
        self->m_busy = false;
        self->publish();
    }
}

} // namespace orvane::orvanes
