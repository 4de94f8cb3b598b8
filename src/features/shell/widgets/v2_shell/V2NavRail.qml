pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Shell

// The wide layout's navigation column: the space initial, the publish
// button, one entry per tab, the local host console and the appearance button.
Rectangle {
    id: rail
    objectName: "v2-nav-rail"
    property int selectedIndex: 0
    property QtObject items: null
    property string initial: "岚"
    property bool offline: false
    property bool hostConnected: false
    property int runningBots: 0
    signal selected(int index)
    signal publish()
    signal goToSpaces()
    signal openLocalHost()
    signal openAppearance()

    width: 88
    color: Tokens.palette.card

    Column {
        id: top
        x: 0
        width: parent.width
        y: 18
        spacing: 0

        RoundRect {
            id: initialDisc
            objectName: "rail-initial"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 44
            radius: 22
            color: Tokens.palette.accent
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "前往我的管理岚驿"
            Accessible.onPressAction: rail.goToSpaces()
            Keys.onReturnPressed: rail.goToSpaces()
            Keys.onSpacePressed: rail.goToSpaces()
            border.width: activeFocus ? 2 : 0
            border.color: Tokens.palette.textPrimary
            Text {
                anchors.centerIn: parent
                text: rail.initial
                textFormat: Text.PlainText
                color: "#07130C"
                font.pixelSize: 18
                font.weight: 600
            }
            MouseArea {
                id: initialMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: rail.goToSpaces()
            }
            OrvaneToolTip {
                target: initialDisc
                beside: true
                text: "前往我的管理岚驿"
            }
        }
        Item { width: 1; height: 14 }
        Item {
            id: publishButton
            objectName: "rail-publish-button"
            readonly property string tourKey: "tour-publish"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 44
            height: 48
            opacity: NavRules.publishOpacity(rail.offline)
            Behavior on opacity { NumberAnimation { duration: 200 } }
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "发布任务"
            Accessible.onPressAction: publishButton.tap()
            Keys.onReturnPressed: publishButton.tap()
            Keys.onSpacePressed: publishButton.tap()
            function tap() {
                if (!rail.offline) {
                    NavRules.mediumImpact()
                    rail.publish()
                }
            }
            // The shadow needs room around the 44 × 48 shield.
            ShieldBorder {
                x: -shadowBlur
                y: -shadowBlur
                width: parent.width + 2 * shadowBlur
                height: parent.height + 2 * shadowBlur + shadowOffset.y
                color: Tokens.palette.accent
                shadowColor: Qt.alpha(Tokens.palette.accent, 0.28)
                shadowBlur: 10
                shadowOffset: Qt.point(0, 4)
            }
            KitIcon {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -6
                width: 23
                height: 23
                name: "plus-bold"
                color: "white"
            }
            RoundRect {
                anchors.fill: parent
                anchors.margins: -3
                radius: 12
                color: "transparent"
                border.width: publishButton.activeFocus ? 2 : 0
                border.color: Tokens.palette.textPrimary
            }
            MouseArea {
                id: publishMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: rail.offline ? Qt.ArrowCursor : Qt.PointingHandCursor
                onClicked: publishButton.tap()
            }
            OrvaneToolTip {
                target: publishButton
                beside: true
                text: NavRules.publishTooltip(rail.offline)
            }
        }
        Item { width: 1; height: 20 }
        Repeater {
            model: rail.items
            delegate: Item {
                id: entry
                required property string label
                required property string icon
                required property string tourKey
                required property int badge
                required property int index
                readonly property bool isSelected: index === rail.selectedIndex
                objectName: "rail-entry-" + index
                width: top.width
                height: 54
                RoundRect {
                    id: disc
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 44
                    height: 44
                    radius: 22
                    color: entry.isSelected ? Tokens.palette.textPrimary
                        : Qt.alpha(Tokens.palette.muted, entryMouse.containsMouse ? 0.12 : 0.06)
                    Behavior on color { ColorAnimation { duration: 180 } }
                    activeFocusOnTab: true
                    Accessible.role: Accessible.PageTab
                    Accessible.name: entry.label
                    Accessible.selected: entry.isSelected
                    Accessible.onPressAction: rail.selected(entry.index)
                    Keys.onReturnPressed: rail.selected(entry.index)
                    Keys.onSpacePressed: rail.selected(entry.index)
                    border.width: activeFocus ? 2 : 0
                    border.color: Tokens.palette.accent
                    NavGlyph {
                        anchors.centerIn: parent
                        icon: entry.icon
                        size: 21
                        selected: entry.isSelected
                        selectedColor: Tokens.palette.card
                    }
                    OrvaneBadge {
                        x: parent.width - width + 4
                        y: -4
                        count: entry.badge
                        size: 18
                        maxShown: 9
                    }
                    MouseArea {
                        id: entryMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onClicked: rail.selected(entry.index)
                    }
                    OrvaneToolTip {
                        target: disc
                        beside: true
                        text: entry.label
                    }
                }
            }
        }
    }

    Column {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        RoundRect {
            id: hostButton
            objectName: "rail-local-host-button"
            width: 44
            height: 44
            radius: 22
            color: rail.hostConnected ? Qt.alpha(Tokens.palette.success, 0.16) : Qt.alpha(Tokens.palette.muted, 0.08)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: NavRules.localHostTooltip(rail.hostConnected, rail.runningBots)
            Accessible.onPressAction: rail.openLocalHost()
            Keys.onReturnPressed: rail.openLocalHost()
            Keys.onSpacePressed: rail.openLocalHost()
            border.width: activeFocus ? 2 : 0
            border.color: Tokens.palette.accent
            KitIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: "terminal"
                color: rail.hostConnected ? Tokens.palette.success : Tokens.palette.muted
            }
            RoundRect {
                x: parent.width - width - 2
                y: parent.height - height - 2
                width: 9
                height: 9
                radius: 4.5
                color: rail.hostConnected ? Tokens.palette.success : Tokens.palette.muted
                border.width: 1.5
                border.color: Tokens.palette.card
            }
            OrvaneBadge {
                x: parent.width - width / 2 + 2
                y: -height / 2 - 2
                count: rail.hostConnected ? rail.runningBots : 0
                size: 18
                maxShown: 9
            }
            MouseArea {
                id: hostMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: rail.openLocalHost()
            }
            OrvaneToolTip {
                target: hostButton
                beside: true
                text: NavRules.localHostTooltip(rail.hostConnected, rail.runningBots)
            }
        }
        RoundRect {
            id: appearanceButton
            objectName: "rail-appearance-button"
            width: 44
            height: 44
            radius: 22
            color: Qt.alpha(Tokens.palette.muted, 0.08)
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: "外观"
            Accessible.onPressAction: rail.openAppearance()
            Keys.onReturnPressed: rail.openAppearance()
            Keys.onSpacePressed: rail.openAppearance()
            border.width: activeFocus ? 2 : 0
            border.color: Tokens.palette.accent
            KitIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: "palette"
                color: Tokens.palette.muted
            }
            MouseArea {
                id: appearanceMouse
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: rail.openAppearance()
            }
            OrvaneToolTip {
                target: appearanceButton
                beside: true
                text: "外观"
            }
        }
    }
}
