pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The flow mode of one group: three segments (同时进行, 依次进行, 自定义先后).
Column {
    id: root
    // 0 parallel, 1 sequential, 2 custom
    property int mode: 0
    property bool enabled: true
    signal changedTo(int mode)

    // Per mode: its label, its name in keys and its icon.
    function labelOf(mode: int): string { return mode === 0 ? "同时进行" : mode === 1 ? "依次进行" : "自定义先后" }
    function nameOf(mode: int): string { return mode === 0 ? "parallel" : mode === 1 ? "sequential" : "custom" }
    function iconOf(mode: int): string { return mode === 0 ? "columns" : mode === 1 ? "numbered-list" : "tree" }
    spacing: 6

    RoundRect {
        id: track
        width: root.width
        height: 38
        radius: 12
        color: Tokens.palette.fill

        RoundRect {
            id: highlight
            width: (track.width - 6) / 3
            height: track.height - 6
            y: 3
            x: 3 + root.mode * width
            radius: 10
            color: Tokens.palette.card
            border.width: 1
            border.color: Tokens.palette.divider
            Behavior on x {
                NumberAnimation { duration: AmbientMotion.accents ? 180 : 0; easing.type: Easing.OutCubic }
            }
        }

        Row {
            x: 3
            y: 3
            Repeater {
                model: 3
                delegate: Item {
                    id: segment
                    required property int index
                    readonly property bool current: root.mode === segment.index
                    objectName: "item-flow-" + root.nameOf(segment.index)
                    width: (track.width - 6) / 3
                    height: track.height - 6
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "执行方式：" + root.labelOf(segment.index)
                    Accessible.checkable: true
                    Accessible.checked: segment.current
                    Accessible.onPressAction: segment.pick()
                    Keys.onReturnPressed: segment.pick()
                    Keys.onSpacePressed: segment.pick()
                    function pick() {
                        if (root.enabled && !segment.current)
                            root.changedTo(segment.index)
                    }
                    RoundRect {
                        anchors.fill: parent
                        radius: 10
                        color: "transparent"
                        border.width: segment.activeFocus ? 2 : 0
                        border.color: Tokens.palette.accent
                    }
                    Row {
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, segment.width - 8)
                        spacing: 4
                        KitIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            name: root.iconOf(segment.index)
                            color: segment.current ? Tokens.palette.accent : Tokens.palette.textTertiary
                            Accessible.ignored: true
                        }
                        Text {
                            width: Math.min(implicitWidth, segment.width - 26)
                            text: root.labelOf(segment.index)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: segment.current ? Tokens.palette.textPrimary : Tokens.palette.textSecondary
                            font.pixelSize: 13
                            font.weight: segment.current ? Font.DemiBold : Font.Normal
                            Accessible.ignored: true
                        }
                    }
                    TapHandler { onTapped: segment.pick() }
                }
            }
        }
    }
    Text {
        visible: root.mode === 2
        width: root.width
        text: "逐条指定前置依赖，其余并行。"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Tokens.palette.textTertiary
        font.pixelSize: 12
    }
}
