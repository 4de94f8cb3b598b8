pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Chat

// A collapsible details block: a header that opens and closes it (by tap,
// or Space and Return when it has focus) and, when open, its body.
Item {
    id: root
    required property chatMarkdownBlock block
    required property ChatMarkdownView view
    property real fontSize: 15
    property color textColor: "black"
    property color accent: "black"
    property bool accentBubble: false
    signal linkActivated(string target)

    readonly property ChatMarkdownView body: view.detailsBody(block.key)
    readonly property color tint: accentBubble ? "white" : accent
    readonly property color ink: accentBubble ? "white" : textColor
    readonly property color outline: Qt.rgba(tint.r, tint.g, tint.b, accentBubble ? 0.28 : 0.22)
    readonly property bool open: block.expanded && block.hasBody

    implicitWidth: header.implicitWidth
    implicitHeight: block.topGap + box.height

    function toggle() {
        root.view.toggleDetails(root.block.key)
    }

    RoundRect {
        id: box
        y: root.block.topGap
        width: root.width
        height: header.height + (root.open ? bodyColumn.implicitHeight + 17.6 : 0)
        radius: 10
        color: Qt.rgba(root.tint.r, root.tint.g, root.tint.b, root.accentBubble ? 0.14 : 0.08)
        border.width: 0.8
        border.color: root.outline

        Item {
            id: header
            objectName: "chat-markdown-details-header"
            width: parent.width
            implicitWidth: 10 + 18 + 4 + summary.implicitWidth + 8 + hint.implicitWidth + 10
            height: Math.max(18, summary.implicitHeight) + 14
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: root.block.summary + (root.block.expanded ? "，收起" : "，展开")
            Keys.onSpacePressed: root.toggle()
            Keys.onReturnPressed: root.toggle()
            Keys.onEnterPressed: root.toggle()

            TapHandler {
                onTapped: root.toggle()
            }

            RoundRect {
                anchors.fill: parent
                anchors.margins: 1
                radius: 9
                color: "transparent"
                border.width: header.activeFocus ? 1.5 : 0
                border.color: root.tint
            }

            // The arrow: pointing down when open, right when closed.
            Item {
                id: arrow
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                rotation: root.block.expanded ? 90 : 0
                readonly property color tone: root.accentBubble ? Qt.rgba(1, 1, 1, 0.85) : root.accent
                Accessible.ignored: true
                // Two strokes meeting at the tip, each turned about its right end.
                RoundRect {
                    x: 5.5
                    y: 8.1
                    width: 6.5
                    height: 1.8
                    radius: 0.9
                    rotation: 45
                    transformOrigin: Item.Right
                    color: arrow.tone
                }
                RoundRect {
                    x: 5.5
                    y: 8.1
                    width: 6.5
                    height: 1.8
                    radius: 0.9
                    rotation: -45
                    transformOrigin: Item.Right
                    color: arrow.tone
                }
            }

            Text {
                id: summary
                x: arrow.x + arrow.width + 4
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, header.width - x - 8 - hint.implicitWidth - 10)
                text: root.block.summary
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 0.88 * root.fontSize
                font.weight: Font.DemiBold
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, root.ink.a * 0.92)
                Accessible.ignored: true
            }

            Text {
                id: hint
                x: summary.x + summary.width + 8
                anchors.verticalCenter: parent.verticalCenter
                text: root.block.expanded ? "收起" : "展开"
                textFormat: Text.PlainText
                font.pixelSize: 0.78 * root.fontSize
                color: Qt.rgba(root.ink.r, root.ink.g, root.ink.b, root.ink.a * 0.62)
                Accessible.ignored: true
            }
        }

        Rectangle {
            visible: root.open
            y: header.height
            width: parent.width
            height: 0.6
            color: root.outline
        }

        Column {
            id: bodyColumn
            objectName: "chat-markdown-details-body"
            visible: root.open
            x: 10
            y: header.height + 8.6
            width: parent.width - 20

            Repeater {
                model: root.open && root.body ? root.body.blocks : null
                delegate: ChatMarkdownBlockView {
                    width: bodyColumn.width
                    view: root.body
                    onLinkActivated: target => root.linkActivated(target)
                }
            }
        }
    }
}
