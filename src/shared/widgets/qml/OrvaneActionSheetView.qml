pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The action sheet: the actions card and a separate "取消" card rising from
// the bottom. `actions` are {value, label, icon, subtitle, destructive}.
OrvaneModalRoute {
    id: route
    property var actions: []
    property string title: ""
    property string message: ""
    property real bottomInset: 0

    barrierLabel: title
    objectName: "orvane-action-sheet"

    MouseArea {
        anchors.fill: parent
        onClicked: route.barrierTapped()
        Accessible.role: Accessible.Button
        Accessible.name: "关闭"
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.32 * route.position
        }
    }

    Column {
        id: sheet
        width: Math.min(480, route.width) - 20
        x: (route.width - width) / 2
        y: route.height - route.bottomInset - 10 - height + (1 - KitRules.curve("easeOutCubic", route.position)) * (height + 20)
        spacing: 8

        ContinuousRect {
            width: parent.width
            height: actionsColumn.implicitHeight
            radius: 22
            color: Tokens.palette.card
            MouseArea {
                anchors.fill: parent
            }
            Column {
                id: actionsColumn
                width: parent.width
                Column {
                    width: parent.width
                    topPadding: 14
                    bottomPadding: 12
                    spacing: 3
                    visible: route.title !== "" || route.message !== ""
                    KitText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: route.title
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(13.5, 600)
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KitText {
                        visible: route.message !== ""
                        width: parent.width - 32
                        x: 16
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 4
                        text: route.message
                        color: Tokens.palette.textTertiary
                        font: Tokens.labelFont(12.5, 400)
                    }
                }
                Repeater {
                    model: KitRules.entries(route.actions)
                    delegate: Column {
                        id: entry
                        required property kitEntry modelData
                        required property int index
                        width: actionsColumn.width
                        Rectangle {
                            objectName: "action-sheet-divider"
                            width: parent.width
                            height: 1
                            color: Tokens.palette.divider
                        }
                        EntranceSlide {
                            width: parent.width
                            height: row.height
                            offset: Qt.point(0, 10)
                            duration: 260 + 50 * entry.index
                            Pressable {
                                id: row
                                objectName: "action-sheet-row"
                                width: parent.width
                                height: Math.max(56, rowContent.implicitHeight + 20)
                                label: entry.modelData.label
                                shape: "rect"
                                onClicked: {
                                    KitRules.haptic("light")
                                    route.close(entry.modelData.value)
                                }
                                Row {
                                    id: rowContent
                                    x: 18
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 12
                                    readonly property color tone: entry.modelData.destructive ? Tokens.palette.danger : Tokens.palette.accent
                                    RoundRect {
                                        visible: entry.modelData.icon !== ""
                                        width: 32
                                        height: 32
                                        radius: 16
                                        anchors.verticalCenter: parent.verticalCenter
                                        color: Qt.rgba(rowContent.tone.r, rowContent.tone.g, rowContent.tone.b, 0.10)
                                        KitIcon {
                                            anchors.centerIn: parent
                                            name: entry.modelData.icon
                                            size: 17
                                            color: rowContent.tone
                                        }
                                    }
                                    Column {
                                        anchors.verticalCenter: parent.verticalCenter
                                        KitText {
                                            width: Math.min(implicitWidth, actionsColumn.width - 100)
                                            text: entry.modelData.label
                                            color: entry.modelData.destructive ? Tokens.palette.danger : Tokens.palette.textPrimary
                                            font: Tokens.labelFont(16, 500)
                                        }
                                        KitText {
                                            visible: entry.modelData.subtitle !== ""
                                            width: Math.min(implicitWidth, actionsColumn.width - 100)
                                            text: entry.modelData.subtitle
                                            color: Tokens.palette.textTertiary
                                            font: Tokens.labelFont(12.5, 400)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Pressable {
            objectName: "action-sheet-cancel"
            width: parent.width
            height: 56
            label: "取消"
            shape: "rounded"
            radius: 22
            onClicked: route.dismiss()
            ContinuousRect {
                anchors.fill: parent
                radius: 22
                color: Tokens.palette.card
                KitText {
                    anchors.centerIn: parent
                    text: "取消"
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(16, 600)
                }
            }
        }
    }
}
