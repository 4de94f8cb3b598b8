import QtQuick
import Orvane.Widgets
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
    SelectedFrame {
        anchors.fill: parent
        visible: slot.selected
        radius: 22
    }
}
