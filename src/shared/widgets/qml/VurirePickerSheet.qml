pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets

// The picker sheet: the options as rows, a check mark on the current one;
// a tap closes the sheet with that option's value.
VurireSheet {
    id: picker
    property var options: []
    property var current: undefined

    // The rows: each option with its current flag.
    readonly property var rows: KitRules.pickerEntries(options, current)

    function choose(value: var) {
        KitRules.haptic("selection")
        if (picker.route)
            picker.route.close(value)
    }

    title: "选择模型协议"
    maxHeightFactor: 0.8
    body: Component {
        Flickable {
            id: scroller
            implicitHeight: list.implicitHeight + 28
            contentHeight: list.implicitHeight + 28
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            GroupedSection {
                id: list
                x: 16
                y: 4
                width: parent.width - 32
                Repeater {
                    model: picker.rows
                    GroupedRow {
                        id: pickerRow
                        required property kitEntry modelData
                        objectName: pickerRow.modelData.key
                        title: pickerRow.modelData.label
                        subtitle: pickerRow.modelData.description
                        subtitleLines: 1
                        chevron: false
                        trailingIcon: pickerRow.modelData.isCurrent ? "check" : ""
                        tappable: true
                        onClicked: {
                            picker.choose(pickerRow.modelData.value)
                        }
                    }
                }
            }
        }
    }
}
