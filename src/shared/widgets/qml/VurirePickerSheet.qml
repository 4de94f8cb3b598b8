import QtQuick
import Orvane.Design
import Orvane.Widgets

// The picker sheet: the options as rows, a check mark on the current one.
VurireSheet {
    id: picker
    property var options: []
    property var current: undefined

    title: "选择模型协议"
    maxHeightFactor: 0.8
    body: Component {
        Flickable {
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
                    model: picker.options
                    GroupedRow {
                        required property var modelData
                        objectName: modelData.key ?? ""
                        title: modelData.label
                        subtitle: modelData.description ?? ""
                        subtitleLines: 1
                        chevron: false
                        trailing: modelData.value === picker.current ? checkMark : null
                        tapAction: function () {
                            KitRules.haptic("selection")
                            if (picker.route)
                                picker.route.close(modelData.value)
                        }
                    }
                }
            }
        }
    }
    Component {
        id: checkMark
        KitIcon {
            name: "check"
            size: 18
            color: Tokens.palette.accent
        }
    }
}
