pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Schedules

// One schedule: name and rule, what it publishes, urgency and assignees, and
// when it publishes next (or why it is paused). The switch shows for those
// who may change it; the card opens only with an edit action.
PaperCard {
    id: root
    required property scheduleCard card
    signal toggled(bool enabled)
    signal opened()

    readonly property bool enabledNow: root.card.enabled
    // The switch shows the service's value (see its onToggled).
    onEnabledNowChanged: toggle.checked = root.enabledNow
    readonly property color mutedColor: Tokens.palette.textTertiary

    cardRadius: 22
    pressedScale: 0.99
    borderColor: root.card.warningBorder
                 ? Qt.rgba(Tokens.palette.warning.r, Tokens.palette.warning.g, Tokens.palette.warning.b, 0.5)
                 : (Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider)
    tappable: root.card.tappable
    onClicked: root.opened()
    label: root.card.name

    Column {
        id: body
        width: root.width - 2 * root.padding
        spacing: 10

        Item {
            width: parent.width
            height: Math.max(38, texts.implicitHeight)
            RoundRect {
                id: tile
                width: 38
                height: 38
                radius: 12
                color: root.enabledNow
                       ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, 0.14)
                       : Tokens.palette.fill
                KitIcon {
                    anchors.centerIn: parent
                    name: "refresh"
                    size: 18
                    color: root.enabledNow ? Tokens.palette.accent : root.mutedColor
                }
            }
            Column {
                id: texts
                anchors.left: tile.right
                anchors.leftMargin: 12
                anchors.right: trailing.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                KitText {
                    width: parent.width
                    text: root.card.name
                    color: Tokens.palette.textPrimary
                    font: Tokens.titleFont(16, 600)
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                KitText {
                    width: parent.width
                    text: root.card.ruleText
                    color: root.enabledNow ? Tokens.palette.textPrimary : root.mutedColor
                    font: Tokens.labelFont(13, 400)
                    Accessible.name: text
                }
            }
            Item {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: root.card.mayToggle ? toggle.implicitWidth : 0
                height: toggle.implicitHeight
                KitSpinner {
                    objectName: "schedule-toggle-busy-" + root.card.id
                    visible: root.card.mayToggle && root.card.busy
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    color: Tokens.palette.accent
                }
                OrvaneSwitch {
                    id: toggle
                    objectName: "schedule-toggle-" + root.card.id
                    visible: root.card.mayToggle && !root.card.busy
                    checked: root.enabledNow
                    activeFocusOnTab: true
                    Accessible.name: (root.enabledNow ? "暂停 " : "启用 ") + root.card.name
                    // The switch follows the service: the asked value goes out,
                    // the shown value comes back with the answer (the card's
                    // onEnabledNowChanged).
                    onToggled: {
                        var asked = toggle.checked
                        toggle.checked = root.enabledNow
                        root.toggled(asked)
                    }
                }
            }
        }

        Flow {
            width: parent.width
            spacing: 14
            ScheduleMeta {
                icon: root.card.sourceIcon
                text: root.card.sourceText
            }
            ScheduleMeta {
                visible: root.card.urgent
                icon: "info"
                text: "紧急"
                tint: Tokens.palette.danger
            }
            ScheduleMeta {
                visible: root.card.assigneesText !== ""
                icon: "at"
                text: root.card.assigneesText
            }
        }

        KitText {
            objectName: "schedule-status-" + root.card.id
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 3
            text: root.card.statusText
            color: root.card.statusTone === ScheduleListController.CardTone.success ? Tokens.palette.success
                 : (root.card.statusTone === ScheduleListController.CardTone.warning ? Tokens.palette.warning
                                                                                     : root.mutedColor)
            font: Tokens.labelFont(13, root.card.statusTone === ScheduleListController.CardTone.success ? 600 : 400)
            Accessible.name: text
        }
    }
}
