pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Feedback

// The feedback form: the type, the content, an optional contact, up to three
// screenshots, "提交反馈", and the support address to write to instead.
Item {
    id: root
    required property FeedbackPageController controller
    readonly property bool busy: root.controller.submitting.busy

    function close() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }

    Connections {
        target: root.controller
        function onThanksRequested() { thanksDialog.open(root) }
    }
    // Closing it, however, leaves the page (at once when it could not open).
    OrvaneDialog {
        id: thanksDialog
        title: "感谢你的反馈"
        message: "已收到反馈，如需进一步沟通会通过你留下的联系方式联系你。"
        ModalEntry { label: "好的"; value: true; variant: "ink" }
        onClosed: root.close()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height + 48 + actions.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: Math.max(20, (scroller.width - width) / 2)
            y: 20
            width: Math.min(640, scroller.width - 40)
            spacing: 16

            VurirePageTitle {
                width: parent.width
                title: "意见反馈"
                compact: true
            }

            RoundRect {
                width: parent.width
                height: card.height + 32
                radius: 22
                color: Tokens.palette.card
                Column {
                    id: card
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    KitText {
                        text: "反馈类型"
                        font: Tokens.labelFont(13, 600)
                        color: Tokens.palette.textSecondary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Row {
                        spacing: 8
                        Repeater {
                            model: root.controller.categories
                            delegate: Pressable {
                                id: chip
                                required property feedbackCategoryRow row
                                objectName: "feedback-category-" + chip.row.wire
                                width: chipText.implicitWidth + 28
                                height: 34
                                shape: "stadium"
                                label: chip.row.label
                                tappable: !(root.busy)
                                onClicked: root.controller.selectCategory(chip.row.wire)
                                Accessible.role: Accessible.RadioButton
                                Accessible.checked: chip.row.selected
                                RoundRect {
                                    anchors.fill: parent
                                    radius: height / 2
                                    color: chip.row.selected ? Tokens.palette.textPrimary : Tokens.palette.fill
                                    KitText {
                                        id: chipText
                                        anchors.centerIn: parent
                                        text: chip.row.label
                                        font: Tokens.labelFont(13.5, 600)
                                        color: chip.row.selected ? Tokens.palette.background : Tokens.palette.textPrimary
                                    }
                                }
                            }
                        }
                    }

                    KitText {
                        text: "反馈内容"
                        font: Tokens.labelFont(13, 600)
                        color: Tokens.palette.textSecondary
                        Accessible.ignored: true
                    }
                    OrvaneTextArea {
                        id: content
                        objectName: "feedback-content"
                        width: parent.width
                        height: Math.max(96, Math.min(contentHeight + 24, 6 * 22 + 24))
                        enabled: !root.busy
                        placeholderText: root.controller.contentHint
                        Accessible.name: "反馈内容"
                        onTextChanged: {
                            if (content.text.length > 4000)
                                content.remove(4000, content.text.length)
                            root.controller.clearContentError()
                        }
                    }
                    KitText {
                        objectName: "feedback-content-error"
                        visible: text.length > 0
                        text: root.controller.contentError
                        font: Tokens.labelFont(12.5, 500)
                        color: Tokens.palette.danger
                        Accessible.name: text
                    }

                    KitText {
                        text: "联系方式（选填）"
                        font: Tokens.labelFont(13, 600)
                        color: Tokens.palette.textSecondary
                        Accessible.ignored: true
                    }
                    OrvaneTextField {
                        id: contact
                        objectName: "feedback-contact"
                        width: parent.width
                        enabled: !root.busy
                        maximumLength: 200
                        placeholderText: "邮箱 / 微信 / QQ"
                        Accessible.name: "联系方式（选填）"
                    }

                    KitText {
                        text: "截图（选填，最多 3 张）"
                        font: Tokens.labelFont(13, 600)
                        color: Tokens.palette.textSecondary
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Row {
                        spacing: 10
                        Repeater {
                            model: root.controller.screenshots
                            delegate: Item {
                                id: shot
                                required property feedbackScreenshotRow row
                                width: 84
                                height: 84
                                Accessible.role: Accessible.Graphic
                                Accessible.name: "截图"
                                RoundRect {
                                    anchors.fill: parent
                                    radius: 14
                                    color: Tokens.palette.fill
                                    clip: true
                                    Image {
                                        anchors.fill: parent
                                        source: shot.row.image
                                        sourceSize.width: 240
                                        fillMode: Image.PreserveAspectCrop
                                        asynchronous: true
                                    }
                                }
                                Pressable {
                                    objectName: "feedback-remove-" + shot.row.key
                                    anchors.right: parent.right
                                    anchors.top: parent.top
                                    anchors.margins: 4
                                    width: 22
                                    height: 22
                                    shape: "circle"
                                    label: "移除截图"
                                    tappable: !(root.busy)
                                    onClicked: root.controller.removeScreenshot(shot.row.key)
                                    RoundRect {
                                        anchors.fill: parent
                                        radius: 11
                                        color: Qt.rgba(0, 0, 0, 0.55)
                                        KitIcon {
                                            anchors.centerIn: parent
                                            name: "close"
                                            size: 12
                                            width: 12
                                            height: 12
                                            color: "white"
                                        }
                                    }
                                }
                            }
                        }
                        Pressable {
                            objectName: "feedback-add-screenshot"
                            visible: root.controller.screenshotCount < 3
                            width: 84
                            height: 84
                            shape: "rounded"
                            radius: 14
                            label: "添加截图"
                            tappable: !(root.busy || root.controller.addingScreenshots)
                            onClicked: root.controller.addScreenshots()
                            RoundRect {
                                anchors.fill: parent
                                radius: 14
                                color: Tokens.palette.fill
                                border.width: 1
                                border.color: Tokens.palette.divider
                                KitIcon {
                                    anchors.centerIn: parent
                                    visible: !root.controller.addingScreenshots
                                    name: "plus"
                                    size: 22
                                    width: 22
                                    height: 22
                                    color: Tokens.palette.textTertiary
                                }
                                KitSpinner {
                                    anchors.centerIn: parent
                                    visible: root.controller.addingScreenshots
                                    width: 22
                                    height: 22
                                }
                            }
                        }
                    }
                }
            }

            OrvaneButton {
                objectName: "feedback-submit"
                width: parent.width
                text: "提交反馈"
                busy: root.busy
                busyLabel: "正在提交…"
                Accessible.name: root.busy ? "正在提交…" : "提交反馈"
                enabled: !(root.controller.addingScreenshots)
                onClicked: root.controller.submit(content.text, contact.text)
            }
            KitText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "提交时将附带应用版本与设备型号。"
                font: Tokens.labelFont(12, 400)
                color: Tokens.palette.textTertiary
                Accessible.name: text
            }

            V2SectionHeader {
                width: parent.width
                title: "其他方式"
                Accessible.role: Accessible.Heading
                Accessible.name: "其他方式"
            }
            RoundRect {
                width: parent.width
                height: 64
                radius: 18
                color: Tokens.palette.card
                Accessible.role: Accessible.ListItem
                Accessible.name: "发邮件给我们，" + root.controller.supportEmail
                Column {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    KitText {
                        text: "发邮件给我们"
                        font: Tokens.labelFont(14.5, 600)
                        color: Tokens.palette.textPrimary
                    }
                    KitText {
                        text: root.controller.supportEmail
                        font: Tokens.labelFont(13, 400)
                        color: Tokens.palette.textSecondary
                    }
                }
                CopyIconButton {
                    objectName: "feedback-copy-email"
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.controller.supportEmail
                    label: "复制邮箱"
                }
            }
        }
    }

    // The bottom action bar, with the back button only.
    V2EditorActions {
        id: actions
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        width: Math.min(520, root.width - 28)
        hasBack: true
        onBack: {
            if (OrvaneModals.navigatorOf(root))
                OrvaneModals.navigatorOf(root).maybePop()
        }
    }
}
