pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// "套用蓝图": the space's blueprints, one row each; a tap closes the sheet
// with the blueprint's id. Its rows live in BlueprintPicker.
VurireSheet {
    id: sheet
    objectName: "blueprint-picker"
    // Set by the flow when the sheet opens (the sheet's loader sets it after creation).
    property BlueprintPicker picker: null

    title: "套用蓝图"
    heightFactor: 0.7

    body: Component {
        Item {
            id: pickerBody
            implicitHeight: sheet.picker && sheet.picker.empty ? emptyText.implicitHeight + 48
                                                               : list.contentHeight + 16

            BalancedText {
                id: emptyText
                objectName: "blueprint-picker-empty"
                visible: sheet.picker ? sheet.picker.empty : false
                anchors.horizontalCenter: parent.horizontalCenter
                y: 24
                maxWidth: parent.width - 48
                text: "这个岚驿还没有蓝图，可以直接填写空白任务。"
                color: Tokens.palette.textTertiary
                font.pixelSize: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            ListView {
                id: list
                objectName: "blueprint-picker-rows"
                visible: !emptyText.visible
                x: 16
                y: 8
                width: parent.width - 32
                height: parent.height - y
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                activeFocusOnTab: true
                keyNavigationEnabled: true
                ScrollBar.vertical: ScrollBar {}
                model: sheet.picker ? sheet.picker.rows : null
                delegate: GroupedRow {
                    id: row
                    required property string blueprintId
                    required title
                    required subtitle
                    objectName: "blueprint-picker-row-" + row.blueprintId
                    width: ListView.view ? ListView.view.width : 300
                    icon: "book"
                    label: row.title + "，" + row.subtitle
                    tappable: true
                    onClicked: {
                        if (!sheet.picker)
                            return
                        sheet.picker.choose(row.blueprintId)
                        if (sheet.route)
                            sheet.route.close(row.blueprintId)
                    }
                }
            }
        }
    }
}
