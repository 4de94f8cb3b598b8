import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The editor card of one task-item draft: the optional title section and the
// content field, stacked below 430 px and side by side from 430 px.
V2EditorCard {
    id: card
    property alias titleField: titleInput
    property alias contentField: contentInput
    property string contentHint: ""
    property string titleHint: ""
    property string initialTitle: ""
    property Component header: null
    property Component footer: null
    property bool titleOpen: !Editor.isBlank(card.initialTitle)

    readonly property bool stacks: Editor.draftCardStacks(card.width)
    insets: 12

    Column {
        width: parent.width
        spacing: 0
        Loader { active: !!card.header; sourceComponent: card.header; width: parent.width }
        Item { width: 1; height: 12; visible: !!card.header }
        Grid {
            id: area
            width: parent.width
            columns: card.stacks ? 1 : 2
            rowSpacing: 8
            columnSpacing: 10
            Column {
                width: card.stacks ? area.width : 150
                spacing: 0
                RoundRect {
                    width: parent.width
                    height: 44
                    color: "transparent"
                    radius: 10
                    border.width: activeFocus ? 2 : 0
                    border.color: Tokens.palette.accent
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "标题（可选）"
                    Accessible.onPressAction: card.titleOpen = !card.titleOpen
                    Keys.onReturnPressed: card.titleOpen = !card.titleOpen
                    Keys.onSpacePressed: card.titleOpen = !card.titleOpen
                    Text { anchors.verticalCenter: parent.verticalCenter; text: "标题（可选）"; textFormat: Text.PlainText; color: Tokens.palette.textSecondary; font: Tokens.labelFont(13, 500) }
                    KitIcon { anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: card.titleOpen ? "chevron-up" : "chevron-down"; color: Tokens.palette.textTertiary; Accessible.ignored: true }
                    TapHandler { onTapped: card.titleOpen = !card.titleOpen }
                }
                // Kept alive while closed, so the text stays.
                V2EditorField {
                    id: titleInput
                    visible: card.titleOpen
                    width: parent.width
                    hint: card.titleHint
                    maxLines: 1
                    accessibleName: "条目标题（可选）"
                    Component.onCompleted: setText(card.initialTitle)
                }
                Item { width: 1; height: 8; visible: card.titleOpen }
            }
            V2EditorField {
                id: contentInput
                width: card.stacks ? area.width : area.width - 160
                label: "内容"
                hint: card.contentHint
                maxLines: 4
                minLines: 2
            }
        }
        Item { width: 1; height: 12 }
        Loader { active: !!card.footer; sourceComponent: card.footer; width: parent.width }
    }
}
