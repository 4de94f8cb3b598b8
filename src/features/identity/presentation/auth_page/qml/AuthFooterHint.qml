import QtQuick
import Orvane.Design

// A centred line with a lead text and the link 返回登录.
Item {
    id: root

    property string lead: ""
    property string linkName: ""
    signal activated()

    implicitWidth: row.implicitWidth
    implicitHeight: 28

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Text {
            visible: root.lead.length > 0
            text: root.lead
            font.pixelSize: 12
            color: Tokens.palette.textTertiary
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
        AuthLink {
            objectName: root.linkName
            text: "返回登录"
            onActivated: root.activated()
        }
    }
}
