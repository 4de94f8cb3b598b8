import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "对话框"
    property string answer: "—"

    demos: ({
        dialog: function () { section.openDialog() },
        confirm: function () { section.openConfirm() },
        prompt: function () { section.openPrompt() }
    })

    function show(value: var) {
        section.answer = KitRules.answerLabel(value)
    }
    function openDialog() {
        OrvaneModals.showOrvaneDialog(section, {
            title: "邀请成员",
            subtitle: "对方接受邀请后即可查看和编辑本空间的任务。",
            message: "邀请链接 7 天内有效。你可以随时在空间设置中撤销邀请。",
            buttons: [
                { label: "稍后", value: "later", variant: "ghost" },
                { label: "发送邀请", value: "send", variant: "primary" }
            ]
        }).then(section.show)
    }
    function openConfirm() {
        OrvaneModals.showOrvaneConfirm(section, {
            title: "删除这个任务？",
            message: "删除后无法恢复，评论和附件也会一并删除。",
            confirmLabel: "删除"
        }).then(section.show)
    }
    function openPrompt() {
        OrvaneModals.showOrvaneTextInputDialog(section, {
            title: "重命名清单",
            hint: "清单名称",
            maxLength: 20,
            initialValue: "本周计划"
        }).then(section.show)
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
