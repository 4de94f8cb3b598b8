import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The profile page's dialogs and sheet: the nickname, the avatar (with the
// photo pick and crop) and the aura ring, each reporting to the controller.
Item {
    id: flows
    property AccountProfileController controller: null

    readonly property Component nicknameForm: Component {
        NicknameEditForm {}
    }
    readonly property Component avatarForm: Component {
        AvatarEditForm {}
    }

    function editNickname(context: Item) {
        if (flows.controller && flows.controller.openNicknameForm())
            flows.nicknameDialog.open(context)
    }
    readonly property OrvaneDialog nicknameDialog: OrvaneDialog {
        title: "修改昵称"
        maxWidth: 420
        content: flows.nicknameForm
        ModalProperty { name: "controller"; value: flows.controller }
    }

    function changeAvatar(context: Item) {
        if (flows.controller && flows.controller.openAvatarForm())
            flows.avatarDialog.open(context)
    }
    readonly property OrvaneDialog avatarDialog: OrvaneDialog {
        title: "更换头像"
        subtitle: "上传图片或选择预设头像。"
        maxWidth: 460
        content: flows.avatarForm
        ModalProperty { name: "controller"; value: flows.controller }
    }

    function pickRing(context: Item) {
        if (flows.controller)
            ringOpener.showProRingPickerSheet(context, flows.controller.ringPicker())
    }
    ProRingPickerSheetOpener {
        id: ringOpener
    }
}
