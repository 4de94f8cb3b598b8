pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Editor
import Orvane.Blueprints

// The editor's bottom bar: back, refresh while editing, and the save button
// ("创建蓝图" or "保存修改", "保存中…" while saving).
Item {
    id: bar
    property BlueprintEditorController controller: null
    property bool ready: false
    signal back()
    readonly property bool busy: bar.controller ? bar.controller.busy : false
    implicitHeight: actions.implicitHeight

    V2EditorActions {
        id: actions
        anchors.fill: parent
        hasBack: true
        refresh: bar.controller && bar.controller.isEdit ? function () { bar.controller.reloadFresh() } : null
        refreshing: bar.controller ? bar.controller.reloading.busy : false
        trailing: saveButton
        onBack: bar.back()
    }
    Component {
        id: saveButton
        V2EditorPrimaryButton {
            objectName: "blueprint-editor-save"
            label: bar.controller ? bar.controller.primaryLabel : "创建蓝图"
            busy: bar.busy
            busyLabel: "保存中…"
            hasAction: bar.ready && !bar.busy
            onTriggered: if (bar.controller) bar.controller.save()
        }
    }
}
