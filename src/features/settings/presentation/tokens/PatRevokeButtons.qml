import QtQuick
import Orvane.Widgets
import Orvane.Editor

// The revocation question's answers: "取消", and "确认吊销", which waits for
// the network as the page's main actions do.
Row {
    id: buttons
    property OrvaneModalRoute route: null
    spacing: 10

    QuietButton {
        objectName: "cancel-revoke-pat"
        anchors.verticalCenter: parent.verticalCenter
        text: "取消"
        buttonHeight: 44
        Accessible.name: "取消"
        onClicked: { if (buttons.route) buttons.route.close(false) }
    }
    V2EditorPrimaryButton {
        objectName: "confirm-revoke-pat"
        anchors.verticalCenter: parent.verticalCenter
        label: "确认吊销"
        Accessible.name: "确认吊销"
        onTriggered: { if (buttons.route) buttons.route.close(true) }
    }
}
