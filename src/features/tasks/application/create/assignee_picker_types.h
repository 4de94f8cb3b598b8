#pragma once

// The assignee and dependency sheets' state (in the tasks face, where the
// blueprint editor reaches it too) as this module's QML types.

#include "features/tasks/api/assignee_picker.h"

#include <QObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace orvane {

struct AssigneePickerStateType {
    Q_GADGET
    QML_FOREIGN(orvane::AssigneePickerState)
    QML_NAMED_ELEMENT(AssigneePickerState)
    QML_UNCREATABLE("belongs to the page that opens the sheet")
};

struct DependencySheetStateType {
    Q_GADGET
    QML_FOREIGN(orvane::DependencySheetState)
    QML_NAMED_ELEMENT(DependencySheetState)
    QML_UNCREATABLE("belongs to the page that opens the sheet")
};

} // namespace orvane
