#pragma once

// A space's blueprints, one blueprint, and the user's favourites: the cached
// answer first, then a silent re-fetch.

#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "core/providers/provider_registry.h"
#include "features/tasks/api/blueprint_repository.h"

#include <QObject>
#include <memory>

namespace orvane {

struct BlueprintList {
    QList<BlueprintSummary> items;
    quint64 revision = 0;
    friend bool operator==(const BlueprintList &a, const BlueprintList &b) { return a.revision == b.revision; }
};

struct BlueprintDetailValue {
    BlueprintView view;
    quint64 revision = 0;
    friend bool operator==(const BlueprintDetailValue &a, const BlueprintDetailValue &b)
    {
        return a.revision == b.revision;
    }
};

class BlueprintListController : public ORVANE_ASYNC_NOTIFIER(BlueprintList, QString) {
    Q_OBJECT
public:
    QCoro::Task<BlueprintList> build(Ref ref, QString orvaneId) override;
    QCoro::Task<> refresh();

private:
    QCoro::Task<> silentRefresh(quint64 build);
    BlueprintList next(QList<BlueprintSummary> items) { return {std::move(items), ++m_revision}; }
    QString m_orvaneId;
    std::shared_ptr<BlueprintRepository> m_repository;
    quint64 m_revision = 0;
    quint64 m_builds = 0;
};

class BlueprintDetailController : public ORVANE_ASYNC_NOTIFIER(BlueprintDetailValue, QString) {
    Q_OBJECT
public:
    QCoro::Task<BlueprintDetailValue> build(Ref ref, QString blueprintId) override;
    QCoro::Task<> refresh();

private:
    QCoro::Task<> silentRefresh(quint64 build);
    BlueprintDetailValue next(BlueprintView view) { return {std::move(view), ++m_revision}; }
    QString m_blueprintId;
    std::shared_ptr<BlueprintRepository> m_repository;
    quint64 m_revision = 0;
    quint64 m_builds = 0;
};

inline const AsyncNotifierFamily<BlueprintListController, QString> blueprintListProvider{"blueprintList",
                                                                                         AutoDispose::Yes};
inline const AsyncNotifierFamily<BlueprintDetailController, QString> blueprintDetailProvider{"blueprintDetail",
                                                                                             AutoDispose::Yes};
namespace detail {
QCoro::Task<QList<BlueprintSummary>> buildBlueprintFavorites(Ref ref);
}
inline const FutureProvider<QList<BlueprintSummary>> blueprintFavoritesProvider{
    "blueprintFavorites", &detail::buildBlueprintFavorites, AutoDispose::Yes};

// Switches a blueprint's favourite (`isFavorite`: whether it is one now);
// then every space's list, the blueprint's detail and the favourites fetch
// again. True when it is a favourite afterwards. The one switch of every
// page that shows the star.
QCoro::Task<bool> toggleBlueprintFavorite(ProviderContainer *container, QString blueprintId, bool isFavorite);

void registerBlueprintProviders(ProviderRegistry &registry);

} // namespace orvane
