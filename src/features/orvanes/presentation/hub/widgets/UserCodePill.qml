import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The user code on the hero: "ID <code>"; a tap copies it and shows
// "已复制 ID" until 1600 ms after the last tap.
RoundRect {
    id: pill
    objectName: "account-user-id"
    property string code: ""
    property real maxWidth: 240

    width: Math.min(pill.maxWidth, row.implicitWidth + 22)
    height: row.implicitHeight + 12
    radius: height / 2
    color: Qt.rgba(1, 1, 1, 0.18)
    border.width: pill.activeFocus ? 2 : 1
    border.color: pill.activeFocus ? "white" : Qt.rgba(1, 1, 1, 0.28)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: "用户 ID " + pill.code + "，点按复制"
    Accessible.onPressAction: pill.copy()
    Keys.onReturnPressed: pill.copy()
    Keys.onSpacePressed: pill.copy()

    function copy() {
        feedback.copy(pill.code)
        KitRules.haptic("selection")
    }

    CopyFeedback {
        id: feedback
    }

    Row {
        id: row
        x: 11
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "info"
            size: 14
            color: "white"
        }
        KitText {
            id: label
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pill.maxWidth - 22 - 14 - 5 - 6 - 13)
            text: PersonalHubRules.userCodeText(pill.code, feedback.copied)
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
        Item {
            width: 1
            height: 1
        }
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: feedback.copied ? "check" : "copy"
            size: 13
            color: "white"
        }
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.copy()
    }
}
