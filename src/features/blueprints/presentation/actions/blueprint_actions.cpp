/*
 * Holds the steps that several blueprint pages run around their own coroutines. Failures go both
 * to the log and to a toast, and the two coroutines take their arguments by value so that these
 * stay valid while a request is pending.
 */
#include "features/blueprints/presentation/actions/blueprint_actions.h"

#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/domain/blueprint_copy.h"
#include "shared/widgets/toast/orvane_toast.h"

namespace orvane::blueprints {

void reportFailure(const QString &what, std::exception_ptr failure)
{
    AppLogger::instance().warn(what, describeException(failure));
    OrvaneToast::error(failure);
}

void favoriteToggled(ProviderContainer &container, bool now)
{
    container.invalidate(blueprintFavoritesProvider);
    OrvaneToast::show(now ? QStringLiteral("已收藏蓝图") : QStringLiteral("已取消收藏"));
}

QCoro::Task<PublishCheck> checkPublishable(std::shared_ptr<BlueprintRepository> repository, QString blueprintId)
{
    // The fetched blueprint is dropped, as only success matters. A failed fetch travels as a
    // value, so the caller can test its own lifetime before reporting it.
    PublishCheck check;
    try {
        auto fetching = repository->get(blueprintId);
        (void)co_await fetching;
    } catch (...) {
        check.failure = std::current_exception();
    }
    co_return check;
}

QCoro::Task<BlueprintView> createCopy(std::shared_ptr<BlueprintRepository> repository, QString orvaneId,
                                      BlueprintView source)
{
    // The request is a local of the coroutine, so it outlives the wait below.
    const CreateBlueprintRequest request = blueprintCopyRequest(source);
    auto creating = repository->create(orvaneId, request);
    BlueprintView created = co_await creating;
    co_return created;
}

} // namespace orvane::blueprints
