pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The date picker: a card with the month's grid over a dimmed page. It
// closes with the chosen calendarDay on "确定" or Enter, and without a
// decision on "取消", Escape or a tap beside the card.
OrvaneModalRoute {
    id: route
    property string title: "选择日期"
    property calendarDay first
    property calendarDay last
    property calendarDay initial

    readonly property real shown: KitRules.curve("entrance", position)

    barrierLabel: route.title
    objectName: "orvane-date-picker"

    function pick() {
        route.close(picker.selected)
    }

    DatePickerModel {
        id: picker
    }
    Component.onCompleted: {
        picker.start(route.first, route.last, route.initial)
        grid.forceActiveFocus()
    }

    MouseArea {
        objectName: "date-picker-barrier"
        anchors.fill: parent
        onClicked: route.barrierTapped()
        Accessible.role: Accessible.Button
        Accessible.name: route.barrierLabel
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: 0.34 * route.position
        }
    }

    Item {
        id: card
        objectName: "date-picker-card"
        width: Math.min(340, route.width - 32)
        height: column.implicitHeight
        x: (route.width - width) / 2
        y: (route.height - height) / 2
        opacity: Math.min(1, route.shown)
        scale: 0.96 + 0.04 * route.shown

        CardShadowBox {
            anchors.fill: parent
            radius: 24
            strength: Tokens.isDark ? 4 : 1.5
        }
        ContinuousRect {
            anchors.fill: parent
            radius: 24
            color: Tokens.palette.elevated
        }
        MouseArea {
            // Taps on the card never reach the barrier.
            anchors.fill: parent
        }

        Column {
            id: column
            x: 18
            width: parent.width - 36
            topPadding: 20
            bottomPadding: 16
            spacing: 12

            KitText {
                width: parent.width
                text: route.title
                elide: Text.ElideRight
                color: Tokens.palette.textPrimary
                font: Tokens.titleFont(17, 700)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Item {
                width: parent.width
                height: 36
                Pressable {
                    id: previous
                    objectName: "date-picker-previous"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    shape: "circle"
                    pressedScale: 0.9
                    label: "上个月"
                    enabled: picker.canShowPrevious
                    opacity: enabled ? 1 : 0.3
                    onClicked: picker.showPrevious()
                    KitIcon {
                        anchors.centerIn: parent
                        name: "chevron-right"
                        size: 18
                        rotation: 180
                        color: Tokens.palette.textPrimary
                    }
                }
                KitText {
                    objectName: "date-picker-month"
                    anchors.centerIn: parent
                    text: picker.monthTitle
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(15, 600)
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Pressable {
                    objectName: "date-picker-next"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    shape: "circle"
                    pressedScale: 0.9
                    label: "下个月"
                    enabled: picker.canShowNext
                    opacity: enabled ? 1 : 0.3
                    onClicked: picker.showNext()
                    KitIcon {
                        anchors.centerIn: parent
                        name: "chevron-right"
                        size: 18
                        color: Tokens.palette.textPrimary
                    }
                }
            }

            Row {
                id: weekdays
                width: parent.width
                Repeater {
                    model: picker.weekdays
                    delegate: KitText {
                        required property string modelData
                        width: weekdays.width / 7
                        height: 24
                        text: modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: Tokens.palette.textTertiary
                        font: Tokens.labelFont(12, 500)
                    }
                }
            }

            Grid {
                id: grid
                objectName: "date-picker-grid"
                width: parent.width
                columns: 7
                focus: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Table
                Accessible.name: picker.selected.year + "年" + picker.selected.month + "月" + picker.selected.day + "日"
                Keys.onPressed: (event) => {
                    const step = event.key === Qt.Key_Left ? -1 : event.key === Qt.Key_Right ? 1
                               : event.key === Qt.Key_Up ? -7 : event.key === Qt.Key_Down ? 7 : 0
                    if (step !== 0) {
                        picker.moveBy(step)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        event.accepted = true
                        route.pick()
                    }
                }
                Repeater {
                    model: picker.cells
                    delegate: Item {
                        id: cell
                        required property int index
                        required property int day
                        required property bool selectable
                        required property bool selected
                        width: grid.width / 7
                        height: 40
                        Pressable {
                            objectName: "date-picker-day-" + cell.day
                            visible: cell.day > 0
                            anchors.centerIn: parent
                            width: 36
                            height: 36
                            shape: "circle"
                            pressedScale: 0.92
                            activeFocusOnTab: false
                            enabled: cell.selectable
                            label: picker.shownMonth + "月" + cell.day + "日"
                            onClicked: picker.choose(cell.day)
                            RoundRect {
                                anchors.fill: parent
                                radius: width / 2
                                color: cell.selected ? Tokens.palette.accent : "transparent"
                                border.width: cell.selected && grid.activeFocus ? 2 : 0
                                border.color: Tokens.palette.accentSoft
                            }
                            KitText {
                                anchors.centerIn: parent
                                text: cell.day
                                color: cell.selected ? Tokens.palette.onAccent : Tokens.palette.textPrimary
                                opacity: cell.selectable ? 1 : 0.3
                                font: Tokens.numberFont(15, cell.selected ? 700 : 500)
                            }
                        }
                    }
                }
            }

            Row {
                anchors.right: parent.right
                spacing: 8
                QuietButton {
                    objectName: "date-picker-cancel"
                    text: "取消"
                    onClicked: route.dismiss()
                }
                InkButton {
                    objectName: "date-picker-confirm"
                    text: "确定"
                    buttonHeight: 40
                    onClicked: route.pick()
                }
            }
        }
    }
}
