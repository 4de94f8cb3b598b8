import QtQuick
import Orvane.Design
import Orvane.Widgets

GallerySection {
    id: section
    title: "操作表与菜单"
    property string answer: "—"

    GalleryDemo { name: "action-sheet"; onOpened: section.openSheet() }
    GalleryDemo { name: "menu"; onOpened: section.openMenu() }
    GalleryDemo { name: "filter-menu"; onOpened: section.openFilterMenu() }
    GalleryDemo { name: "popconfirm"; onOpened: section.openPopconfirm() }

    function show(value: var) {
        section.answer = KitRules.answerLabel(value)
    }
    function openSheet() {
        attachSheet.open(section)
    }
    function openMenu() {
        messageMenu.openAt(section, OrvaneModals.windowRect(bubble))
    }
    function openFilterMenu() {
        filterMenu.open(filterButton)
    }
    function openPopconfirm() {
        archiveConfirm.open(popButton)
    }

    OrvaneActionSheet {
        id: attachSheet
        title: "添加附件"
        message: "附件会同步给空间内的所有成员"
        ModalEntry { value: "photo"; label: "拍照"; icon: "plus" }
        ModalEntry { value: "album"; label: "从相册选择"; subtitle: "最多 9 张" }
        ModalEntry { value: "file"; label: "选择文件"; icon: "copy" }
        ModalEntry { value: "delete"; label: "删除附件"; icon: "trash"; destructive: true }
        onDecided: (value) => section.show(value)
        onDismissed: section.show(undefined)
    }
    OrvaneAnchoredMenu {
        id: messageMenu
        alignRight: true
        header: reactions
        preview: bubbleCopy
        ModalEntry { value: "copy"; label: "复制"; icon: "copy" }
        ModalEntry { value: "delete"; label: "删除"; icon: "trash"; destructive: true }
        ModalEntry { value: "reply"; label: "回复"; icon: "send" }
        ModalEntry { value: "edit"; label: "编辑"; icon: "edit" }
        onDecided: (value) => section.show(value)
        onDismissed: section.show(undefined)
    }
    // A menu of choices: two sections with one checked entry each, then a
    // plain entry, the way a list's filter button opens one.
    OrvaneAnchoredMenu {
        id: filterMenu
        ModalEntry { value: "all"; label: "全部状态"; checked: true; section: "status" }
        ModalEntry { value: "open"; label: "进行中"; checked: false; section: "status" }
        ModalEntry { value: "done"; label: "已完成"; checked: false; section: "status" }
        ModalEntry { value: "new"; label: "最新发布"; checked: false; section: "sort" }
        ModalEntry { value: "due"; label: "截止最近"; checked: true; section: "sort" }
        ModalEntry { value: "bin"; label: "回收站"; icon: "trash"; section: "more" }
        onDecided: (value) => section.show(value)
        onDismissed: section.show(undefined)
    }
    OrvanePopconfirm {
        id: archiveConfirm
        title: "归档这个清单？"
        message: "归档后可在设置中恢复。"
        confirmLabel: "归档"
        onDecided: (confirmed) => section.show(confirmed)
        onDismissed: section.show(false)
    }

    Component {
        id: reactions
        Row {
            spacing: 14
            Repeater {
                model: GalleryDemos.reactions
                KitText {
                    required property string modelData
                    text: modelData
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(15, 600)
                }
            }
        }
    }
    Component {
        id: bubbleCopy
        MessageBubble {}
    }
    component MessageBubble: RoundRect {
        implicitWidth: 220
        implicitHeight: 48
        width: implicitWidth
        height: implicitHeight
        radius: 18
        color: Tokens.palette.accent
        KitText {
            anchors.centerIn: parent
            text: "明天上午十点开会"
            color: Tokens.palette.onAccent
            font: Tokens.labelFont(14, 500)
        }
    }

    Row {
        width: parent.width
        spacing: 10
        QuietButton {
            text: "操作表"
            onClicked: section.openSheet()
        }
        QuietButton {
            id: popButton
            text: "气泡确认"
            onClicked: section.openPopconfirm()
        }
        QuietButton {
            text: "锚定菜单"
            onClicked: section.openMenu()
        }
        QuietButton {
            id: filterButton
            text: "筛选菜单"
            onClicked: section.openFilterMenu()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "结果：" + section.answer
        }
    }
    Item {
        width: parent.width
        height: 56
        MessageBubble {
            id: bubble
            anchors.right: parent.right
        }
    }
}
