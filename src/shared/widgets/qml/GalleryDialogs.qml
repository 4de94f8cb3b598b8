import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "对话框"
    property string answer: "—"

    GalleryDemo { name: "dialog"; onOpened: section.openDialog() }
    GalleryDemo { name: "confirm"; onOpened: section.openConfirm() }
    GalleryDemo { name: "prompt"; onOpened: section.openPrompt() }

    function show(value: var) {
        section.answer = KitRules.answerLabel(value)
    }
    function openDialog() {
        inviteDialog.open(section)
    }
    function openConfirm() {
        deleteConfirm.open(section)
    }
    function openPrompt() {
        renamePrompt.open(section)
    }

    OrvaneDialog {
        id: inviteDialog
        title: "邀请成员"
        subtitle: "对方接受邀请后即可查看和编辑本空间的任务。"
        message: "邀请链接 7 天内有效。你可以随时在空间设置中撤销邀请。"
        ModalEntry { label: "稍后"; value: "later"; variant: "ghost" }
        ModalEntry { label: "发送邀请"; value: "send"; variant: "primary" }
        onDecided: (value) => section.show(value)
        onDismissed: section.show(undefined)
    }
    OrvaneConfirm {
        id: deleteConfirm
        title: "删除这个任务？"
        message: "删除后无法恢复，评论和附件也会一并删除。"
        confirmLabel: "删除"
        onDecided: (confirmed) => section.show(confirmed)
        onDismissed: section.show(false)
    }
    OrvaneTextInput {
        id: renamePrompt
        title: "重命名清单"
        hint: "清单名称"
        maxLength: 20
        initialValue: "本周计划"
        onDecided: (text) => section.show(text)
        onDismissed: section.show(undefined)
    }

    Row {
        spacing: 10
        QuietButton {
            text: "对话框"
            onClicked: section.openDialog()
        }
        QuietButton {
            text: "确认"
            onClicked: section.openConfirm()
        }
        QuietButton {
            text: "文本输入"
            onClicked: section.openPrompt()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "结果：" + section.answer
        }
    }
}
