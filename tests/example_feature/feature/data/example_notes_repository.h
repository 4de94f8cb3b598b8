/*
 * Declares the feature's data access and the provider that builds it. Callers get the repository
 * through the provider, which supplies the API client, so they never construct one themselves.
 */
#pragma once

#include "core/networking/api_client.h"
#include "core/providers/provider.h"
#include "core/wiring/api_client_provider.h"
#include "domain/example_note.h"

#include <QList>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::example {

// The service calls of the example feature, over the one API client.
class ExampleNotesRepository {
public:
    // Shares ownership, so the client lives at least as long as the repository.
    explicit ExampleNotesRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

    QCoro::Task<QList<ExampleNote>> list() const;
    QCoro::Task<ExampleNote> create(QString title) const;

private:
    std::shared_ptr<ApiClient> m_api;
};

inline const Provider<ExampleNotesRepository> exampleNotesRepositoryProvider{
    "exampleNotesRepository",
    [](Ref &ref) { return std::make_shared<ExampleNotesRepository>(ref.watch(apiClientProvider)); }};

} // namespace orvane::example
