import QtQuick
import Orvane.Widgets

// The picker sheet: the options as rows, a check mark on the current one;
// a tap closes the sheet with that option's value.
VurireSheet {
    id: picker
    property var options: []
    property var current: undefined

    // The rows: each option with its current flag and its own way to choose it.
    readonly property var rows: options.map(o => Object.assign({}, o, {
        isCurrent: o.value === picker.current,
        choose: function () {
            KitRules.haptic("selection")
            if (picker.route)
                picker.route.close(o.value)
        }
    }))

    title: "选择模型协议"
    maxHeightFactor: 0.8
    body: Component {
        Flickable {
            id: scroller
            // Set by the sheet when it loads its body.
            property VurireSheet sheet: null
            readonly property var rows: sheet ? (sheet as VurirePickerSheet).rows : []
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
                    model: scroller.rows
                    GroupedRow {
                        required property var modelData
                        objectName: modelData.key ?? ""
                        title: modelData.label
                        subtitle: modelData.description ?? ""
                        subtitleLines: 1
                        chevron: false
                        trailingIcon: modelData.isCurrent ? "check" : ""
                        tapAction: modelData.choose
                    }
                }
            }
        }
    }
}
