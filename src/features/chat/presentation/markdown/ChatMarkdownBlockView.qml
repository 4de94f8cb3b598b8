pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// One laid-out block of a chat text: rich text, a code block, a rule or a
// table, at its indent with its list marker and quote bars. Every text here
// is rich text the view built from escaped text.
Item {
    id: root
    required property chatMarkdownBlock block
    // The view whose blocks these are (it knows the link targets).
    required property ChatMarkdownView view
    signal linkActivated(string target)

    readonly property real contentWidth: Math.max(0, width - block.indent)
    // The width the block would take unwrapped, for bubbles that fit their text.
    implicitWidth: block.indent + (block.isText ? Math.ceil(block.naturalWidth) + 1
                                   : block.isCode ? Math.ceil(block.naturalWidth) + 21
                                   : block.isTable ? block.tableWidth + 1
                                   : 0)
    implicitHeight: block.topGap + content.implicitHeight

    function activate(anchor: string) {
        const target = root.view.linkTarget(anchor)
        if (target !== "")
            root.linkActivated(target)
    }

    MadeWhen {
        when: root.block.quoteBars.length > 0
        Repeater {
            model: root.block.quoteBars
            delegate: Rectangle {
                required property real modelData
                // Blocks inside one quote sit close: their bars join.
                readonly property real barTop: root.block.topGap > 4 ? root.block.topGap : 0
                x: modelData
                y: barTop
                width: 3
                height: root.height - barTop
                color: root.block.barColor
            }
        }
    }

    // A list marker, made only for a block that has one.
    MadeWhen {
        when: root.block.marker !== ""
        delegate: Text {
            x: root.block.indent - root.block.markerWidth
            y: root.block.topGap
            width: root.block.markerWidth
            text: root.block.marker
            textFormat: Text.PlainText
            color: root.block.markerColor
            font.pixelSize: root.block.fontSize
            lineHeight: root.block.lineHeight
            Accessible.ignored: true
        }
    }

    Column {
        id: content
        x: root.block.indent
        y: root.block.topGap
        width: root.contentWidth

        MadeWhen {
            when: root.block.isText
            delegate: TextEdit {
                id: richText
                width: content.width
                readOnly: true
                selectByMouse: true
                persistentSelection: false
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.RichText
                text: root.block.html
                color: root.block.color
                selectionColor: Qt.rgba(root.block.color.r, root.block.color.g, root.block.color.b, 0.25)
                selectedTextColor: root.block.color
                font.pixelSize: root.block.fontSize
                font.weight: root.block.fontWeight
                activeFocusOnTab: root.block.firstLink !== ""
                Accessible.role: Accessible.StaticText
                Accessible.name: root.block.plain
                onLinkActivated: link => root.activate(link)
                Keys.onReturnPressed: root.activate(root.block.firstLink)
                Keys.onEnterPressed: root.activate(root.block.firstLink)
                HoverHandler {
                    cursorShape: richText.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.IBeamCursor
                }
            }
        }

        MadeWhen {
            when: root.block.isCode
            delegate: RoundRect {
                width: content.width
                implicitWidth: codeText.implicitWidth + 20
                height: codeText.implicitHeight + 16
                radius: 10
                color: root.block.codeBackground
                Accessible.role: Accessible.StaticText
                Accessible.name: root.block.plain

                Flickable {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    anchors.topMargin: 8
                    anchors.bottomMargin: 8
                    contentWidth: codeText.implicitWidth
                    contentHeight: codeText.implicitHeight
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    TextEdit {
                        id: codeText
                        readOnly: true
                        selectByMouse: true
                        textFormat: TextEdit.RichText
                        wrapMode: TextEdit.NoWrap
                        text: root.block.html
                        color: root.block.color
                        font.pixelSize: root.block.fontSize
                        Accessible.ignored: true
                    }
                }
            }
        }

        MadeWhen {
            when: root.block.isRule
            delegate: Item {
                width: content.width
                height: 9
                Accessible.ignored: true
                Rectangle {
                    y: 4
                    width: parent.width
                    height: 1
                    color: root.block.lineColor
                }
            }
        }

        MadeWhen {
            when: root.block.isTable
            delegate: Flickable {
                id: tableScroll
                width: content.width
                height: grid.implicitHeight
                implicitWidth: grid.implicitWidth
                contentWidth: grid.implicitWidth
                contentHeight: grid.implicitHeight
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Accessible.role: Accessible.Table
                Accessible.name: root.block.plain

                RoundRect {
                    width: grid.implicitWidth
                    height: grid.implicitHeight
                    radius: 6
                    color: "transparent"
                    border.width: 0.8
                    border.color: root.block.lineColor

                    Grid {
                        id: grid
                        columns: Math.max(1, root.block.columns)
                        // Neighbouring cells share their border line.
                        spacing: -0.8

                        Repeater {
                            model: root.block.cells
                            delegate: Rectangle {
                                id: cell
                                required property string modelData
                                required property int index
                                // Every cell of a column is as wide as the column's widest.
                                width: root.block.columnWidths[cell.index % grid.columns]
                                height: cellText.implicitHeight + 10
                                color: "transparent"
                                border.width: 0.8
                                border.color: root.block.lineColor
                                TextEdit {
                                    id: cellText
                                    x: 8
                                    y: 5
                                    readOnly: true
                                    selectByMouse: true
                                    textFormat: TextEdit.RichText
                                    text: cell.modelData
                                    color: root.block.color
                                    font.pixelSize: root.block.fontSize
                                    onLinkActivated: link => root.activate(link)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
