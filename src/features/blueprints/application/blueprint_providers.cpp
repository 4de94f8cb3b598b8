/*
 * Serves blueprint lists, single blueprints and the user's favourites from one watched repository.
 * A controller's build() answers at once from what the repository has cached and then re-fetches
 * behind it; with nothing cached it waits for the request. Published values pass through next(),
 * which stamps a new revision, and since equality compares revisions alone, a re-fetched answer
 * counts as a change even when its content is the same. toggleBlueprintFavorite() sends the change
 * first and then invalidates the three providers, which registerBlueprintProviders() also ties to
 * realtime sync targets.
 */
#include "features/blueprints/application/blueprint_providers.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/json/api_parsing.h"
#include "core/realtime/realtime_sync_registry.h"

#include <QPointer>
#include <QTimer>

namespace orvane {

// The session user id is watched for its changes only: its value is discarded, but a new one makes
// the list build again.
QCoro::Task<BlueprintList> BlueprintListController::build(Ref ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    (void)ref.watch(sessionUserIdProvider);
    m_repository = ref.watch(blueprintRepositoryProvider);
    // Numbers this build, so a re-fetch started by build 1 finds m_builds at 2 after a rebuild and
    // drops its answer instead of overwriting newer data.
    const quint64 build = ++m_builds;
    const auto repository = m_repository;
    const auto cached = peekSafely([&] { return repository->peekList(orvaneId); });
    QPointer<BlueprintListController> self(this);
    if (!cached) {
        QList<BlueprintSummary> items = co_await repository->list(orvaneId);
        // The controller may be destroyed during the request; the answer then goes out with
        // revision 0, because m_revision can no longer be reached.
        co_return self ? self->next(std::move(items)) : BlueprintList{std::move(items), 0};
    }
    // Deferred to the event loop, so build() can return the cached list before the re-fetch
    // starts. With this as its context, the timer does not fire once the controller is destroyed.
    QTimer::singleShot(0, this, [self, build] {
        if (self && self->mounted())
            spawnDetached(self, self->silentRefresh(build), "refetch a cached blueprint list");
    });
    co_return next(*cached);
}

QCoro::Task<> BlueprintListController::silentRefresh(quint64 build)
{
    QPointer<BlueprintListController> self(this);
    // Members are copied before the wait, since this may be gone after it; the shared pointer also
    // keeps the repository alive meanwhile.
    const auto repository = m_repository;
    const QString id = m_orvaneId;
    try {
        QList<BlueprintSummary> items = co_await repository->list(id);
        if (self && self->mounted() && self->m_builds == build)
            self->setData(self->next(std::move(items)));
    } catch (...) {
        // The cached list stays.
    }
}

// Unlike silentRefresh(), this lets a failed request reach the caller and does not check the build
// number.
QCoro::Task<> BlueprintListController::refresh()
{
    QPointer<BlueprintListController> self(this);
    const auto repository = m_repository;
    const QString id = m_orvaneId;
    QList<BlueprintSummary> items = co_await repository->list(id);
    if (self && self->mounted())
        self->setData(self->next(std::move(items)));
}

QCoro::Task<BlueprintDetailValue> BlueprintDetailController::build(Ref ref, QString blueprintId)
{
    m_blueprintId = blueprintId;
    m_repository = ref.watch(blueprintRepositoryProvider);
    const quint64 build = ++m_builds;
    const auto repository = m_repository;
    const auto cached = peekSafely([&] { return repository->peekGet(blueprintId); });
    QPointer<BlueprintDetailController> self(this);
    if (!cached) {
        BlueprintView view = co_await repository->get(blueprintId);
        co_return self ? self->next(std::move(view)) : BlueprintDetailValue{std::move(view), 0};
    }
    QTimer::singleShot(0, this, [self, build] {
        if (self && self->mounted())
            spawnDetached(self, self->silentRefresh(build), "refetch a cached blueprint");
    });
    co_return next(*cached);
}

QCoro::Task<> BlueprintDetailController::silentRefresh(quint64 build)
{
    QPointer<BlueprintDetailController> self(this);
    const auto repository = m_repository;
    const QString id = m_blueprintId;
    try {
        BlueprintView view = co_await repository->get(id);
        if (self && self->mounted() && self->m_builds == build)
            self->setData(self->next(std::move(view)));
    } catch (...) {
    }
}

QCoro::Task<> BlueprintDetailController::refresh()
{
    QPointer<BlueprintDetailController> self(this);
    const auto repository = m_repository;
    const QString id = m_blueprintId;
    try {
        BlueprintView view = co_await repository->get(id);
        if (self && self->mounted())
            self->setData(self->next(std::move(view)));
    } catch (...) {
        // A failure becomes the provider's state here, whereas the list's refresh() passes it to
        // its caller.
        if (self && self->mounted())
            self->setFailure(std::current_exception());
    }
}

namespace detail {

QCoro::Task<QList<BlueprintSummary>> buildBlueprintFavorites(Ref ref)
{
    (void)ref.watch(sessionUserIdProvider);
    const auto repository = ref.watch(blueprintRepositoryProvider);
    QList<BlueprintSummary> items = co_await repository->favorites();
    co_return items;
}

} // namespace detail

QCoro::Task<bool> toggleBlueprintFavorite(ProviderContainer *container, QString blueprintId, bool isFavorite)
{
    const auto repository = container->read(blueprintRepositoryProvider);
    bool now = false;
    if (isFavorite) {
        auto removing = repository->unfavorite(blueprintId);
        now = co_await removing;
    } else {
        auto adding = repository->favorite(blueprintId);
        now = co_await adding;
    }
    // Reached only when the request succeeded: one that throws leaves the three providers as they
    // were.
    container->invalidate(blueprintListProvider);
    container->invalidate(blueprintDetailProvider(blueprintId));
    container->invalidate(blueprintFavoritesProvider);
    co_return now;
}

void registerBlueprintProviders(ProviderRegistry &registry)
{
    registry.add(blueprintRepositoryProvider);
    registry.add(blueprintListProvider);
    registry.add(blueprintDetailProvider);
    registry.add(blueprintFavoritesProvider);

    auto &sync = RealtimeSyncRegistry::instance();
    // Function statics make each registration once, even if this function runs again, and keep it
    // until the program ends.
    static const RealtimeSyncRegistration listSync =
        sync.registerFamily(RealtimeSyncTarget::blueprintList, blueprintListProvider);
    static const RealtimeSyncRegistration detailSync =
        sync.registerFamily(RealtimeSyncTarget::blueprintDetail, blueprintDetailProvider);
    static const RealtimeSyncRegistration favoritesSync =
        sync.registerProvider(RealtimeSyncTarget::blueprintFavorites, blueprintFavoritesProvider);
}

} // namespace orvane
