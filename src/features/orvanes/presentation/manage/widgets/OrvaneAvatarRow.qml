import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The space's avatar, first row of the settings: the image or the initial,
// and for those who may change the settings "移除" and "上传头像"/"更换".
// Picking and cropping belong to the caller: `pickRequested` asks for a
// cropped file, which comes back through the controller's changeAvatar.
Item {
    id: row
    required property OrvaneManageController controller
    readonly property bool canEdit: row.controller.canUpdateSettings
    readonly property bool idle: !row.controller.busy
    readonly property string title: "岚驿头像"
    readonly property string subtitle: row.canEdit ? "" : "仅管理员可更换"

    signal pickRequested(string title)

    objectName: "orvane-avatar-row"
    width: parent ? parent.width : 320
    implicitHeight: 72
    height: implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: row.subtitle === "" ? row.title : row.title + "，" + row.subtitle

    OrvaneAvatar {
        id: avatar
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        size: 48
        highlight: true
        name: row.controller.name
        spec: row.controller.avatarSpec
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: buttons.visible ? buttons.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        KitText {
            width: parent.width
            text: row.title
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(15, 500)
        }
        KitText {
            visible: row.subtitle !== ""
            width: parent.width
            text: row.subtitle
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(12.5, 400)
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        visible: row.canEdit
        OrvaneButton {
            objectName: "orvane-avatar-remove"
            visible: row.controller.hasAvatar
            variant: "soft"
            text: "移除"
            Accessible.name: text
            enabled: row.idle
            onClicked: row.controller.removeAvatar()
        }
        OrvaneButton {
            objectName: "orvane-avatar-upload"
            variant: "soft"
            text: row.controller.avatarUploadLabel
            Accessible.name: text
            enabled: row.idle
            onClicked: row.pickRequested(row.title)
        }
    }
}
