/*
 * Reads the local hosts from the repository: build() awaits the list, while known() hands out the
 * held value at once, or nullopt when there is none.
 */
#include "features/bot_config/application/local_hosts_controller.h"

#include "features/bot_config/data/local_host_repository.h"

namespace orvane::botconfig {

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

} // namespace orvane::botconfig
