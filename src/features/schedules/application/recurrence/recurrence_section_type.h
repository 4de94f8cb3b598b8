#pragma once

// The recurrence section's state as this module's QML type
// RecurrenceSectionController. The class is in the tasks face, where the
// create-task page and the blueprint editor own one; its section's QML is here.

#include "features/tasks/api/recurrence_section_controller.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace orvane::schedules {

struct RecurrenceSectionControllerType {
    Q_GADGET
    QML_FOREIGN(orvane::schedules::RecurrenceSectionController)
    QML_NAMED_ELEMENT(RecurrenceSectionController)
    QML_UNCREATABLE("owned by the page that shows the section")
};

} // namespace orvane::schedules
