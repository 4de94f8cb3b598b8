pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// A segmented control: equal segments in a tray; `items` are
// {key, label, selected, value}. A tap on a segment emits activated() with its
// index and value; disabled, the tray emits nothing.
ContinuousRect {
    id: root
    property var items: []
    signal activated(int index, var value)

    function tapAt(index: int) {
        if (!root.enabled)
            return
        const segment = KitRules.entryAt(root.items, index)
        if (segment.index >= 0)
            root.activated(segment.index, segment.value)
    }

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
        readonly property int count: KitRules.entryCount(root.items)
        readonly property real segmentWidth: count > 0 ? (root.width - 6 - 3 * (count - 1)) / count : 0
        Repeater {
            model: KitRules.entries(root.items)
            delegate: RoundRect {
                id: segment
                required property kitEntry modelData
                readonly property bool selected: segment.modelData.selected
                objectName: segment.modelData.key
                width: row.segmentWidth
                height: 36
                radius: 9
                color: Tokens.isDark ? Tokens.palette.elevated : Tokens.palette.card
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: segment.modelData.label
                Accessible.checkable: true
                Accessible.checked: selected
                Accessible.onPressAction: segment.tap()
                Keys.onSpacePressed: segment.tap()
                Keys.onReturnPressed: segment.tap()
                function tap() {
                    root.tapAt(segment.modelData.index)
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
