pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The quick reactions above the message menu, then "更多表情"; a choice
// closes the menu with "react:" + the emoji's key or "react-more".
Item {
    id: bar
    objectName: "reaction-bar"
    // The user's quick reactions, in the user's order.
    QuickReactionsHandle { id: quickHandle }
    readonly property QuickReactionsController quick: quickHandle.controller
    // The reactions I already gave on the message.
    property list<string> mine: []

    // As wide as its items (42 px circles, 2 px apart, 8 px at the sides),
    // the menu's header makes room for all of them; in a window too narrow
    // for that the circles shrink so that every one still shows whole.
    readonly property int count: (bar.quick ? bar.quick.keys.length : 0) + 1
    implicitWidth: bar.count * 42 + (bar.count - 1) * 2 + 16
    implicitHeight: 54
    readonly property Item frame: bar.parent ? bar.parent.parent : null
    width: bar.frame && bar.frame.width > 0 ? Math.min(bar.implicitWidth, bar.frame.width) : bar.implicitWidth
    height: 54
    readonly property real cell: Math.min(42, (bar.width - 16 - (bar.count - 1) * 2) / bar.count)

    function choose(value: string) {
        if (OrvaneModals.routeOf(bar))
            OrvaneModals.routeOf(bar).close(value)
    }

    Item {
        id: cells
        anchors.fill: parent
        Row {
            id: strip
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            height: bar.cell
            spacing: 2
            Repeater {
                model: bar.quick ? bar.quick.keys : []
                delegate: EntranceSlide {
                    id: slide
                    required property string modelData
                    required property int index
                    readonly property bool given: bar.mine.indexOf(slide.modelData) >= 0
                    readonly property color accent: Tokens.palette.accent
                    width: bar.cell
                    height: bar.cell
                    offset: Qt.point(0, 10)
                    duration: 240 + 30 * slide.index
                    Pressable {
                        id: cell
                        objectName: "reaction-" + slide.modelData
                        width: bar.cell
                        height: bar.cell
                        pressedScale: 0.82
                        shape: "stadium"
                        label: ChatVisuals.emojiLabel(slide.modelData)
                        onClicked: bar.choose("react:" + slide.modelData)
                        RoundRect {
                            anchors.fill: parent
                            radius: height / 2
                            color: slide.given ? Qt.rgba(slide.accent.r, slide.accent.g, slide.accent.b, 0.14) : "transparent"
                            border.width: slide.given ? 1 : 0
                            border.color: Qt.rgba(slide.accent.r, slide.accent.g, slide.accent.b, 0.55)
                        }
                        EmojiView {
                            anchors.centerIn: parent
                            width: Math.round(bar.cell * 30 / 42)
                            height: width
                            size: width
                            emoji: slide.modelData
                            autoplay: true
                            interactive: false
                        }
                        OrvaneToolTip {
                            target: cell
                            text: cell.label
                        }
                    }
                }
            }
            Pressable {
                id: more
                objectName: "reaction-more"
                width: bar.cell
                height: bar.cell
                pressedScale: 0.82
                label: "更多表情"
                shape: "stadium"
                onClicked: bar.choose("react-more")
                RoundRect {
                    anchors.fill: parent
                    radius: height / 2
                    color: Tokens.palette.fill
                }
                KitText {
                    anchors.centerIn: parent
                    text: "+"
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(22, 500)
                }
                OrvaneToolTip {
                    target: more
                    text: "更多表情"
                }
            }
        }
    }
}
