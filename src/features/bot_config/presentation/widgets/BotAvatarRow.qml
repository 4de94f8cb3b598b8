import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The avatar line of the bot editors: the picture (or the name's initial),
// "Bot 头像", and the buttons to upload, change or remove it.
Item {
    id: row
    property string name: ""
    property string avatarPreset: ""
    property string localImage: ""
    property bool hasImage: false
    property bool busy: false
    property bool uploading: false
    property bool canRemove: false
    // Space at both ends; a host that insets its rows itself passes 0.
    property real inset: 14
    signal uploadRequested()
    signal removeRequested()

    width: parent ? parent.width : 320
    implicitHeight: 72
    height: implicitHeight

    UserAvatar {
        id: avatar
        x: row.inset
        anchors.verticalCenter: parent.verticalCenter
        size: 48
        name: row.name
        spec: row.avatarPreset
        localFile: row.localImage
    }
    KitText {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: buttons.left
        anchors.verticalCenter: parent.verticalCenter
        text: "Bot 头像"
        font.pixelSize: 15
        font.weight: Font.Medium
        color: Tokens.palette.textPrimary
        elide: Text.ElideRight
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: row.inset
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        V2EditorSoftButton {
            visible: row.hasImage && row.canRemove
            objectName: "bot-avatar-remove-button"
            label: "移除"
            hasAction: !row.busy
            onTriggered: row.removeRequested()
        }
        V2EditorSoftButton {
            objectName: "bot-avatar-upload-button"
            label: row.uploading ? "上传中…" : row.hasImage ? "更换" : "上传头像"
            hasAction: !row.busy
            onTriggered: row.uploadRequested()
        }
    }
}
