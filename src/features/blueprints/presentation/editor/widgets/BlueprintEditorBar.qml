import QtQuick
import Orvane.Design
import Orvane.Editor
import Orvane.Blueprints

// The editor's bottom bar: back, refresh while editing, and the save button
// ("创建蓝图" or "保存修改", "保存中…" while saving).
Item {
    id: bar
    required property BlueprintEditorController controller
    property bool ready: false
    signal back()
    readonly property bool busy: bar.controller.busy
    readonly property bool refreshing: bar.controller.reloading.busy
    implicitHeight: actions.implicitHeight

    V2EditorActions {
        id: actions
        anchors.fill: parent
        hasBack: true
        onBack: bar.back()
    }
    // On the bar's glass panel: 12 px in from the frame's sides, 8 px above its bottom.
    Row {
        anchors.right: actions.right
        anchors.rightMargin: 12 + 14
        anchors.verticalCenter: actions.verticalCenter
        anchors.verticalCenterOffset: -4
        spacing: 6
        V2EditorIconButton {
            objectName: "blueprint-editor-refresh"
            visible: bar.controller.isEdit
            anchors.verticalCenter: parent.verticalCenter
            icon: "↻"
            label: "刷新"
            hasAction: !bar.refreshing && !bar.busy
            tint: bar.refreshing ? Tokens.palette.accent : Tokens.palette.textSecondary
            onTriggered: bar.controller.reloadFresh()
        }
        V2EditorPrimaryButton {
            objectName: "blueprint-editor-save"
            anchors.verticalCenter: parent.verticalCenter
            label: bar.controller.primaryLabel
            busy: bar.busy
            busyLabel: "保存中…"
            hasAction: bar.ready && !bar.busy
            onTriggered: bar.controller.save()
        }
    }
}
