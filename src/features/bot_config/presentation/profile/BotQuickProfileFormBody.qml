import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Identity
import Orvane.BotConfig

// What the quick profile dialog shows of its controller.
Column {
    id: root
    required property BotQuickProfileController controller
    property OrvaneModalRoute route: null

    width: parent ? parent.width : 420
    spacing: 0

    function cancel() {
        if (!root.route || root.controller.busy)
            return
        if (root.controller.hasUpdatedBot)
            root.route.close(true)
        else
            root.route.dismiss()
    }

    Connections {
        target: root.controller
        function onSaved() {
            if (root.route)
                root.route.close(true)
        }
    }
    AvatarPickFlow {
        id: pickFlow
        title: "上传 Bot 头像"
        onPicked: function (path) { root.controller.uploadAvatar(path) }
    }

    BotAvatarRow {
        width: parent.width
        inset: 0 // level with the fields below
        name: root.controller.avatarName
        avatarPreset: root.controller.avatarPreset
        hasImage: root.controller.hasImage
        busy: root.controller.busy
        uploading: root.controller.avatar.busy
        canRemove: root.controller.hasImage
        onUploadRequested: {
            if (!root.controller.busy)
                pickFlow.start()
        }
        onRemoveRequested: root.controller.removeAvatar()
    }
    Item { width: 1; height: 14 }
    V2EditorField {
        objectName: "quick-bot-name-input"
        width: parent.width
        label: "名称"
        hint: "例如：大管家、研发助手"
        maxLength: 40
        fieldEnabled: !root.controller.busy
        Component.onCompleted: setText(root.controller.name)
        onEdited: function (text) { root.controller.setName(text) }
    }
    Item { width: 1; height: 12 }
    V2EditorField {
        objectName: "quick-bot-desc-input"
        width: parent.width
        label: "简介"
        hint: "选填"
        minLines: 1
        maxLines: 3
        maxLength: 200
        fieldEnabled: !root.controller.busy
        Component.onCompleted: setText(root.controller.description)
        onEdited: function (text) { root.controller.setDescription(text) }
    }
    Item { visible: root.controller.errorText !== ""; width: 1; height: 10 }
    KitText {
        visible: root.controller.errorText !== ""
        objectName: "quick-bot-error"
        width: parent.width
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: root.controller.errorText
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Tokens.palette.danger
        Accessible.name: text
    }
    Item { width: 1; height: 16 }
    Row {
        anchors.right: parent.right
        spacing: 8
        V2EditorSoftButton {
            objectName: "quick-bot-cancel-button"
            anchors.verticalCenter: parent.verticalCenter
            label: "取消"
            hasAction: !root.controller.busy
            onTriggered: root.cancel()
        }
        V2EditorPrimaryButton {
            objectName: "quick-bot-save-button"
            anchors.verticalCenter: parent.verticalCenter
            label: "保存"
            busy: root.controller.saving.busy
            busyLabel: "保存中…"
            hasAction: !root.controller.busy
            onTriggered: root.controller.submit()
        }
    }
}
