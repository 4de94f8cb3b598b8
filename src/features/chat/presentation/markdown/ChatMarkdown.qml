pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Chat

// A chat text as rich text: plain text with its mentions highlighted, or
// the markdown subset with the known HTML, collapsible details blocks and
// links. With linksTappable a tap on a link raises linkTapped with its
// target; without, links are drawn but do nothing. A windowed text (one
// that may grow long) makes items only for the blocks near what the window
// shows; the others keep their place and height.
Item {
    id: root
    // Set before text by one who appended to it: the length of the text
    // shown that the new text goes on from (-1: not known).
    property int grownFrom: -1
    property string text
    property real fontSize: 15
    property color textColor: Tokens.palette.textPrimary
    property real lineHeight: 1.42
    // Mentions, links, quote bars, code and details take this tone.
    property color accent: Tokens.palette.accent
    // On an accent-filled bubble code backgrounds and links turn white.
    property bool accentBubble: false
    property bool linksTappable: false
    property bool windowed: false
    signal linkTapped(string target)

    implicitWidth: root.windowed ? blockWindow.widest : markdown.widest
    implicitHeight: root.windowed ? blockWindow.contentHeight : column.implicitHeight

    ChatMarkdownView {
        id: markdown
        grownFrom: root.grownFrom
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

        // Only one of the two lists has blocks: a windowed text's blocks
        // come through the window, any other's straight from the view.
        MadeWhen {
            when: !root.windowed
            Repeater {
                model: blockWindow.wholeBlocks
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
                    MadeWhen {
                        when: slot.block.isDetails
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

    ChatMarkdownBlockWindow {
        id: blockWindow
        width: root.width
        height: blockWindow.contentHeight
        view: markdown
        windowed: root.windowed

        MadeWhen {
            when: root.windowed
            Repeater {
                model: blockWindow.rows
                delegate: Item {
                    id: windowSlot
                    required property chatMarkdownBlock block
                    required property real blockTop
                    objectName: "chat-markdown-block"
                    y: windowSlot.blockTop
                    width: blockWindow.width
                    property real detailsHeight: 0
                    implicitHeight: windowSlot.block.isDetails ? windowSlot.detailsHeight : windowBlock.implicitHeight
                    height: implicitHeight
                    onImplicitHeightChanged: blockWindow.reportHeight(windowSlot.block.key, windowSlot.implicitHeight)
                    Component.onCompleted: blockWindow.reportHeight(windowSlot.block.key, windowSlot.implicitHeight)

                    ChatMarkdownBlockView {
                        id: windowBlock
                        visible: !windowSlot.block.isDetails
                        width: windowSlot.width
                        block: windowSlot.block
                        view: markdown
                        onLinkActivated: target => root.linkTapped(target)
                    }
                    MadeWhen {
                        when: windowSlot.block.isDetails
                        delegate: ChatMarkdownDetails {
                            width: windowSlot.width
                            block: windowSlot.block
                            view: markdown
                            fontSize: root.fontSize
                            textColor: root.textColor
                            accent: root.accent
                            accentBubble: root.accentBubble
                            onLinkActivated: target => root.linkTapped(target)
                            onImplicitHeightChanged: windowSlot.detailsHeight = implicitHeight
                            Component.onCompleted: windowSlot.detailsHeight = implicitHeight
                        }
                    }
                }
            }
        }
    }
}
