pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tasks

// One item section of the edit page: its header (with "添加" for the
// preconditions and the actions), the flow selector from two items on, a
// tile per item, or the empty hint.
Column {
    id: section
    property TaskEditController controller: null
    // 0 preconditions, 1 actions, 2 the final confirmation
    property int kind: 0
    property string title: ""
    property string emptyText: ""
    property var tiles: null
    property int count: 0
    property bool hasFlow: false
    property int mode: 0
    signal addRequested()
    signal editRequested(string itemId)
    signal deleteRequested(string itemId)
    signal dependenciesRequested(string itemId)

    readonly property string kindName: section.kind === 0 ? "precondition" : section.kind === 1 ? "action" : "final"
    readonly property bool canEdit: section.controller ? section.controller.canEditItems : false
    readonly property bool busy: section.controller ? section.controller.busy : false
    spacing: 10

    Item {
        width: section.width
        height: Math.max(header.implicitHeight, add.visible ? add.implicitHeight : 0)
        V2SectionHeader {
            id: header
            width: section.width - (add.visible ? add.width + 12 : 0)
            anchors.verticalCenter: parent.verticalCenter
            title: section.title
            Accessible.name: section.title
        }
        V2EditorSoftButton {
            id: add
            objectName: "edit-add-" + section.kindName
            visible: section.kind !== 2 && section.canEdit
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            label: "添加"
            icon: "＋"
            hasAction: !section.busy
            onTriggered: section.addRequested()
        }
    }
    ItemFlowSelector {
        objectName: "edit-flow-" + section.kindName
        visible: section.hasFlow
        width: section.width
        mode: section.mode
        enabled: section.canEdit && !section.busy
        onChangedTo: function (mode) { if (section.controller) section.controller.setFlow(section.kind, mode) }
    }
    RoundRect {
        objectName: "edit-empty-" + section.kindName
        visible: section.count === 0
        width: section.width
        height: hint.implicitHeight + 24
        radius: 12
        color: Tokens.palette.fill
        Accessible.role: Accessible.StaticText
        Accessible.name: section.emptyText
        Text {
            id: hint
            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            text: section.emptyText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.textTertiary
            font.pixelSize: 14
        }
    }
    Repeater {
        model: section.tiles
        delegate: EditItemTile {
            width: section.width
            canEdit: section.canEdit
            busy: section.busy
            showAttachments: section.controller ? section.controller.attachmentScope !== "" : false
            onEditRequested: section.editRequested(itemId)
            onDeleteRequested: section.deleteRequested(itemId)
            onMoveRequested: function (delta) { if (section.controller) section.controller.moveItem(itemId, delta) }
            onDependenciesRequested: section.dependenciesRequested(itemId)
        }
    }
}
