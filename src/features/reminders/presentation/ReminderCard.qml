pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Reminders

// One reminder: the completion circle, the title line with its priority mark
// and flag, the notes, the time and repeat chips, the source chip and the
// "更多操作" button. A tap opens the editor, a long press the actions.
PaperCard {
    id: card
    required property reminderCardRow row
    required property color accent
    signal opened()
    signal actionsRequested()
    signal completionToggled()
    signal sourceOpened()

    readonly property color coral: Tokens.palette.danger
    objectName: "reminder-card-" + card.row.reminderId
    Accessible.role: Accessible.ListItem
    Accessible.name: card.row.title
    height: texts.implicitHeight + 2 * card.padding
    padding: 14
    tappable: false
    borderColor: card.row.overdue ? Qt.rgba(card.coral.r, card.coral.g, card.coral.b, 0.42)
                                  : (Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider)

    // The card's own tap and long press, under its controls.
    Pressable {
        objectName: "reminder-card-open-" + card.row.reminderId
        x: -card.padding
        y: -card.padding
        width: card.width
        height: card.height
        shape: "rounded"
        radius: card.cardRadius
        holdable: true
        label: card.row.title
        onClicked: card.opened()
        onPressAndHold: card.actionsRequested()
    }

    // While its change is in flight the circle keeps its taps to itself:
    // they would otherwise fall through to the card and open the editor.
    MouseArea {
        objectName: "reminder-complete-blocker-" + card.row.reminderId
        x: circle.x
        y: circle.y
        width: circle.width
        height: circle.height
        enabled: card.row.busy
    }

    Pressable {
        id: circle
        objectName: "reminder-complete-" + card.row.reminderId
        x: 0
        y: 1
        width: 22
        height: 22
        shape: "circle"
        enabled: !card.row.busy
        label: card.row.completed ? "重新打开" : "完成"
        onClicked: card.completionToggled()
        RoundRect {
            anchors.fill: parent
            radius: 11
            color: card.row.completed ? Tokens.palette.success : "transparent"
            border.width: card.row.completed ? 0 : 2
            border.color: card.row.overdue ? card.coral : card.accent
            KitIcon {
                visible: card.row.completed
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "check"
                color: "white"
                Accessible.ignored: true
            }
        }
    }

    Column {
        id: texts
        x: 22 + 12
        width: card.width - 2 * card.padding - 22 - 12 - 36 - 4
        spacing: 6

        Row {
            width: parent.width
            spacing: 6
            KitText {
                id: markText
                visible: card.row.mark !== ""
                anchors.baseline: titleText.baseline
                text: card.row.mark
                color: card.row.markCoral ? card.coral : card.accent
                font: Tokens.labelFont(15, 700)
                Accessible.ignored: true
            }
            KitText {
                id: titleText
                objectName: "reminder-title-" + card.row.reminderId
                width: Math.min(implicitWidth, parent.width - (markText.visible ? markText.width + 6 : 0)
                                - (flag.visible ? flag.width + 6 : 0))
                text: card.row.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: card.row.completed ? Tokens.palette.textTertiary : Tokens.palette.textPrimary
                font.pixelSize: 15
                font.weight: Font.DemiBold
                font.strikeout: card.row.completed
                Accessible.role: Accessible.Heading
                Accessible.name: card.row.title
            }
            KitIcon {
                id: flag
                objectName: "reminder-flag-" + card.row.reminderId
                visible: card.row.flagged
                anchors.verticalCenter: parent.verticalCenter
                width: 15
                height: 15
                name: "flag-filled"
                color: Tokens.palette.warning
                Accessible.name: "旗标"
            }
        }
        KitText {
            visible: card.row.notes !== ""
            width: parent.width
            text: card.row.notes
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 400)
        }
        Row {
            visible: card.row.hasMeta
            spacing: 12
            Row {
                objectName: "reminder-time-" + card.row.reminderId
                visible: card.row.timeText !== ""
                spacing: 4
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    name: card.row.snoozed ? "snooze" : "clock"
                    color: card.row.overdue ? card.coral : Tokens.palette.textTertiary
                    Accessible.ignored: true
                }
                KitText {
                    text: card.row.timeText
                    color: card.row.overdue ? card.coral : Tokens.palette.textTertiary
                    font: Tokens.labelFont(12, card.row.overdue ? 600 : 400)
                }
            }
            Row {
                objectName: "reminder-repeat-" + card.row.reminderId
                visible: card.row.repeatText !== ""
                spacing: 4
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    name: "repeat"
                    color: Tokens.palette.textTertiary
                    Accessible.ignored: true
                }
                KitText {
                    text: card.row.repeatText
                    color: Tokens.palette.textTertiary
                    font: Tokens.labelFont(12, 400)
                }
            }
        }
        Pressable {
            id: source
            objectName: "reminder-source-" + card.row.reminderId
            visible: card.row.hasSource
            width: parent.width
            height: 30
            shape: "rounded"
            radius: 10
            tappable: card.row.sourceOpens
            label: card.row.sourceText
            onClicked: card.sourceOpened()
            RoundRect {
                anchors.fill: parent
                radius: 10
                color: Tokens.palette.fill
                Row {
                    x: 10
                    width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        name: "chat-bubble"
                        color: Tokens.palette.textSecondary
                        Accessible.ignored: true
                    }
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 14 - 14 - 12
                        text: card.row.sourceText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(12, 400)
                    }
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 14
                        height: 14
                        name: "chevron-right"
                        color: Tokens.palette.textTertiary
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    TactileIconButton {
        objectName: "reminder-more-" + card.row.reminderId
        x: card.width - 2 * card.padding - 36 + 6
        y: -6
        size: 36
        icon: "more"
        iconColor: Tokens.palette.textTertiary
        label: "更多操作"
        onClicked: card.actionsRequested()
    }
}
