pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.CharacterCards

// What the library page shows of its controller: the header with 导入 and
// 新建, the loading skeleton or the error state, the grid of own cards (or
// the empty row) and the templates.
Item {
    id: root
    required property CharacterCardsPageController controller

    function openEditor(opening: string, routeName: string): void {
        if (!OrvaneModals.navigatorOf(root))
            return
        editorRoute.name = routeName
        editorOpening.value = opening
        editorRoute.push(root)
    }
    Component {
        id: editorPage
        CharacterCardEditorPage {}
    }
    OrvanePush {
        id: editorRoute
        pageComponent: editorPage
        name: "character-card-create"
        ModalProperty { id: editorOpening; name: "opening" }
        onDecided: (result) => root.controller.editorClosed(result === true)
    }
    OrvaneConfirm {
        id: deleteConfirm
        property string cardId: ""
        message: "仅删除卡片模板，不影响已有 Bot。"
        confirmLabel: "删除"
        onConfirmed: root.controller.deleteCard(deleteConfirm.cardId)
    }
    function confirmDelete(row: characterCardTileRow): void {
        deleteConfirm.cardId = row.cardId
        deleteConfirm.title = row.deleteTitle
        deleteConfirm.open(root)
    }
    Connections {
        target: root.controller
        function onEditorRequested(opening: string, routeName: string) { root.openEditor(opening, routeName) }
        function onLightTap() { KitRules.haptic("light") }
    }

    Flickable {
        id: scroller
        objectName: "character-cards-scroll"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + content.y + 40
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: {
            if (scroller.contentY < -64)
                root.controller.refresh()
        }

        KitSpinner {
            objectName: "character-cards-refreshing"
            visible: root.controller.refreshing
            turning: root.controller.refreshing
            x: (scroller.width - width) / 2
            y: 40 - height
            width: 22
            height: 22
            stroke: 2.5
            color: Tokens.palette.accent
        }

        Column {
            id: content
            width: Math.min(960, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: Tokens.pageTop(scroller.width)
            spacing: 0

            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, buttons.height)
                VurirePageTitle {
                    id: title
                    anchors.left: parent.left
                    anchors.right: buttons.left
                    anchors.rightMargin: 8
                    anchors.bottom: parent.bottom
                    compact: true
                    title: "角色卡库"
                    subtitle: "支持 .md 与 PNG 角色卡"
                    Accessible.role: Accessible.Heading
                    Accessible.name: "角色卡库"
                }
                Row {
                    id: buttons
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    spacing: 8
                    QuietButton {
                        objectName: "import-character-card-file-button"
                        text: "导入"
                        icon: "upload"
                        buttonHeight: 40
                        Accessible.name: "导入"
                        onClicked: root.controller.importFile()
                    }
                    QuietButton {
                        objectName: "create-character-card-button"
                        text: "新建"
                        icon: "plus"
                        buttonHeight: 40
                        Accessible.name: "新建"
                        onClicked: root.controller.openNewCard()
                    }
                }
            }
            Item { width: 1; height: 16 }

            V2LoadingList {
                objectName: "character-cards-loading"
                visible: root.controller.mode === CharacterCardsPageController.Loading
                width: parent.width
                itemCount: 4
                minCardHeight: 72
            }
            V2ErrorState {
                objectName: "character-cards-error"
                visible: root.controller.mode === CharacterCardsPageController.Failed
                width: parent.width
                error: root.controller.errorInfo
                title: "没有加载出来"
                onRetry: root.controller.refresh()
            }

            Column {
                id: library
                visible: root.controller.mode === CharacterCardsPageController.Loaded
                width: parent.width
                spacing: 0

                KitText {
                    objectName: "character-cards-count"
                    width: parent.width
                    bottomPadding: 10
                    text: root.controller.ownCardsLabel
                    textFormat: Text.PlainText
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(13, 600)
                    Accessible.role: Accessible.Heading
                    Accessible.name: root.controller.ownCardsLabel
                }
                Grid {
                    id: grid
                    objectName: "character-cards-grid"
                    visible: root.controller.hasCards
                    width: parent.width
                    columns: root.controller.columnsFor(grid.width)
                    rowSpacing: 12
                    columnSpacing: 12
                    readonly property real cellWidth: (grid.width - 12 * (grid.columns - 1)) / grid.columns
                    Repeater {
                        model: root.controller.cards
                        delegate: CharacterCardGridTile {
                            id: cardTile
                            objectName: "character-card-row-" + cardTile.row.cardId
                            width: grid.cellWidth
                            height: grid.cellWidth * 1.5
                            onClicked: root.controller.openCard(cardTile.row.cardId)
                            onDeleteRequested: root.confirmDelete(cardTile.row)
                        }
                    }
                }
                GroupedSection {
                    visible: !root.controller.hasCards
                    width: parent.width
                    GroupedRow {
                        objectName: "character-cards-empty-row"
                        title: "还没有个人角色卡"
                        subtitle: "可导入或新建角色卡"
                        icon: "badge"
                        chevron: false
                        Accessible.name: "还没有个人角色卡"
                    }
                }
                Item {
                    visible: root.controller.hasTemplates
                    width: 1
                    height: 24
                }
                GroupedSection {
                    objectName: "character-card-templates"
                    visible: root.controller.hasTemplates
                    width: parent.width
                    header: "开箱即用预设模板"
                    Repeater {
                        model: root.controller.templates
                        delegate: GroupedRow {
                            id: templateRow
                            required property characterCardTemplateRow row
                            objectName: "character-card-template-" + templateRow.row.templateId
                            title: templateRow.row.title
                            subtitle: templateRow.row.subtitle
                            titleLines: 1
                            subtitleLines: 2
                            chevron: false
                            tappable: true
                            Accessible.name: templateRow.row.title
                            onClicked: root.controller.openTemplate(templateRow.row.templateId)
                            leading: Component {
                                UserAvatar {
                                    name: templateRow.row.name
                                    spec: templateRow.row.avatarPreset
                                    size: 36
                                }
                            }
                            trailing: Component {
                                QuietButton {
                                    objectName: "save-template-" + templateRow.row.templateId
                                    text: "保存"
                                    icon: "bookmark"
                                    buttonHeight: 40
                                    enabled: !root.controller.templateSaving.busy
                                    Accessible.name: "保存 " + templateRow.row.name
                                    onClicked: root.controller.saveTemplate(templateRow.row.templateId)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
