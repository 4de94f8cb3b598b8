pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Blueprints

// The detail page's content over its controller: the header card with its
// actions, the times, the three gate sections and the bottom bar.
Item {
    id: page
    required property BlueprintDetailPageController controller
    readonly property bool online: page.controller.online
    readonly property bool savingCopy: page.controller.savingCopy.busy

    BlueprintPageActions {
        id: actions
        context: page
        onDeleteConfirmed: page.controller.deleteBlueprint()
    }

    Connections {
        target: page.controller
        function onDeleted() { actions.close() }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + 32 + bar.height + 24
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: content
            width: Math.min(980, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 0

            V2LoadingList {
                objectName: "blueprint-detail-skeleton"
                visible: page.controller.mode === BlueprintDetailPageController.Mode.skeleton
                width: parent.width
                itemCount: 3
                minCardHeight: 150
            }
            V2ErrorState {
                objectName: "blueprint-detail-error"
                visible: page.controller.mode === BlueprintDetailPageController.Mode.error
                width: parent.width
                height: visible ? 320 : 0
                title: "没有加载出来"
                error: page.controller.errorInfo
                onRetry: page.controller.refresh()
            }

            Column {
                visible: page.controller.mode === BlueprintDetailPageController.Mode.data
                width: parent.width
                spacing: 0

                PaperCard {
                    objectName: "blueprint-detail-header"
                    width: parent.width
                    cardRadius: 22
                    padding: 19
                    Column {
                        width: parent.width
                        spacing: 0
                        Flow {
                            width: parent.width
                            spacing: 6
                            V2Pill {
                                label: page.controller.versionLabel
                                tone: Tokens.palette.accent
                                filled: true
                            }
                            V2Pill {
                                label: page.controller.sizeLabel
                                tone: Tokens.palette.textTertiary
                                filled: false
                            }
                            V2Pill {
                                visible: page.controller.favorite
                                label: "★ 已收藏"
                                tone: Tokens.palette.warning
                                filled: true
                            }
                        }
                        Item { width: 1; height: 12 }
                        Text {
                            objectName: "blueprint-detail-title"
                            width: parent.width
                            text: page.controller.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 22
                            font.weight: Font.DemiBold
                            color: Tokens.palette.textPrimary
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        Item { width: 1; height: descriptionText.visible ? 8 : 0 }
                        Text {
                            id: descriptionText
                            visible: text !== ""
                            width: parent.width
                            text: page.controller.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 14
                            color: Tokens.palette.textSecondary
                            Accessible.name: text
                        }
                        Item { width: 1; height: 14 }
                        Row {
                            spacing: 8
                            UserAvatar {
                                name: page.controller.authorName
                                size: 22
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "作者 " + page.controller.authorName
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Tokens.palette.textTertiary
                                Accessible.name: text
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.controller.updatedPrecise
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Tokens.palette.textTertiary
                            }
                        }
                        Item { width: 1; height: 16 }
                        Flow {
                            width: parent.width
                            spacing: 10
                            V2EditorPrimaryButton {
                                objectName: "blueprint-detail-publish"
                                label: "发布任务"
                                busyLabel: "准备中…"
                                onTriggered: page.controller.publish()
                            }
                            V2EditorSoftButton {
                                objectName: "blueprint-detail-edit"
                                visible: page.controller.canEdit
                                label: "编辑蓝图"
                                icon: "edit"
                                requireOnline: true
                                onTriggered: page.controller.edit()
                            }
                            V2EditorSoftButton {
                                objectName: "blueprint-detail-copy"
                                visible: !page.controller.canEdit
                                label: page.savingCopy ? "保存中…" : "另存蓝图"
                                icon: "copy"
                                hasAction: !page.savingCopy
                                requireOnline: true
                                onTriggered: page.controller.saveAsCopy()
                            }
                        }
                        Item { width: 1; height: warningBox.visible ? 12 : 0 }
                        V2EditorWarning {
                            id: warningBox
                            objectName: "blueprint-detail-warning"
                            visible: message !== ""
                            width: parent.width
                            message: page.controller.warning
                            tone: "warning"
                        }
                    }
                }
                Item { width: 1; height: 12 }
                V2EditorCard {
                    width: parent.width
                    Column {
                        width: parent.width
                        spacing: 4
                        Text {
                            text: page.controller.createdFull
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Tokens.palette.textTertiary
                        }
                        Text {
                            text: page.controller.updatedFull
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Tokens.palette.textTertiary
                        }
                        Text {
                            text: "保存编辑会追加新修订，不覆盖历史"
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Tokens.palette.accent
                        }
                    }
                }
                Item { width: 1; height: 18 }
                Column {
                    width: parent.width
                    spacing: 18
                    Repeater {
                        model: page.controller.sections
                        delegate: BlueprintItemSection {
                            width: content.width
                        }
                    }
                }
            }
        }
    }

    // The bar sits in its bottom frame (12 px at the sides, 8 px below).
    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(544, parent.width - 4)
        hasBack: true
        onBack: actions.goBack()
    }
    // The bar's actions, as soon as a blueprint is known, at the end of its
    // glass panel (12 px in from the frame, 6 px inside the panel).
    Row {
        visible: page.controller.hasValue
        anchors.right: bar.right
        anchors.rightMargin: 18
        y: bar.y + (60 - height) / 2
        Row {
            spacing: 0
            V2EditorIconButton {
                objectName: "blueprint-detail-favorite"
                icon: page.controller.favorite ? "star-filled" : "star"
                tint: page.controller.favorite ? Tokens.palette.warning : Tokens.palette.textPrimary
                label: page.controller.favorite ? "取消收藏" : "收藏蓝图"
                hasAction: page.online
                onTriggered: page.controller.toggleFavorite()
            }
            V2EditorIconButton {
                objectName: "blueprint-detail-bar-edit"
                visible: page.controller.canEdit
                icon: "edit"
                label: "编辑蓝图（追加新修订）"
                hasAction: page.online
                onTriggered: page.controller.edit()
            }
            V2EditorIconButton {
                objectName: "blueprint-detail-bar-copy"
                visible: !page.controller.canEdit
                icon: "copy"
                label: page.savingCopy ? "正在保存…" : "保存为新蓝图"
                hasAction: page.online && !page.savingCopy
                onTriggered: page.controller.saveAsCopy()
            }
            Item { width: 4; height: 1; visible: page.controller.canDelete }
            V2EditorIconButton {
                objectName: "blueprint-delete"
                visible: page.controller.canDelete
                icon: "trash"
                label: "删除蓝图"
                tint: Tokens.palette.danger
                hasAction: page.online
                onTriggered: actions.askDelete(page.controller.blueprintId, page.controller.title)
            }
        }
    }
}
