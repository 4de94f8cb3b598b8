#pragma once

#include "core/wiring/api_client_provider.h"
#include "features/tasks/api/blueprint_models.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The client of the blueprint resource and of the user's blueprint
// favourites. A change forgets its cached GETs once the service accepted it,
// before the answer is read. Malformed answers fail as INVALID_RESPONSE; ids
// become encoded path segments (INVALID_ID for an id holding "/").
class BlueprintRepository {
public:
    explicit BlueprintRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

    QCoro::Task<QList<BlueprintSummary>> list(QString orvaneId) const;
    std::optional<QList<BlueprintSummary>> peekList(const QString &orvaneId) const;
    QCoro::Task<BlueprintView> get(QString id) const;
    std::optional<BlueprintView> peekGet(const QString &id) const;
    // A repeated key (a retry after a lost answer) gets the first blueprint back.
    QCoro::Task<BlueprintView> create(QString orvaneId, CreateBlueprintRequest request,
                                      QString idempotencyKey = {}) const;
    QCoro::Task<BlueprintView> update(QString id, UpdateBlueprintRequest request) const;
    QCoro::Task<> deleteBlueprint(QString id) const;
    QCoro::Task<QList<BlueprintSummary>> favorites() const;
    // Whether the blueprint is now a favourite (the answer's `favorite` is the literal true).
    QCoro::Task<bool> favorite(QString id) const;
    QCoro::Task<bool> unfavorite(QString id) const;

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<BlueprintRepository> blueprintRepositoryProvider{
    QStringLiteral("blueprintRepository"),
    [](Ref &ref) { return std::make_shared<BlueprintRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
