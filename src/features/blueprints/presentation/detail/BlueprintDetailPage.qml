pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Blueprints

// One blueprint of a space: its version, size, author and times, its items
// in the three gate sections, and publish, edit, copy, favourite, delete.
Item {
    id: page
    objectName: "BlueprintDetailPage"
    property OrvaneRoute route: null
    required property string orvaneId
    required property string blueprintId
    signal useBlueprintRequested(string orvaneId, string blueprintId)
    signal editBlueprintRequested(string orvaneId, string blueprintId)

    property errorInfo noError
    readonly property BlueprintDetailPageController controller: handle.controller
    readonly property string mode: page.controller ? page.controller.mode : "skeleton"
    readonly property bool online: page.controller ? page.controller.online : false

    BlueprintDetailPageHandle { id: handle; key: page.orvaneId + "/" + page.blueprintId }

    // The editor (another page) closed with a saved blueprint at this version.
    function edited(currentVersion: int) {
        if (page.controller)
            page.controller.edited(currentVersion)
    }
    BlueprintPageActions {
        id: actions
        context: page
        onDeleteConfirmed: page.controller.deleteBlueprint()
    }

    Connections {
        target: page.controller
        function onUseBlueprintRequested(orvaneId: string, blueprintId: string) {
            page.useBlueprintRequested(orvaneId, blueprintId)
        }
        function onEditBlueprintRequested(orvaneId: string, blueprintId: string) {
            page.editBlueprintRequested(orvaneId, blueprintId)
        }
        // The page now shows the copy; back still leads to the page that opened it.
        function onCopied(orvaneId: string, blueprintId: string) { page.blueprintId = blueprintId }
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
                visible: page.mode === "skeleton"
                width: parent.width
                itemCount: 3
                minCardHeight: 150
            }
            V2ErrorState {
                objectName: "blueprint-detail-error"
                visible: page.mode === "error"
                width: parent.width
                height: visible ? 320 : 0
                title: "没有加载出来"
                error: page.controller ? page.controller.errorInfo : page.noError
                onRetry: page.controller.refresh()
            }

            Column {
                visible: page.mode === "data"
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
                                label: page.controller ? page.controller.versionLabel : ""
                                tone: Tokens.palette.accent
                                filled: true
                            }
                            V2Pill {
                                label: page.controller ? page.controller.sizeLabel : ""
                                tone: Tokens.palette.textTertiary
                                filled: false
                            }
                            V2Pill {
                                visible: page.controller ? page.controller.favorite : false
                                label: "★ 已收藏"
                                tone: Tokens.palette.warning
                                filled: true
                            }
                        }
                        Item { width: 1; height: 12 }
                        Text {
                            objectName: "blueprint-detail-title"
                            width: parent.width
                            text: page.controller ? page.controller.title : ""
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
                            text: page.controller ? page.controller.description : ""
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
                                name: page.controller ? page.controller.authorName : ""
                                size: 22
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "作者 " + (page.controller ? page.controller.authorName : "")
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Tokens.palette.textTertiary
                                Accessible.name: text
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.controller ? page.controller.updatedPrecise : ""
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
                                busy: page.controller ? page.controller.publishing : false
                                onTriggered: page.controller.publish()
                            }
                            V2EditorSoftButton {
                                objectName: "blueprint-detail-edit"
                                visible: page.controller ? page.controller.canEdit : false
                                label: "编辑蓝图"
                                icon: "✎"
                                requireOnline: true
                                onTriggered: page.controller.edit()
                            }
                            V2EditorSoftButton {
                                objectName: "blueprint-detail-copy"
                                visible: page.controller ? !page.controller.canEdit : false
                                label: page.controller && page.controller.savingCopy ? "保存中…" : "另存蓝图"
                                icon: "❐"
                                hasAction: page.controller ? !page.controller.savingCopy : false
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
                            message: page.controller ? page.controller.warning : ""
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
                            text: page.controller ? page.controller.createdFull : ""
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Tokens.palette.textTertiary
                        }
                        Text {
                            text: page.controller ? page.controller.updatedFull : ""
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
                        model: page.controller ? page.controller.sections : null
                        delegate: BlueprintItemSection {
                            width: content.width
                        }
                    }
                }
            }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(520, parent.width - 28)
        hasBack: true
        onBack: actions.goBack()
    }
    // The bar's actions, as soon as a blueprint is known.
    Row {
        visible: page.controller ? page.controller.hasValue : false
        anchors.right: bar.right
        anchors.rightMargin: 6
        anchors.verticalCenter: bar.verticalCenter
        spacing: 0
        Row {
            spacing: 0
            V2EditorIconButton {
                objectName: "blueprint-detail-favorite"
                icon: page.controller && page.controller.favorite ? "★" : "☆"
                label: page.controller && page.controller.favorite ? "取消收藏" : "收藏蓝图"
                hasAction: page.online
                onTriggered: page.controller.toggleFavorite()
            }
            V2EditorIconButton {
                objectName: "blueprint-detail-bar-edit"
                visible: page.controller ? page.controller.canEdit : false
                icon: "✎"
                label: "编辑蓝图（追加新修订）"
                hasAction: page.online
                onTriggered: page.controller.edit()
            }
            V2EditorIconButton {
                objectName: "blueprint-detail-bar-copy"
                visible: page.controller ? !page.controller.canEdit : false
                icon: "❐"
                label: page.controller && page.controller.savingCopy ? "正在保存…" : "保存为新蓝图"
                hasAction: page.online && page.controller && !page.controller.savingCopy
                onTriggered: page.controller.saveAsCopy()
            }
            Item { width: 4; height: 1; visible: deleteButton.visible }
            V2EditorIconButton {
                id: deleteButton
                objectName: "blueprint-delete"
                visible: page.controller ? page.controller.canDelete : false
                icon: "✕"
                label: "删除蓝图"
                tint: Tokens.palette.danger
                hasAction: page.online
                onTriggered: actions.askDelete(page.blueprintId, page.controller.title)
            }
        }
    }
}
