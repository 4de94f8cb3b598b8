/*
 * Holds small steps that blueprint actions share: a toast, a lookup, a copy and a wrapper that
 * contains failures. The coroutines take their arguments by value, so the repository pointer and
 * strings live in the coroutine frame while a call is awaited.
 */
#include "features/blueprints/application/actions/blueprint_actions.h"

#include "core/actions/action_state.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "features/blueprints/domain/blueprint_copy.h"
#include "shared/widgets/toast/orvane_toast.h"

namespace orvane::blueprints {

void favoriteToggled(bool now)
{
    OrvaneToast::show(now ? QStringLiteral("已收藏蓝图") : QStringLiteral("已取消收藏"));
}

QCoro::Task<> checkPublishable(std::shared_ptr<BlueprintRepository> repository, QString blueprintId)
{
    // Only the absence of an exception matters; a failure of the fetch reaches the caller through
    // the awaited task.
    auto fetching = repository->get(blueprintId);
    (void)co_await fetching;
}

QCoro::Task<BlueprintView> createCopy(std::shared_ptr<BlueprintRepository> repository, QString orvaneId,
                                      BlueprintView source)
{
    const CreateBlueprintRequest request = blueprintCopyRequest(source);
    auto creating = repository->create(orvaneId, request);
    BlueprintView created = co_await creating;
    co_return created;
}

QCoro::Task<> reportingFailure(QCoro::Task<> step)
{
    try {
        co_await step;
    } catch (...) {
        // The failure is not rethrown, so the awaiting action continues just as after a successful
        // step.
        const std::exception_ptr failure = std::current_exception();
        AppLogger::instance().warn(QStringLiteral("blueprint follow-up failed"), describeException(failure));
        ActionFeedback::reportError(failure);
    }
}

} // namespace orvane::blueprints
