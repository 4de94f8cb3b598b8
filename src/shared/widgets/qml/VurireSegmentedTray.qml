pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// A segmented control: equal segments in a tray; `items` are
// {key, label, selected, tapAction}.
ContinuousRect {
    id: root
    property var items: []

    implicitHeight: 42
    radius: 12
    color: Tokens.palette.fill
    Accessible.role: Accessible.PageTabList
    Accessible.name: "分段选择"

    Row {
        id: row
        x: 3
        y: 3
        spacing: 3
        readonly property real segmentWidth: root.items.length > 0 ? (root.width - 6 - 3 * (root.items.length - 1)) / root.items.length : 0
        Repeater {
            model: root.items
            delegate: Rectangle {
                id: segment
                required property var modelData
                readonly property bool selected: modelData.selected === true
                objectName: modelData.key ?? ""
                width: row.segmentWidth
                height: 36
                radius: 9
                color: Tokens.isDark ? Tokens.palette.elevated : Tokens.palette.card
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: segment.tap()
                Keys.onSpacePressed: segment.tap()
                Keys.onReturnPressed: segment.tap()
                function tap() {
                    if (typeof segment.modelData.tapAction === "function")
                        segment.modelData.tapAction()
                }
                states: State {
                    when: !segment.selected
                    PropertyChanges {
                        segment.color: "transparent"
                    }
                }
                transitions: Transition {
                    ColorAnimation {
                        duration: 200
                    }
                }
                border.width: segment.activeFocus ? 1 : 0
                border.color: Tokens.palette.accent
                KitText {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 9
                    text: segment.modelData.label
                    color: segment.selected ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
                    font: Tokens.labelFont(13, segment.selected ? 600 : 500)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: segment.tap()
                }
            }
        }
    }
}
