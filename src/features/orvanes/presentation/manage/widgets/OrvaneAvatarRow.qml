import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The space's avatar, first row of the settings: the image or the initial,
// and for those who may change the settings "移除" and "上传头像"/"更换".
// Picking and cropping belong to the caller: `pickRequested` asks for a
// cropped file, which comes back through the controller's changeAvatar.
GroupedRow {
    id: row
    property OrvaneManageController controller: null
    readonly property bool canEdit: row.controller !== null && row.controller.canUpdateSettings
    readonly property bool idle: row.controller !== null && !row.controller.busy

    signal pickRequested(string title)

    objectName: "orvane-avatar-row"
    title: "岚驿头像"
    subtitle: row.canEdit ? "" : "仅管理员可更换"
    chevron: false
    leading: Component {
        OrvaneAvatar {
            size: 48
            highlight: true
            name: row.controller ? row.controller.name : ""
            spec: row.controller ? row.controller.avatarSpec : ""
        }
    }
    trailing: Component {
        Row {
            spacing: 6
            visible: row.canEdit
            OrvaneButton {
                objectName: "orvane-avatar-remove"
                visible: row.controller !== null && row.controller.hasAvatar
                variant: "soft"
                text: "移除"
                Accessible.name: text
                pressAction: row.idle ? function () { row.controller.removeAvatar() } : null
            }
            OrvaneButton {
                objectName: "orvane-avatar-upload"
                variant: "soft"
                text: row.controller ? row.controller.avatarUploadLabel : "上传头像"
                Accessible.name: text
                pressAction: row.idle ? function () { row.pickRequested("岚驿头像") } : null
            }
        }
    }
}
