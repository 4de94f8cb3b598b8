import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Chat

// The quick reactions: the row of the current ones (a tap removes one unless
// it is the last), the count, and every emoji below (a tap adds or removes).
// Laid out as the kit's scaffold lays out a page (content at most 760 wide,
// the floating action bar below).
Item {
    id: root
    required property QuickReactionsController controller

    readonly property real sideInset: KitRules.scaffoldSideMargin(root.width, true)
    readonly property real bodyWidth: Math.min(760, root.width - 2 * root.sideInset)
    readonly property edgeInsets insets: Tokens.pageInsets(root.bodyWidth, 0, 0, 0)

    OrvaneBackdrop {
        anchors.fill: parent
    }

    Item {
        id: page
        x: Math.max(root.sideInset, (root.width - width) / 2)
        width: root.bodyWidth
        height: root.height

        Column {
            id: top
            x: root.insets.left
            y: root.insets.top
            width: page.width - root.insets.left - root.insets.right
            spacing: 0

            VurirePageTitle {
                width: top.width
                title: "常用气泡表情"
                Accessible.name: title
            }
            Item { width: 1; height: 14 }

            // The current ones, then an empty circle per free place.
            Item {
                width: top.width
                height: 44 + 16
                CardShadowBox {
                    anchors.fill: parent
                    radius: 18
                }
                ContinuousRect {
                    anchors.fill: parent
                    radius: 18
                    color: Tokens.palette.elevated
                }
                QuickReactionsRow {
                    x: 10
                    y: 8
                    width: parent.width - 20
                    controller: root.controller
                }
            }
            Item { width: 1; height: 6 }
            KitText {
                objectName: "quick-reactions-caption"
                width: top.width
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 12
                color: Tokens.palette.muted
                text: root.controller.count + "/" + root.controller.maximum + " · 点上面的表情移除，点下面的表情加入"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 6 }
        }

        EmojiSectionGrid {
            objectName: "quick-reactions-grid"
            x: top.x
            y: top.y + top.height
            width: top.width
            height: page.height - y
            columns: 7
            selection: root.controller
            // The safe area and 24, and the room of the floating bar.
            bottomPadding: Tokens.pageBottom(0, 24) + bar.height
            onPicked: function (key) { root.controller.toggle(key) }
        }
    }

    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: KitRules.keyboardHeight
        width: root.width
        hasBack: true
        onBack: {
            if (OrvaneModals.navigatorOf(root))
                OrvaneModals.navigatorOf(root).maybePop()
        }
        trailing: Component {
            QuietButton {
                objectName: "quick-reactions-reset"
                text: "恢复默认"
                buttonHeight: 36
                // The page's own controller: the one behind the handle.
                QuickReactionsHandle { id: resetHandle }
                onClicked: {
                    if (resetHandle.controller)
                        resetHandle.controller.reset()
                }
            }
        }
    }
}
