pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Chat

// A chat text as rich text: plain text with its mentions highlighted, or
// the markdown subset with the known HTML, collapsible details blocks and
// links. With linksTappable a tap on a link raises linkTapped with its
// target; without, links are drawn but do nothing.
Item {
    id: root
    property string text
    property real fontSize: 15
    property color textColor: Tokens.palette.textPrimary
    property real lineHeight: 1.42
    // Mentions, links, quote bars, code and details take this tone.
    property color accent: Tokens.palette.accent
    // On an accent-filled bubble code backgrounds and links turn white.
    property bool accentBubble: false
    property bool linksTappable: false
    signal linkTapped(string target)

    implicitWidth: markdown.widest
    implicitHeight: column.implicitHeight

    ChatMarkdownView {
        id: markdown
        text: root.text
        fontSize: root.fontSize
        textColor: root.textColor
        lineHeight: root.lineHeight
        accent: root.accent
        accentBubble: root.accentBubble
        linksTappable: root.linksTappable
    }

    Column {
        id: column
        width: root.width

        Repeater {
            model: markdown.blocks
            delegate: Item {
                id: slot
                required property chatMarkdownBlock block
                width: column.width
                property real detailsHeight: 0
                implicitWidth: slot.block.isDetails ? 240 : plainBlock.implicitWidth
                implicitHeight: slot.block.isDetails ? slot.detailsHeight : plainBlock.implicitHeight
                height: implicitHeight
                // The widest block's natural width, for bubbles that fit their text.
                onImplicitWidthChanged: markdown.reportWidth(slot.block.key, slot.implicitWidth)
                Component.onCompleted: markdown.reportWidth(slot.block.key, slot.implicitWidth)

                ChatMarkdownBlockView {
                    id: plainBlock
                    visible: !slot.block.isDetails
                    width: slot.width
                    block: slot.block
                    view: markdown
                    onLinkActivated: target => root.linkTapped(target)
                }
                // Details blocks are few: made only where one stands.
                Repeater {
                    model: slot.block.isDetails ? 1 : 0
                    delegate: ChatMarkdownDetails {
                        width: slot.width
                        block: slot.block
                        view: markdown
                        fontSize: root.fontSize
                        textColor: root.textColor
                        accent: root.accent
                        accentBubble: root.accentBubble
                        onLinkActivated: target => root.linkTapped(target)
                        onImplicitHeightChanged: slot.detailsHeight = implicitHeight
                        Component.onCompleted: slot.detailsHeight = implicitHeight
                    }
                }
            }
        }
    }
}
