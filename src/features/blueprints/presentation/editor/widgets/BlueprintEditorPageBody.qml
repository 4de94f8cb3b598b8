pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Blueprints

// The editor's page over its controller: the unsaved-changes guard, the
// sheets, the scrolling form and the bottom bar.
Item {
    id: page
    required property BlueprintEditorController controller
    property string orvaneId: ""
    signal retryRequested()

    readonly property bool ready: page.controller.hasValue
    readonly property bool busy: page.controller.busy
    // The whole form's height, bottom bar included.
    readonly property real contentHeight: body.contentHeight + bar.height

    UnsavedChangesGuard {
        dirty: page.controller.dirty
        // Once saved the page may close (it closes itself with the result).
        locked: page.busy && !page.controller.saved
    }

    BlueprintEditorSheets {
        id: sheets
        context: page
        controller: page.controller
    }

    Connections {
        target: page.controller
        function onFinished(blueprintId: string) { sheets.popRequested(blueprintId) }
    }

    BlueprintEditorBody {
        id: body
        anchors.fill: parent
        controller: page.controller
        orvaneId: page.orvaneId
        bottomInset: bar.height
        onRetryRequested: page.retryRequested()
        onAssigneesRequested: sheets.assigneesRequested()
        onDependenciesRequested: function (draftKey) { sheets.dependenciesRequested(draftKey) }
    }

    BlueprintEditorBar {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        height: implicitHeight
        controller: page.controller
        ready: page.ready
        onBack: sheets.popRequested("")
    }
}
