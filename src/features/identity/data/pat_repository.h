#pragma once

#include "core/wiring/api_client_provider.h"
#include "features/identity/domain/pat_models.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The signed-in user's personal access tokens: list, create (the one answer
// with the full token) and revoke. Answers are read before the cached list is
// forgotten, so a malformed answer (INVALID_RESPONSE) leaves the cache alone.
class PatRepository {
public:
    struct CreateRequest {
        QString name;
        QStringList scopes;
        std::optional<QStringList> allowedOrvaneIds;
        bool allowPersonalScope = false;
        int expiresInDays = 30;
    };

    explicit PatRepository(std::shared_ptr<ApiClient> apiClient) : m_apiClient(std::move(apiClient)) {}

    const std::shared_ptr<ApiClient> &apiClient() const { return m_apiClient; }

    QCoro::Task<QList<PatToken>> list() const;
    // None when nothing is cached, nobody is signed in or the body does not parse.
    std::optional<QList<PatToken>> peekList() const;
    QCoro::Task<CreatedPatToken> create(CreateRequest request) const;
    QCoro::Task<PatToken> revoke(QString id) const;

    static boost::json::object createBody(const CreateRequest &request);

private:
    std::shared_ptr<ApiClient> m_apiClient;
};

inline const Provider<PatRepository> patRepositoryProvider{
    QStringLiteral("patRepository"),
    [](Ref &ref) { return std::make_shared<PatRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane
