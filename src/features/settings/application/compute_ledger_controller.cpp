/*
 * Loads the compute credit ledger page by page and turns its movements into keyed rows. build
 * fills the list from the cached page and queues the first load; load replaces the list with a
 * fresh first page, while more appends the page that follows. Both coroutines publish once before
 * waiting and once after an answer, and in between other loads may change the shared members.
 * Start tickets and a list version therefore decide whether an answer still fits the list on show.
 */
#include "features/settings/application/compute_ledger_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/time/orvane_time.h"
#include "features/settings/data/entitlement_repository.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <vector>

namespace orvane::settings {

QString computeLedgerAmount(double deltaCredits)
{
    const QString formatted = formatComputeCredits(deltaCredits);
    // Only the plus is added here, as the minus of a negative amount has to come from the
    // formatter. Zero takes the plus too, matching the credit flag of the row.
    return deltaCredits >= 0 ? QStringLiteral("+") + formatted : formatted;
}

ComputeLedgerRow ComputeLedgerRow::of(const ComputeCreditLedgerItem &item)
{
    ComputeLedgerRow row;
    row.itemId = item.id;
    row.title = item.kindLabel();
    row.subtitle = OrvaneTime::precise(item.createdAt) + QStringLiteral(" · 余额 ") +
                   formatComputeCredits(item.balanceAfterCredits);
    row.amount = computeLedgerAmount(item.deltaCredits);
    row.credit = item.deltaCredits >= 0;
    return row;
}

namespace {

// A failure of a load while rows are shown: the service's error, else `text`.
void reportFailure(const std::exception_ptr &failure, bool apiFailure, const QString &text)
{
    if (apiFailure)
        ActionFeedback::reportError(failure);
    else
        OrvaneToast::show(text, std::nullopt, OrvaneTone::coral);
}

} // namespace

// A row's identity in the model is its item id, and the whole row value is exposed under the
// single role "row".
ComputeLedgerController::ComputeLedgerController()
    : m_rows([](const ComputeLedgerRow &r) { return r.itemId; },
             {{"row", [](const ComputeLedgerRow &r) { return QVariant::fromValue(r); }}})
{
    m_concerns.follow(this);
}

quint64 ComputeLedgerController::build(Ref &ref)
{
    m_repository = ref.watch(entitlementRepositoryProvider);
    std::optional<ComputeCreditLedgerPage> cached;
    // A cache that throws counts as a cache miss, so the first load then runs as a visible one
    // instead of failing the build.
    try {
        cached = m_repository->peekLedger(kComputeLedgerPageSize, 0);
    } catch (...) {
        cached.reset();
    }
    if (cached) {
        m_items = cached->items;
        m_hasMore = cached->hasMore;
    }
    const bool silent = cached.has_value();
    // The first load is about to start: the placeholder, not the empty state.
    m_loading = !silent;
    // load publishes before its first wait, which must not happen inside build. The zero timer
    // defers it to the event loop, and by then the controller may have been dropped, hence the
    // check when it fires.
    QPointer<ComputeLedgerController> self(this);
    // The first load starts once this value is published.
    QTimer::singleShot(0, this, [self, silent] {
        if (self && self->mounted())
            self->startLoad(silent);
    });
    // The rows are applied directly because build delivers its revision by returning it, whereas
    // publish would go through setState.
    applyRows();
    return ++m_revision;
}

// The order of the checks is the rule: rows win over an error, so a failed reload does not hide
// them. An answered but empty list stays Empty during a reload, because the placeholder needs the
// list to be unset.
ComputeLedgerController::View ComputeLedgerController::view() const
{
    if (hasItems())
        return View::Items;
    if (m_error)
        return View::Failed;
    if (!m_items && m_loading)
        return View::Placeholder;
    return View::Empty;
}

void ComputeLedgerController::refresh()
{
    startLoad(hasItems());
}

void ComputeLedgerController::pull()
{
    startLoad(true);
}

void ComputeLedgerController::retry()
{
    startLoad(false);
}

void ComputeLedgerController::loadMore()
{
    if (m_loadingMore || !m_hasMore || !hasItems())
        return;
    spawnDetached(this, more(), "load more of the compute ledger");
}

void ComputeLedgerController::startLoad(bool silent)
{
    spawnDetached(this, load(silent), "load the compute ledger");
}

// Repeats are dropped from the rows only, and the first occurrence wins. m_items may keep them,
// and its size, not the row count, is what the next page's offset is taken from.
void ComputeLedgerController::applyRows()
{
    std::vector<ComputeLedgerRow> rows;
    if (m_items) {
        rows.reserve(size_t(m_items->size()));
        QSet<QString> seen;
        for (const ComputeCreditLedgerItem &item : *m_items) {
            // Rows are keyed by id: a repeated movement shows once.
            if (!seen.contains(item.id)) {
                seen.insert(item.id);
                rows.push_back(ComputeLedgerRow::of(item));
            }
        }
    }
    m_rows.apply(std::move(rows));
}

// The rows go in before setState so that whoever reacts to the new state finds the model up to
// date. The state itself is just a rising number; the real data is read through the getters.
void ComputeLedgerController::publish()
{
    applyRows();
    setState(++m_revision);
}

QCoro::Task<> ComputeLedgerController::load(bool silent)
{
    // A silent load leaves a shown error in place until an answer arrives; a normal one without
    // rows clears it at once.
    if (!silent && !hasItems()) {
        m_loading = true;
        m_error = nullptr;
    }
    // Tickets number the loads by start. If loads 1 and 2 overlap and 2 answers first, m_applied
    // becomes 2, and the late answer of 1 fails the test 1 > 2 and is dropped.
    const quint64 ticket = ++m_started;
    ++m_running;
    publish();

    QPointer<ComputeLedgerController> self(this);
    // The local copy keeps the repository alive across the wait, even if the controller goes away
    // or is rebuilt with another one.
    const std::shared_ptr<EntitlementApi> repository = m_repository;
    std::optional<ComputeCreditLedgerPage> page;
    std::exception_ptr failure;
    bool apiFailure = false;
    try {
        page = co_await repository->listLedger(kComputeLedgerPageSize, 0);
    } catch (const ApiException &) {
        failure = std::current_exception();
        apiFailure = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // The controller may have been destroyed during the wait, so from here on members are reached
    // only through self, after this check.
    if (!self || !self->mounted())
        co_return;

    --self->m_running;
    if (page) {
        // A load that started earlier than the page shown answers too late.
        if (ticket > self->m_applied) {
            self->m_applied = ticket;
            // This tells a further page still in flight that the list it was asked for is gone.
            ++self->m_listVersion;
            self->m_items = std::move(page->items);
            self->m_hasMore = page->hasMore;
            self->m_error = nullptr;
        }
    } else if (!self->hasItems()) {
        // The error is kept only when there are no rows to show; an answered empty list also turns
        // into the error view this way.
        self->m_error = failure;
    } else if (!silent) {
        reportFailure(failure, apiFailure, QStringLiteral("刷新明细失败，请重试"));
    }
    self->m_loading = false;
    self->publish();
}

QCoro::Task<> ComputeLedgerController::more()
{
    if (m_loadingMore || !m_hasMore || !hasItems())
        co_return;
    // Set before the wait, so a second call is turned away by the guard above while this page is
    // on its way.
    m_loadingMore = true;
    publish();

    QPointer<ComputeLedgerController> self(this);
    const std::shared_ptr<EntitlementApi> repository = m_repository;
    // The offset is the number of items held: 20 after a full first page, so the next request
    // starts at 20. It is taken together with the version, before the wait, so both describe the
    // same list.
    const qint64 offset = m_items->size();
    const quint64 version = m_listVersion;
    std::optional<ComputeCreditLedgerPage> page;
    std::exception_ptr failure;
    bool apiFailure = false;
    try {
        page = co_await repository->listLedger(kComputeLedgerPageSize, offset);
    } catch (const ApiException &) {
        failure = std::current_exception();
        apiFailure = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;

    self->m_loadingMore = false;
    // A first page replaced the rows meanwhile: this page followed the rows before.
    if (self->m_listVersion != version || !self->m_items) {
        // The page or its failure is discarded without a message, but the cleared loadingMore flag
        // still has to be published.
        self->publish();
        co_return;
    }
    if (page) {
        // Movements added on the service shift the pages, so one may overlap the items held. If 1
        // of 20 is already known, 19 are appended and the next offset is 39.
        QSet<QString> known;
        known.reserve(self->m_items->size());
        for (const ComputeCreditLedgerItem &item : *self->m_items)
            known.insert(item.id);
        for (ComputeCreditLedgerItem &item : page->items) {
            if (!known.contains(item.id)) {
                known.insert(item.id);
                self->m_items->append(std::move(item));
            }
        }
        self->m_hasMore = page->hasMore;
    } else {
        // The rows and m_hasMore stay as they were, so the same page can be asked for again.
        reportFailure(failure, apiFailure, QStringLiteral("加载更多失败"));
    }
    self->publish();
}

} // namespace orvane::settings
