pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.CharacterCards

// What the card editor shows of its controller: the cover, the basics, the
// persona with its import and example, the notice and error lines, and the
// bottom bar with back, 导出 PNG and the save.
Item {
    id: root
    required property CharacterCardEditorController controller

    function close(result: bool): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).popWith(result)
    }
    function goBack(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePopWith(false)
    }
    function showFields(): void {
        nameField.setText(root.controller.name)
        roleField.setText(root.controller.roleTag)
        descField.setText(root.controller.description)
        promptField.setText(root.controller.systemPrompt)
    }
    Component.onCompleted: root.showFields()

    CharacterCardEditorModals { id: modals }
    OrvaneBottomSheet {
        id: exportSheet
        content: modals.exportSheet
        ModalProperty { id: offerCurrent; name: "offerCurrent" }
        onDecided: (choice) => {
            if (typeof choice === "number")
                root.controller.exportCard(choice)
        }
    }
    OrvaneDialog {
        id: exampleDialog
        title: "推荐 .md 范例"
        subtitle: "顶部属性栏选填，正文支持 Markdown。"
        maxWidth: 520
        content: modals.markdownExample
        ModalProperty { name: "controller"; value: root.controller }
    }
    Connections {
        target: root.controller
        function onFieldsReplaced() { root.showFields() }
        function onCloseRequested(saved: bool) { root.close(saved) }
        function onLightTap() { KitRules.haptic("light") }
        function onExportChoiceNeeded(offer: bool) {
            offerCurrent.value = offer
            exportSheet.open(root)
        }
    }

    Flickable {
        id: scroller
        objectName: "character-card-editor-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: content.implicitHeight + content.y + 32 + 24
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onMovementStarted: scroller.forceActiveFocus()

        Column {
            id: content
            width: Math.min(740, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: Tokens.pageTop(scroller.width)
            spacing: 14

            VurirePageTitle {
                width: parent.width
                compact: true
                title: root.controller.title
                Accessible.role: Accessible.Heading
                Accessible.name: root.controller.title
            }

            GroupedSection {
                objectName: "character-card-cover-section"
                width: parent.width
                header: "卡面图"
                Item {
                    width: parent.width
                    height: 108 + 28
                    RoundRect {
                        id: preview
                        objectName: "character-card-cover-preview"
                        x: 14
                        y: 14
                        width: 72
                        height: 108
                        radius: 12
                        color: Tokens.palette.fill
                        clip: true
                        Accessible.role: Accessible.Graphic
                        Accessible.name: coverLabel.text
                        KitIcon {
                            visible: root.controller.coverKind === CharacterCardEditorController.None
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            name: "portrait"
                            color: Tokens.palette.textTertiary
                        }
                        Image {
                            visible: root.controller.coverKind === CharacterCardEditorController.Pending
                            anchors.fill: parent
                            source: root.controller.pendingCoverSource
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                        }
                        CharacterCardCoverImage {
                            visible: root.controller.coverKind === CharacterCardEditorController.Stored
                            anchors.fill: parent
                            coverId: root.controller.storedCoverId
                            coverUrl: root.controller.storedCoverUrl
                            fallback: Component {
                                Item {
                                    KitIcon {
                                        anchors.centerIn: parent
                                        width: 28
                                        height: 28
                                        name: "portrait"
                                        color: Tokens.palette.textTertiary
                                    }
                                }
                            }
                        }
                        // Rounds the picture's corners (a ring in the section's colour).
                        RoundRect {
                            anchors.fill: parent
                            anchors.margins: -12
                            radius: 24
                            color: "transparent"
                            border.width: 12
                            border.color: Tokens.palette.card
                        }
                    }
                    Column {
                        anchors.left: preview.right
                        anchors.leftMargin: 14
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: preview.verticalCenter
                        spacing: 4
                        KitText {
                            id: coverLabel
                            objectName: "character-card-cover-state"
                            width: parent.width
                            text: root.controller.hasCover ? "已设置卡面" : "未设置卡面"
                            color: Tokens.palette.textPrimary
                            font: Tokens.labelFont(14, 600)
                            Accessible.name: coverLabel.text
                        }
                        KitText {
                            width: parent.width
                            text: "建议 2:3 竖图，≤ 5MB"
                            color: Tokens.palette.textTertiary
                            font: Tokens.labelFont(12, 400)
                            Accessible.name: "建议 2:3 竖图，≤ 5MB"
                        }
                        Item { width: 1; height: 6 }
                        Row {
                            spacing: 8
                            V2EditorSoftButton {
                                objectName: "upload-card-cover-button"
                                label: root.controller.hasCover ? "更换卡面" : "上传卡面"
                                icon: "upload"
                                enabled: !root.controller.saving
                                hasAction: !root.controller.saving
                                Accessible.name: root.controller.hasCover ? "更换卡面" : "上传卡面"
                                onTriggered: root.controller.pickCover()
                            }
                            V2EditorSoftButton {
                                objectName: "remove-card-cover-button"
                                visible: root.controller.hasCover
                                label: "移除"
                                icon: "trash"
                                enabled: !root.controller.saving
                                hasAction: !root.controller.saving
                                Accessible.name: "移除卡面"
                                onTriggered: root.controller.removeCover()
                            }
                        }
                    }
                }
            }

            GroupedSection {
                width: parent.width
                header: "基础信息"
                Column {
                    width: parent.width
                    padding: 14
                    spacing: 12
                    V2EditorField {
                        id: nameField
                        objectName: "character-card-name-input"
                        width: parent.width - 28
                        label: "角色名称"
                        hint: root.controller.nameHint
                        maxLines: 1
                        maxLength: 40
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.name = text
                    }
                    V2EditorField {
                        id: roleField
                        objectName: "character-card-role-tag-input"
                        width: parent.width - 28
                        label: "职责标签"
                        hint: "选填，如架构师、审核官"
                        maxLines: 1
                        maxLength: 24
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.roleTag = text
                    }
                    V2EditorField {
                        id: descField
                        objectName: "character-card-desc-input"
                        width: parent.width - 28
                        label: "简介"
                        hint: "选填，简述角色定位"
                        minLines: 1
                        maxLines: 2
                        maxLength: 200
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.description = text
                    }
                }
            }

            GroupedSection {
                width: parent.width
                header: "角色人设"
                Column {
                    width: parent.width
                    padding: 14
                    spacing: 12
                    Row {
                        spacing: 8
                        V2EditorSoftButton {
                            objectName: "import-md-or-png-button"
                            label: "导入文件"
                            icon: "folder"
                            enabled: !root.controller.saving
                            hasAction: !root.controller.saving
                            Accessible.name: "导入文件"
                            onTriggered: root.controller.importFromFile()
                        }
                        V2EditorSoftButton {
                            objectName: "show-md-example-button"
                            label: "查看范例"
                            icon: "book"
                            enabled: !root.controller.saving
                            hasAction: !root.controller.saving
                            Accessible.name: "查看范例"
                            onTriggered: exampleDialog.open(root)
                        }
                    }
                    KitText {
                        objectName: "character-card-editor-notice"
                        visible: root.controller.notice !== ""
                        width: parent.width - 28
                        text: root.controller.notice
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Tokens.palette.accent
                        font: Tokens.labelFont(12.5, 500)
                        Accessible.role: Accessible.StaticText
                        Accessible.name: root.controller.notice
                    }
                    V2EditorField {
                        id: promptField
                        objectName: "character-card-prompt-input"
                        width: parent.width - 28
                        label: "人设提示词"
                        hint: "输入角色设定，或从文件导入"
                        minLines: 6
                        maxLines: 14
                        maxLength: 32000
                        fieldEnabled: !root.controller.saving
                        onEdited: text => root.controller.systemPrompt = text
                    }
                }
            }

            KitText {
                objectName: "character-card-editor-error"
                visible: root.controller.error !== ""
                width: parent.width
                text: root.controller.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.danger
                font: Tokens.labelFont(13, 500)
                Accessible.role: Accessible.AlertMessage
                Accessible.name: root.controller.error
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: !root.controller.saving
        onBack: root.goBack()

        V2EditorSoftButton {
            objectName: "export-character-card-png-button"
            label: root.controller.exporting ? "导出中…" : "导出 PNG"
            icon: "share"
            enabled: !root.controller.saving && !root.controller.exporting
            hasAction: !root.controller.saving && !root.controller.exporting
            Accessible.name: "导出 PNG"
            onTriggered: root.controller.requestExport()
        }
        V2EditorPrimaryButton {
            objectName: "save-character-card-button"
            label: root.controller.primaryLabel
            busy: root.controller.saving
            busyLabel: "保存中…"
            Accessible.name: root.controller.primaryLabel
            onTriggered: root.controller.save()
        }
    }
}
