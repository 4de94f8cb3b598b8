pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Identity
import Orvane.Settings

// The avatar dialog's form: the preview with 上传图片, the eight presets, 取消
// and 保存. Closes with true once the session holds the new avatar.
Column {
    id: form
    property OrvaneModalRoute route: null
    property AccountProfileController controller: null
    readonly property bool saving: form.controller ? form.controller.avatarSaving.busy : false

    width: parent ? parent.width : 420
    spacing: 14

    Connections {
        target: form.controller
        function onAvatarSaved() {
            if (form.route)
                form.route.close(true)
        }
    }
    // 上传图片: one photo, cropped square on the crop page, which opens over
    // this dialog.
    AvatarPickFlow {
        id: pickFlow
        title: "更换头像"
        onPicked: function (path) {
            if (form.controller)
                form.controller.takePickedAvatar(path)
        }
    }

    Row {
        width: parent.width
        spacing: 12
        UserAvatar {
            id: preview
            objectName: "profile-avatar-preview"
            anchors.verticalCenter: parent.verticalCenter
            size: 56
            name: form.controller ? form.controller.displayName : ""
            spec: form.controller ? form.controller.avatarSelected : ""
            localFile: form.controller ? form.controller.avatarPicked : ""
        }
        KitText {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - preview.width - upload.width - 24
            text: "上传自定义图片或选用下方预设。"
            wrapMode: Text.Wrap
            maximumLineCount: 3
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 400)
        }
        QuietButton {
            id: upload
            objectName: "profile-avatar-upload"
            anchors.verticalCenter: parent.verticalCenter
            text: "上传图片"
            icon: "upload"
            enabled: !form.saving
            onClicked: pickFlow.start()
        }
    }
    KitText {
        text: "预设头像"
        color: Tokens.palette.textPrimary
        font: Tokens.labelFont(14, 600)
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Flow {
        width: parent.width
        // Each 34 avatar sits in a 38 cell that holds its ring: 8 between avatars.
        spacing: 4
        Repeater {
            model: form.controller ? form.controller.avatarPresets : null
            delegate: Pressable {
                id: presetCell
                required property accountAvatarPresetRow row
                objectName: "profile-avatar-preset-" + presetCell.row.spec
                width: 38
                height: 38
                shape: "circle"
                label: presetCell.row.spec
                Accessible.name: "预设头像 " + presetCell.row.spec
                enabled: !form.saving
                onClicked: {
                    if (form.controller)
                        form.controller.selectAvatarPreset(presetCell.row.spec)
                }
                RoundRect {
                    anchors.fill: parent
                    radius: width / 2
                    color: "transparent"
                    border.width: 2
                    border.color: Tokens.palette.accent
                    visible: presetCell.row.selected
                }
                UserAvatar {
                    anchors.centerIn: parent
                    size: 34
                    name: form.controller ? form.controller.displayName : ""
                    spec: presetCell.row.spec
                    Accessible.ignored: true
                }
            }
        }
    }
    Row {
        anchors.right: parent.right
        spacing: 10
        QuietButton {
            objectName: "profile-avatar-cancel"
            text: "取消"
            onClicked: {
                if (form.route)
                    form.route.close(false)
            }
        }
        V2EditorPrimaryButton {
            objectName: "profile-avatar-save"
            label: "保存"
            busyLabel: "保存中…"
            busy: form.saving
            onTriggered: {
                if (form.controller)
                    form.controller.saveAvatar()
            }
        }
    }
}
