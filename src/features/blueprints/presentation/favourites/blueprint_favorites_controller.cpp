/*
 * Shows the user's favourite blueprints and starts actions on them. follow turns the favourites
 * provider's value into card rows, and the actions look a blueprint up again by id in that same
 * value. Because favourites can come from several spaces, publishing and opening a detail first
 * settle on a space through favoriteSpaceFor and refuse with a toast if there is none. Publishing
 * also fetches the blueprint once more before the request signal goes out.
 */
#include "features/blueprints/presentation/favourites/blueprint_favorites_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "features/blueprints/presentation/actions/blueprint_actions.h"
#include "features/orvanes/application/orvane_providers.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>

namespace orvane::blueprints {

namespace {

// A refusal the user must see: only the error tone is displayed.
void refuse(const QString &message)
{
    // Passed explicitly, since a toast in another tone would not be seen.
    OrvaneToast::show(message, std::nullopt, OrvaneTone::coral);
}

} // namespace

QString favoriteSpaceFor(const QString &blueprintSpaceId, const QString &pageSpaceId,
                         const QList<OrvaneSummary> *spaces, const QString &currentSpaceId)
{
    // The order is the page's space if it owns the blueprint, then the owning space if the user's
    // list has it, then the page's space anyway, then the current one. A blueprint of "s1" on a
    // page of "s2" yields "s1" when the list holds "s1", otherwise "s2".
    if (!pageSpaceId.isEmpty() && pageSpaceId == blueprintSpaceId)
        return pageSpaceId;
    // A null list means the spaces have no value yet; the search is skipped and the fallbacks
    // below decide.
    if (spaces)
        for (const OrvaneSummary &s : *spaces)
            if (s.id == blueprintSpaceId)
                return s.id;
    if (!pageSpaceId.isEmpty())
        return pageSpaceId;
    // May be empty too, and callers take that as having no space to act in.
    return currentSpaceId;
}

BlueprintFavoritesController::BlueprintFavoritesController()
    : m_rows([](const BlueprintCardRow &r) { return r.id; }, cardRowRoles(), this)
{}

quint64 BlueprintFavoritesController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.read(blueprintRepositoryProvider);
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(blueprintFavoritesProvider, [this](const auto &) { follow(); });
    // Queued for after build, because follow reads the providers and sets the state.
    followSoon(this, &BlueprintFavoritesController::follow);
    return ++m_revision;
}

void BlueprintFavoritesController::follow()
{
    if (!mounted())
        return;
    m_online = ref().read(appConnectivityOnlineProvider);
    m_favorites = ref().read(blueprintFavoritesProvider);
    // Starts empty on each run, so the model is cleared whenever the provider has no value, unlike
    // the detail page, which keeps its last view.
    std::vector<BlueprintCardRow> rows;
    if (const QList<BlueprintSummary> *list = m_favorites.valueOrNull())
        for (const BlueprintSummary &s : *list)
            rows.push_back(cardRowOf(s));
    m_rows.apply(std::move(rows));
    setState(++m_revision);
}

QString BlueprintFavoritesController::mode() const
{
    // A value is looked at before an error, so a list still held alongside a failure stays
    // visible.
    if (const QList<BlueprintSummary> *list = m_favorites.valueOrNull())
        return list->isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
    if (m_favorites.hasError())
        return QStringLiteral("error");
    return QStringLiteral("skeleton");
}

ErrorInfo BlueprintFavoritesController::errorInfo() const
{
    return m_favorites.hasError() ? ErrorInfo::of(m_favorites.error()) : ErrorInfo();
}

// The pointer leads into m_favorites and is valid only until the next follow replaces that value;
// don't keep it across a wait.
const BlueprintSummary *BlueprintFavoritesController::summaryOf(const QString &id) const
{
    if (const QList<BlueprintSummary> *list = m_favorites.valueOrNull())
        for (const BlueprintSummary &s : *list)
            if (s.id == id)
                return &s;
    return nullptr;
}

QString BlueprintFavoritesController::spaceFor(const QString &blueprintId) const
{
    const BlueprintSummary *summary = summaryOf(blueprintId);
    // An id that is no longer among the favourites gives an empty space, just like a user without
    // any.
    if (!summary || !mounted())
        return {};
    const auto spaces = ref().read(orvaneListProvider);
    const auto current = ref().read(currentOrvaneProvider);
    const OrvaneList *list = spaces.valueOrNull();
    // The current space is tested twice: for a value in the provider, then for a space in that
    // value.
    return favoriteSpaceFor(summary->orvaneId, m_orvaneId, list ? &list->items : nullptr,
                            current && *current ? (*current)->id : QString());
}

void BlueprintFavoritesController::reload()
{
    if (mounted())
        ref().container().invalidate(blueprintFavoritesProvider);
}

void BlueprintFavoritesController::toggleFavorite(const QString &blueprintId)
{
    if (!mounted() || !m_online)
        return;
    // The summary is copied into the coroutine, since the pointer may not survive the wait.
    if (const BlueprintSummary *s = summaryOf(blueprintId))
        spawnDetached(runToggle(*s));
}

QCoro::Task<> BlueprintFavoritesController::runToggle(BlueprintSummary summary)
{
    QPointer<BlueprintFavoritesController> self(this);
    const auto repository = m_repository;
    ProviderContainer *container = &ref().container();
    try {
        // The direction comes from the summary as it was when the action began, not from the state
        // after the wait.
        if (summary.isFavorite)
            (void)co_await repository->unfavorite(summary.id);
        else
            (void)co_await repository->favorite(summary.id);
    } catch (...) {
        if (self && self->mounted())
            reportFailure(QStringLiteral("取消收藏失败"), std::current_exception());
        co_return;
    }
    if (!self || !self->mounted())
        co_return;
    // Both providers are invalidated, as the list of each space holds summaries with the favourite
    // mark as well.
    container->invalidate(blueprintFavoritesProvider);
    container->invalidate(blueprintListProvider);
    OrvaneToast::show(QStringLiteral("已取消收藏"));
}

void BlueprintFavoritesController::publish(const QString &blueprintId)
{
    if (!mounted() || m_publishing || !m_online)
        return;
    // Settled before the wait, so the check and the signal use the same space even if the current
    // one changes meanwhile.
    const QString space = spaceFor(blueprintId);
    if (space.isEmpty()) {
        refuse(QStringLiteral("请先加入或创建一个岚驿，再用这个蓝图发布任务"));
        return;
    }
    // Raised before the coroutine starts and guarded above, so one publish runs at a time for the
    // whole page, not one per card.
    m_publishing = true;
    setState(++m_revision);
    spawnDetached(runPublish(space, blueprintId));
}

QCoro::Task<> BlueprintFavoritesController::runPublish(QString orvaneId, QString blueprintId)
{
    QPointer<BlueprintFavoritesController> self(this);
    auto checking = checkPublishable(m_repository, blueprintId);
    const PublishCheck checked = co_await checking;
    const std::exception_ptr failure = checked.failure;
    // Tested before the failure is reported, so a page that has closed shows no late toast and
    // sends no request.
    if (!self || !self->mounted())
        co_return;
    if (failure)
        reportFailure(QStringLiteral("准备发布任务失败"), failure);
    else
        emit self->useBlueprintRequested(orvaneId, blueprintId);
    // Reached after a failed check as well, so the user can try again.
    self->m_publishing = false;
    self->setState(++self->m_revision);
}

void BlueprintFavoritesController::openDetail(const QString &blueprintId)
{
    // Connectivity is not tested here, unlike in publish: opening a detail is allowed offline.
    if (!mounted())
        return;
    const QString space = spaceFor(blueprintId);
    if (space.isEmpty()) {
        refuse(QStringLiteral("请先加入或创建一个岚驿"));
        return;
    }
    emit openDetailRequested(space, blueprintId);
}

} // namespace orvane::blueprints
