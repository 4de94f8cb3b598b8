/*
 * Shows the token list from the cache first and from the service afterwards. build seeds the state
 * and queues the first load; retry, a finished revocation and a newly created token each start
 * another through startLoad. Loads may overlap, and the counters m_started and m_applied decide
 * which answers are kept. publish ends each visible change by rebuilding the rows and then setting
 * a new revision as the notifier's state.
 */
#include "features/settings/application/tokens/personal_tokens_controller.h"

#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/logging/app_logger.h"
#include "core/networking/networking_providers.h"
#include "core/time/orvane_time.h"
#include "features/orvanes/api/orvane_providers.h"

#include <QPointer>
#include <QTimer>
#include <vector>

namespace orvane::settings {

// An unset space list reads as all spaces, while an empty one reads as "0 个指定岚驿", a token limited
// to no space.
QString patTokenSubtitle(const PatToken &t)
{
    const QString reach = t.allowedOrvaneIds
                              ? QString::number(t.allowedOrvaneIds->size()) + QStringLiteral(" 个指定岚驿")
                              : QStringLiteral("全部岚驿");
    // The first ten characters of the precise time are its date, as in "2027-03-31".
    return QStringList{t.tokenPrefix + QStringLiteral("…"),
                       QString::number(t.scopes.size()) + QStringLiteral(" 项权限"), reach,
                       QStringLiteral("到期 ") + OrvaneTime::precise(t.expiresAt).left(10)}
        .join(QStringLiteral(" · "));
}

// active and expired are never both true, and any other status leaves both false.
PatTokenRow PatTokenRow::of(const PatToken &t)
{
    PatTokenRow row;
    row.tokenId = t.id;
    row.title = t.name;
    row.subtitle = patTokenSubtitle(t);
    row.statusLabel = patStatusLabel(t.status);
    row.active = t.status == PatStatus::active;
    row.expired = t.status == PatStatus::expired;
    return row;
}

PersonalTokensController::PersonalTokensController()
    : m_rows([](const PatTokenRow &r) { return r.tokenId; },
             {{"row", [](const PatTokenRow &r) { return QVariant::fromValue(r); }}})
{
    m_concerns.follow(this);
    // busy() only reads m_revoking, so its change signal is passed on as the controller's own.
    connect(&m_revoking, &ActionState::busyChanged, this, &PersonalTokensController::busyChanged);
    // A created token is on screen already; the list follows behind it.
    connect(&m_form, &PatCreateForm::created, this, [this] { startLoad(false); });
}

quint64 PersonalTokensController::build(Ref &ref)
{
    m_repository = ref.watch(patRepositoryProvider);
    m_form.setService(m_repository, ref.read(appConfigProvider)->apiBase());
    std::optional<QList<PatToken>> cached;
    // A cache that cannot be read counts as no cache: the page starts with the placeholder and a
    // normal load.
    try {
        cached = m_repository->peekList();
    } catch (...) {
        cached.reset();
    }
    m_tokens = cached;
    const bool silent = cached.has_value();
    m_loading = !silent;
    // load publishes before its first suspension, so calling it directly here would set the state
    // from inside build. The guard covers a controller destroyed or unmounted before the timer
    // fires.
    QPointer<PersonalTokensController> self(this);
    // The first load starts once this value is published.
    QTimer::singleShot(0, this, [self, silent] {
        if (self && self->mounted())
            self->startLoad(silent);
    });
    // Fills the rows without publish, because the revision returned below is already the new
    // state.
    applyRows();
    return ++m_revision;
}

// A known list wins over loading and errors, so a reload never replaces rows with the placeholder.
// After a failed first load, retry clears m_error and sets m_loading, which moves the view from
// Failed back to Placeholder.
PersonalTokensController::View PersonalTokensController::view() const
{
    if (m_tokens && !m_tokens->isEmpty())
        return View::Items;
    if (!m_tokens && m_error)
        return View::Failed;
    if (!m_tokens && m_loading)
        return View::Placeholder;
    return View::Empty;
}

QString PersonalTokensController::sectionTitle() const
{
    return QStringLiteral("我的令牌（") + QString::number(count()) + QStringLiteral("）");
}

void PersonalTokensController::retry()
{
    startLoad(false);
}

// Checks the token against the list held here, so an unknown id or an already expired token is
// turned down without a request.
bool PersonalTokensController::revoke(const QString &tokenId)
{
    if (!m_tokens)
        return false;
    const auto it = std::find_if(m_tokens->cbegin(), m_tokens->cend(),
                                 [&](const PatToken &t) { return t.id == tokenId && t.status == PatStatus::active; });
    if (it == m_tokens->cend())
        return false;
    return runAction(m_revoking, this, &PersonalTokensController::revokeToken, &PersonalTokensController::onRevoked,
                     tokenId);
}

bool PersonalTokensController::prepareCreate()
{
    // A creation still running owns the form until it settles: its answer
    // lands there (and its token dialog opens), so a second form waits.
    if (busy() || m_form.submitting())
        return false;
    QList<PatCreateForm::Space> spaces;
    // The spaces known now; none while the list has no value.
    if (const OrvaneList *list = ref().read(orvaneListProvider).valueOrNull())
        for (const OrvaneSummary &s : list->items)
            spaces.append({s.id, s.name});
    m_form.reset(spaces);
    return true;
}

void PersonalTokensController::startLoad(bool silent)
{
    spawnDetached(this, load(silent), "load personal access tokens");
}

QCoro::Task<> PersonalTokensController::load(bool silent)
{
    // A silent load, used when cached tokens are on screen, leaves the loading flag and the error
    // untouched.
    if (!silent) {
        m_loading = true;
        m_error = nullptr;
    }
    // Numbers the loads in starting order. If loads 1 and 2 overlap and 2 answers first, m_applied
    // becomes 2 and the later answer of 1 is dropped, since 1 is not above 2. Answers arriving in
    // order are both applied.
    const quint64 ticket = ++m_started;
    publish();

    QPointer<PersonalTokensController> self(this);
    // The local copy keeps this repository alive during the wait, even if build puts another into
    // m_repository.
    const std::shared_ptr<PatRepository> repository = m_repository;
    std::optional<QList<PatToken>> tokens;
    std::exception_ptr failure;
    try {
        tokens = co_await repository->list();
    } catch (const ApiException &) {
        // An answer from the service that reports an error is kept for the error state but not
        // logged; other failures are both kept and logged.
        failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
        AppLogger::instance().warn(QStringLiteral("加载个人访问令牌失败"), NetworkFailure::describe(failure));
    }
    if (!self || !self->mounted())
        co_return;
    if (tokens) {
        // An answer to a load older than the list shown is dropped.
        if (ticket > self->m_applied) {
            self->m_applied = ticket;
            self->m_tokens = std::move(tokens);
            self->m_error = nullptr;
        }
    } else if (!self->m_tokens) {
        self->m_error = failure;
    }
    // A failed reload with a list shown keeps it and says nothing.
    self->m_loading = false;
    self->publish();
}

// Both handlers rethrow the original exception, so the failure still reaches runAction; catching
// here only serves to log what is not an ApiException.
QCoro::Task<> PersonalTokensController::revokeToken(QString tokenId)
{
    const std::shared_ptr<PatRepository> repository = m_repository;
    try {
        co_await repository->revoke(tokenId);
    } catch (const ApiException &) {
        throw;
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("吊销个人访问令牌失败"),
                                   NetworkFailure::describe(std::current_exception()));
        throw;
    }
}

// The row is not edited locally: it keeps its old status until the reload answers. The view stays
// on the rows meanwhile, because m_tokens still has a value.
void PersonalTokensController::onRevoked()
{
    // "令牌已吊销" is a success note: nothing shows.
    m_revoking.setNote(QStringLiteral("令牌已吊销"));
    startLoad(false);
}

// Without a known list this applies an empty set, which clears the rows.
void PersonalTokensController::applyRows()
{
    std::vector<PatTokenRow> rows;
    if (m_tokens) {
        rows.reserve(size_t(m_tokens->size()));
        for (const PatToken &t : *m_tokens)
            rows.push_back(PatTokenRow::of(t));
    }
    m_rows.apply(std::move(rows));
}

// The rows go first, so whoever reacts to the new state finds them up to date. The state is only a
// counter; raising it makes each published value differ from the last.
void PersonalTokensController::publish()
{
    applyRows();
    setState(++m_revision);
}

} // namespace orvane::settings
