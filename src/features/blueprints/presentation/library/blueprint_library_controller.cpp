/*
 * Drives the blueprint library page: it merges the blueprint list, space permissions, favourites
 * and connectivity into card rows, tool tiles and a few flags. build subscribes to those sources,
 * and every change runs follow, which rebuilds everything from the current values instead of
 * patching. User actions check their preconditions first and then start a detached coroutine. Each
 * coroutine may outlive the controller, so it holds a QPointer and checks it after waiting before
 * it touches members. A growing revision number is the published state.
 */
#include "features/blueprints/presentation/library/blueprint_library_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "features/blueprints/presentation/actions/blueprint_actions.h"
#include "features/orvanes/application/orvane_providers.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>

namespace orvane::blueprints {

// The first function passed to each model gives a row its identity, so ids and tool keys must be
// unique within their model. The quoted role names are what the view binds to; tileCount reads the
// field named count.
BlueprintLibraryController::BlueprintLibraryController()
    : m_rows([](const BlueprintCardRow &r) { return r.id; }, cardRowRoles(), this),
      m_tools([](const ToolTile &t) { return t.key; },
              {{"toolKey", [](const ToolTile &t) { return QVariant(t.key); }},
               {"title", [](const ToolTile &t) { return QVariant(t.title); }},
               {"icon", [](const ToolTile &t) { return QVariant(t.icon); }},
               {"tone", [](const ToolTile &t) { return QVariant(t.tone); }},
               {"row", [](const ToolTile &t) { return QVariant(t.row); }},
               {"tag", [](const ToolTile &t) { return QVariant(t.tag); }},
               {"tagTone", [](const ToolTile &t) { return QVariant(t.tagTone); }},
               {"tileCount", [](const ToolTile &t) { return QVariant(t.count); }}},
              this)
{}

quint64 BlueprintLibraryController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.read(blueprintRepositoryProvider);
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(blueprintFavoritesProvider, [this](const auto &) { follow(); });
    // With no space there is nothing to load, so the list starts as loaded and empty, and neither
    // of the two providers keyed by the space id is listened to.
    if (!hasSpace())
        m_list = AsyncValue<BlueprintList>::data(BlueprintList{});
    if (hasSpace()) {
        ref.listen(blueprintListProvider(orvaneId), [this](const auto &) { follow(); });
        ref.listen(orvaneDetailProvider(orvaneId), [this](const auto &) { follow(); });
    }
    // The first pass goes through followSoon because follow calls setState, while build is still
    // working out its own return value.
    followSoon(this, &BlueprintLibraryController::follow);
    return ++m_revision;
}

void BlueprintLibraryController::follow()
{
    // Listener callbacks and the deferred first pass may arrive when the controller is no longer
    // mounted.
    if (!mounted())
        return;
    const Ref &r = ref();
    m_online = r.read(appConnectivityOnlineProvider);
    if (hasSpace()) {
        m_list = r.read(blueprintListProvider(m_orvaneId));
        const auto detail = r.read(orvaneDetailProvider(m_orvaneId));
        // While the detail is loading or has failed without a value, creating stays off.
        m_canCreate = detail.hasValue() &&
                      detail.value().detail.capabilities.permissions.contains(QStringLiteral("BLUEPRINT_CREATE"));
    } else {
        // Without a space: an already loaded empty list.
        m_list = AsyncValue<BlueprintList>::data(BlueprintList{});
        m_canCreate = false;
    }
    const auto favorites = r.read(blueprintFavoritesProvider);
    // Works on a copy, so m_counters keeps what setExternalCounters stored. The favourites count
    // always comes from the provider here, and is nullopt, not 0, until a value exists.
    ToolDeckCounters counters = m_counters;
    counters.favorites = favorites.hasValue() ? std::optional<int>(int(favorites.value().size())) : std::nullopt;

    std::vector<BlueprintCardRow> rows;
    if (const BlueprintList *list = m_list.valueOrNull())
        for (const BlueprintSummary &s : list->items)
            rows.push_back(cardRowOf(s));
    m_rows.apply(std::move(rows));
    const QList<ToolTile> tiles = toolDeck(counters);
    m_tools.apply(std::vector<ToolTile>(tiles.begin(), tiles.end()));
    // Raising the number makes each pass publish a state different from the last, even if only the
    // models or flags changed.
    setState(++m_revision);
}

void BlueprintLibraryController::setExternalCounters(const ToolDeckCounters &counters)
{
    m_counters = counters;
    follow();
}

QString BlueprintLibraryController::mode() const
{
    if (!hasSpace())
        return QStringLiteral("none");
    // A value is looked for before an error, so a state that holds both keeps showing its cards.
    // Only with neither does the skeleton appear.
    if (const BlueprintList *list = m_list.valueOrNull())
        return list->items.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
    if (m_list.hasError())
        return QStringLiteral("error");
    return QStringLiteral("skeleton");
}

int BlueprintLibraryController::count() const
{
    const BlueprintList *list = m_list.valueOrNull();
    // -1 means no list yet, while 0 means a loaded list without blueprints.
    return list ? int(list->items.size()) : -1;
}

ErrorInfo BlueprintLibraryController::errorInfo() const
{
    return m_list.hasError() ? ErrorInfo::of(m_list.error()) : ErrorInfo();
}

// The pointer leads into m_list and is valid only until follow replaces that list; copy the
// summary before any wait. Null means the id is not in the list.
const BlueprintSummary *BlueprintLibraryController::summaryOf(const QString &id) const
{
    if (const BlueprintList *list = m_list.valueOrNull())
        for (const BlueprintSummary &s : list->items)
            if (s.id == id)
                return &s;
    return nullptr;
}

void BlueprintLibraryController::refresh()
{
    if (mounted())
        spawnDetached(runRefresh());
}

QCoro::Task<> BlueprintLibraryController::runRefresh()
{
    QPointer<BlueprintLibraryController> self(this);
    ProviderContainer *container = &ref().container();
    if (!hasSpace()) {
        container->invalidate(blueprintFavoritesProvider);
        co_return;
    }
    auto *list = container->notifier(blueprintListProvider(m_orvaneId));
    if (!list)
        co_return;
    QPointer<BlueprintListController> listGuard(list);
    try {
        co_await list->refresh();
    } catch (...) {
        // The error ends here, so callers that await this coroutine, such as runCopy and
        // runDelete, carry on after a failed refresh.
        if (self && self->mounted())
            reportFailure(QStringLiteral("刷新蓝图列表失败"), std::current_exception());
    }
}

void BlueprintLibraryController::toggleFavorite(const QString &blueprintId)
{
    if (!mounted() || !hasSpace() || !m_online)
        return;
    // runToggle takes the summary by value, so its copy survives a list rebuild during the
    // request.
    if (const BlueprintSummary *s = summaryOf(blueprintId))
        spawnDetached(runToggle(*s));
}

QCoro::Task<> BlueprintLibraryController::runToggle(BlueprintSummary summary)
{
    QPointer<BlueprintLibraryController> self(this);
    ProviderContainer *container = &ref().container();
    auto *list = container->notifier(blueprintListProvider(m_orvaneId));
    if (!list)
        co_return;
    try {
        const bool now = co_await list->toggleFavorite(summary);
        if (!self || !self->mounted())
            co_return;
        favoriteToggled(*container, now);
    } catch (...) {
        if (self && self->mounted())
            reportFailure(QStringLiteral("收藏蓝图失败"), std::current_exception());
    }
}

void BlueprintLibraryController::saveAsCopy(const QString &blueprintId)
{
    if (!mounted() || !hasSpace() || m_copying || !m_online)
        return;
    // Set before the coroutine starts, so a second tap is turned away at the check above while the
    // first copy is running.
    m_copying = true;
    setState(++m_revision);
    spawnDetached(runCopy(blueprintId));
}

QCoro::Task<> BlueprintLibraryController::runCopy(QString blueprintId)
{
    QPointer<BlueprintLibraryController> self(this);
    const auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    // The exception is kept for later because co_await is not allowed inside a catch block, and
    // because the mounted check has to come before any report.
    std::exception_ptr failure;
    std::optional<BlueprintView> created;
    try {
        const BlueprintView source = co_await repository->get(blueprintId);
        auto copying = createCopy(repository, orvaneId, source);
        created = co_await copying;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    if (failure) {
        reportFailure(QStringLiteral("另存蓝图失败"), failure);
    } else {
        co_await self->runRefresh();
        // The refresh was another wait, so the controller may have gone in the meantime and has to
        // be checked again.
        if (!self || !self->mounted())
            co_return;
        OrvaneToast::success(QStringLiteral("已另存为「%1」，原蓝图未变").arg(created->title));
        emit self->copied(created->id);
    }
    // Reached after success and failure alike, so a failed copy can be tried again.
    self->m_copying = false;
    self->setState(++self->m_revision);
}

void BlueprintLibraryController::deleteBlueprint(const QString &blueprintId)
{
    if (!mounted() || !hasSpace() || !m_online)
        return;
    spawnDetached(runDelete(blueprintId));
}

QCoro::Task<> BlueprintLibraryController::runDelete(QString blueprintId)
{
    QPointer<BlueprintLibraryController> self(this);
    const auto repository = m_repository;
    ProviderContainer *container = &ref().container();
    try {
        co_await repository->deleteBlueprint(blueprintId);
    } catch (...) {
        if (self && self->mounted())
            reportFailure(QStringLiteral("删除蓝图失败"), std::current_exception());
        co_return;
    }
    if (!self || !self->mounted())
        co_return;
    // With a space, runRefresh reloads only the list, so the favourites, which may still hold the
    // deleted blueprint, are invalidated separately.
    container->invalidate(blueprintFavoritesProvider);
    co_await self->runRefresh();
}

void BlueprintLibraryController::publish(const QString &blueprintId)
{
    if (!mounted() || !hasSpace() || m_publishing || !m_online)
        return;
    m_publishing = true;
    setState(++m_revision);
    spawnDetached(runPublish(blueprintId));
}

QCoro::Task<> BlueprintLibraryController::runPublish(QString blueprintId)
{
    QPointer<BlueprintLibraryController> self(this);
    auto checking = checkPublishable(m_repository, blueprintId);
    const PublishCheck checked = co_await checking;
    // A failed check arrives as a field of the result. Without one, the page is only asked to open
    // the next step; nothing is published here.
    const std::exception_ptr failure = checked.failure;
    if (!self || !self->mounted())
        co_return;
    if (failure)
        reportFailure(QStringLiteral("准备发布任务失败"), failure);
    else
        emit self->useBlueprintRequested(self->m_orvaneId, blueprintId);
    self->m_publishing = false;
    self->setState(++self->m_revision);
}

void BlueprintLibraryController::openCreate()
{
    // Creating also needs the BLUEPRINT_CREATE permission that follow last read from the space
    // detail.
    if (mounted() && hasSpace() && m_canCreate && m_online)
        emit createBlueprintRequested(m_orvaneId);
}

void BlueprintLibraryController::openEdit(const QString &blueprintId)
{
    if (mounted() && hasSpace() && m_online)
        emit editBlueprintRequested(m_orvaneId, blueprintId);
}

} // namespace orvane::blueprints
