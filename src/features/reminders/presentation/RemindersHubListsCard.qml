pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Reminders

// The user's lists in one card, in the summary's order, with dividers
// indented 56. A tap opens a list; a long press asks for its actions.
Item {
    id: card
    required property RemindersHubController controller
    signal opened(string listId)
    signal actionsRequested(string listId, string name)

    implicitHeight: column.implicitHeight
    height: implicitHeight

    ContinuousRect {
        anchors.fill: parent
        radius: 22
        color: Tokens.palette.card
        borderWidth: 1
        borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
        clip: true
        Column {
            id: column
            width: parent.width
            Repeater {
                model: card.controller.lists
                delegate: Pressable {
                    id: rowView
                    required property reminderHubListRow row
                    objectName: "reminder-list-row-" + rowView.row.listId
                    width: column.width
                    height: 56
                    shape: "rect"
                    holdable: true
                    label: rowView.row.name
                    onClicked: card.opened(rowView.row.listId)
                    onPressAndHold: card.actionsRequested(rowView.row.listId, rowView.row.name)
                    Keys.onMenuPressed: card.actionsRequested(rowView.row.listId, rowView.row.name)

                    Rectangle {
                        visible: !rowView.row.first
                        x: 56
                        width: parent.width - 56
                        height: 1
                        color: Tokens.palette.divider
                    }
                    ContinuousRect {
                        id: iconSquare
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 30
                        height: 30
                        radius: 9
                        color: Qt.rgba(rowView.row.accent.r, rowView.row.accent.g, rowView.row.accent.b, 0.16)
                        KitIcon {
                            anchors.centerIn: parent
                            size: 17
                            name: rowView.row.icon
                            color: rowView.row.accent
                        }
                    }
                    KitText {
                        anchors.left: iconSquare.right
                        anchors.leftMargin: 12
                        anchors.right: countText.visible ? countText.left : chevron.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: rowView.row.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Tokens.palette.textPrimary
                        font: Tokens.labelFont(15, 500)
                    }
                    KitText {
                        id: countText
                        objectName: "list-pending-count"
                        visible: rowView.row.pendingCount >= 1
                        anchors.right: chevron.left
                        anchors.rightMargin: 6
                        anchors.verticalCenter: parent.verticalCenter
                        text: "" + rowView.row.pendingCount
                        color: Tokens.palette.textTertiary
                        font: Tokens.numberFont(14, 500)
                    }
                    KitIcon {
                        id: chevron
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        size: 16
                        name: "chevron-right"
                        color: Tokens.palette.textTertiary
                    }
                }
            }
        }
    }
}
