/*
 * Holds one process-wide factory for ticket players: install replaces it and make calls it. With
 * none installed, make returns the base class, whose play answers notPlayed without showing
 * anything. Players made earlier are not affected by a later install.
 */
#include "features/tasks/api/task_ticket_moments.h"

#include <QStringList>

namespace orvane {

namespace {
TaskTicketMoments::Factory &installedFactory()
{
    // Built on first use, so install works even when it is called during static initialisation.
    static TaskTicketMoments::Factory factory;
    return factory;
}
} // namespace

QCoro::Task<TicketMomentResult> TaskTicketMoments::play(QPointer<QQuickItem>, TaskSnapshot, TicketMomentKind,
                                                        std::optional<QString>)
{
    co_return TicketMomentResult::notPlayed;
}

void TaskTicketMoments::install(Factory factory)
{
    installedFactory() = std::move(factory);
}

std::shared_ptr<TaskTicketMoments> TaskTicketMoments::make(Ref &ref)
{
    if (const Factory &factory = installedFactory())
        return factory(ref);
    return std::make_shared<TaskTicketMoments>();
}

std::optional<QString> sendPeerText(const QStringList &assigneeNames)
{
    if (assigneeNames.isEmpty())
        return std::nullopt;
    if (assigneeNames.size() == 1)
        return assigneeNames.first();
    return assigneeNames.first() + QStringLiteral(" 等 ") + QString::number(assigneeNames.size()) +
           QStringLiteral(" 人");
}

} // namespace orvane
