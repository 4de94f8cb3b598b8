import QtQuick
import Orvane.Design

// "没有收到…？" or the countdown, and the pill that asks for a new code.
Item {
    id: root

    property string lead: ""
    property string buttonLabel: ""
    property bool canResend: false
    property string buttonName: ""
    signal resend()

    implicitWidth: 320
    implicitHeight: 36

    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: root.lead
        font.pixelSize: 12
        color: Tokens.palette.textTertiary
        textFormat: Text.PlainText
    }
    RoundRect {
        id: pill
        objectName: root.buttonName
        readonly property bool enabledState: root.canResend
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: label.implicitWidth + 24
        height: 32
        radius: 16
        color: root.canResend ? Tokens.palette.accentSoft : Tokens.palette.fill
        border.width: pill.activeFocus ? 2 : 0
        border.color: Tokens.palette.accent
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: root.buttonLabel
        Accessible.onPressAction: pill.activate()
        Keys.onReturnPressed: pill.activate()
        Keys.onSpacePressed: pill.activate()
        function activate() {
            if (root.canResend)
                root.resend()
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: root.buttonLabel
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: root.canResend ? Tokens.palette.accent : Tokens.palette.textTertiary
            textFormat: Text.PlainText
        }
        MouseArea {
            anchors.fill: parent
            enabled: root.canResend
            cursorShape: Qt.PointingHandCursor
            onClicked: pill.activate()
        }
    }
}
