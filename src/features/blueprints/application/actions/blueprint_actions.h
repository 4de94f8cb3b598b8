#pragma once

// What the library, detail and favourites pages share of a card's actions:
// what follows a switched favourite, the check before publishing, a copy,
// and the first look at the providers.

#include "core/providers/provider_container.h"
#include "features/tasks/api/blueprint_repository.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::blueprints {

// A favourite was switched (`now`: it is one now): a toast says which way.
void favoriteToggled(bool now);

// The blueprint must still be there before the create page opens on it: it is
// fetched once more (a failure ends the action).
QCoro::Task<> checkPublishable(std::shared_ptr<BlueprintRepository> repository, QString blueprintId);

// Creates a copy of `source` in the space.
QCoro::Task<BlueprintView> createCopy(std::shared_ptr<BlueprintRepository> repository, QString orvaneId,
                                      BlueprintView source);

// Runs a follow-up step of an action that succeeded already: its failure is
// logged and shown through ActionFeedback, and the action goes on.
QCoro::Task<> reportingFailure(QCoro::Task<> step);

// Runs the controller's first `follow` once the event that built it is done,
// if the controller is still mounted then.
template <typename Controller> void followSoon(Controller *controller, void (Controller::*follow)())
{
    QPointer<Controller> self(controller);
    QMetaObject::invokeMethod(
        controller,
        [self, follow] {
            if (self && self->mounted())
                (self.data()->*follow)();
        },
        Qt::QueuedConnection);
}

} // namespace orvane::blueprints
