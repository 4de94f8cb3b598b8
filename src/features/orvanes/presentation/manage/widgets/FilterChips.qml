pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The role filters of the members page, the selected one in the accent colour.
Flow {
    id: root
    required property OrvaneMembersController controller
    readonly property int count: chips.count

    spacing: 8
    Repeater {
        id: chips
        model: root.controller.chipLabels
        delegate: RoundRect {
            id: chip
            required property string modelData
            required property int index
            readonly property bool selected: root.controller.chosenChip === chip.index
            function pick() {
                root.controller.filter = root.controller.filterAt(chip.index)
            }
            objectName: "members-chip-" + chip.index
            width: chipText.implicitWidth + 24
            height: 32
            radius: 16
            color: chip.selected ? Tokens.palette.accentSoft : "transparent"
            border.color: chip.selected ? Tokens.palette.accent : Tokens.palette.divider
            Behavior on color {
                ColorAnimation {
                    duration: 180
                }
            }
            Behavior on border.color {
                ColorAnimation {
                    duration: 180
                }
            }
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: chip.modelData
            Accessible.onPressAction: chip.pick()
            Keys.onSpacePressed: chip.pick()
            Keys.onReturnPressed: chip.pick()
            KitText {
                id: chipText
                anchors.centerIn: parent
                text: chip.modelData
                color: chip.selected ? Tokens.palette.accent : Tokens.palette.textSecondary
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: chip.pick()
            }
            RoundRect {
                anchors.fill: parent
                anchors.margins: -3
                radius: 19
                color: "transparent"
                border.color: Tokens.palette.accent
                border.width: 2
                visible: chip.activeFocus
            }
        }
    }
}
