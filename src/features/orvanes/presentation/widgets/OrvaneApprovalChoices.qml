import QtQuick
import Orvane.Design
import Orvane.Widgets

// Whether newcomers with a code need approval: two cards, then a note.
Column {
    id: form
    property OrvaneModalRoute route: null

    width: parent ? parent.width : 400
    spacing: 10

    Row {
        width: parent.width
        spacing: 10
        OrvaneApprovalCard {
            objectName: "approval-choice-direct"
            width: (form.width - 10) / 2
            title: "直接加入"
            description: "凭邀请码即可入驿"
            onClicked: {
                if (form.route)
                    form.route.close(false)
            }
        }
        OrvaneApprovalCard {
            objectName: "approval-choice-approval"
            width: (form.width - 10) / 2
            title: "需要审批"
            description: "管理员批准后加入"
            highlighted: true
            onClicked: {
                if (form.route)
                    form.route.close(true)
            }
        }
    }
    KitText {
        text: "后续可在岚驿设置中随时修改。"
        color: Tokens.palette.textTertiary
        font.pixelSize: 12
        font.weight: Font.Normal
    }
}
