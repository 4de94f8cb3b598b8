import QtQuick
import Orvane.Design
import Orvane.Widgets

// The stateful text button of dialogs: primary, ghost or danger, with a busy
// state ("处理中…") in which it emits nothing. clicked() on a tap, Enter,
// Return or Space while enabled and not busy.
Item {
    id: root
    signal clicked()
    property string text: ""
    // "primary", "ghost" or "danger"
    property string variant: "primary"
    property bool busy: false
    property string busyLabel: "处理中…"

    readonly property bool isEnabled: enabled && !busy
    readonly property color fillColor: variant === "primary" ? Tokens.palette.textPrimary
                                      : variant === "danger" ? Tokens.palette.danger
                                      : (mouse.containsMouse && isEnabled ? Qt.rgba(Tokens.palette.textPrimary.r, Tokens.palette.textPrimary.g, Tokens.palette.textPrimary.b, 0.05) : "transparent")
    readonly property color textColor: variant === "primary" ? Tokens.palette.background
                                      : variant === "danger" ? "white" : Tokens.palette.textSecondary

    function activate() {
        if (root.isEnabled && filter.accept())
            root.clicked()
    }

    implicitWidth: row.implicitWidth + 32
    implicitHeight: row.implicitHeight + 20
    opacity: !enabled && !busy ? 0.42 : 1
    activeFocusOnTab: isEnabled
    Accessible.role: Accessible.Button
    Accessible.name: busy ? busyLabel : text
    Accessible.onPressAction: root.activate()
    Keys.onReturnPressed: root.activate()
    Keys.onEnterPressed: root.activate()
    Keys.onSpacePressed: root.activate()

    TapFilter {
        id: filter
        target: root
    }

    RoundRect {
        id: face
        anchors.fill: parent
        radius: height / 2
        color: root.fillColor
        border.width: root.activeFocus ? 1.6 : 1
        border.color: root.activeFocus ? Tokens.palette.accent : "transparent"
        scale: mouse.pressed && root.isEnabled ? 0.97 : 1
        transform: Translate {
            y: mouse.containsMouse && root.isEnabled ? -1 : 0
        }
        Behavior on color {
            ColorAnimation {
                duration: 160
                easing.type: Easing.OutCubic
            }
        }
        Behavior on scale {
            NumberAnimation {
                duration: 160
                easing.type: Easing.OutCubic
            }
        }
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            KitSpinner {
                visible: root.busy
                width: 14
                height: 14
                color: root.textColor
                anchors.verticalCenter: parent.verticalCenter
            }
            KitText {
                text: root.busy ? root.busyLabel : root.text
                color: root.textColor
                font: Tokens.labelFont(13, 600)
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: !(!root.isEnabled && !root.busy)
        hoverEnabled: true
        cursorShape: root.isEnabled ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }
}
