#include "features/local_hosts/api/local_hosts_controller.h"

#include "features/local_hosts/api/local_host_repository.h"

namespace orvane::localhosts {

QCoro::Task<QList<LocalHostSummary>> LocalHostsController::build(Ref ref)
{
    const auto repository = ref.watch(localHostRepositoryProvider);
    co_return co_await repository->list();
}

std::optional<QList<LocalHostSummary>> LocalHostsController::known() const
{
    if (!state().hasValue())
        return std::nullopt;
    return state().value();
}

} // namespace orvane::localhosts
