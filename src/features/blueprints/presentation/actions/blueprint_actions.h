#pragma once

// What the library, detail and favourites pages share of a card's actions:
// how a failure is reported, what follows a switched favourite, the check
// before publishing, a copy, and the first look at the providers.

#include "core/providers/provider_container.h"
#include "features/blueprints/data/blueprint_repository.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::blueprints {

// Logs the failure under `what` and shows it in the error tone.
void reportFailure(const QString &what, std::exception_ptr failure);

// A favourite was switched (`now`: it is one now): the favourites reload and
// a toast says which way.
void favoriteToggled(ProviderContainer &container, bool now);

// How the check before publishing ended: its failure, or null.
struct PublishCheck {
    std::exception_ptr failure;
};

// The blueprint must still be there before the create page opens on it: it is
// fetched once more.
QCoro::Task<PublishCheck> checkPublishable(std::shared_ptr<BlueprintRepository> repository, QString blueprintId);

// Creates a copy of `source` in the space.
QCoro::Task<BlueprintView> createCopy(std::shared_ptr<BlueprintRepository> repository, QString orvaneId,
                                      BlueprintView source);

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
