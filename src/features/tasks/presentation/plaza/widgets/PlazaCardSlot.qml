import QtQuick
import Orvane.Design
import Orvane.Tasks

// One card of a plaza line with the frame of the open selection.
Item {
    id: slot
    property plazaCard row
    property string selectedKey: ""
    signal tapped(string taskId)
    readonly property bool selected: slot.selectedKey !== "" && slot.selectedKey === "task:" + slot.row.taskId
    objectName: "plaza-task-" + slot.row.taskId
    height: card.implicitHeight
    TaskPlazaCard {
        id: card
        width: slot.width
        row: slot.row
        onTapped: function (taskId) { slot.tapped(taskId) }
    }
    Rectangle {
        anchors.fill: parent
        visible: slot.selected
        radius: 22
        color: Qt.alpha(Tokens.palette.accent, 0.05)
        border.width: 1.8
        border.color: Qt.alpha(Tokens.palette.accent, 0.72)
    }
}
