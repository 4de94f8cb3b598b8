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

    implicitWidth: strip.implicitWidth + 16
    implicitHeight: 54
    // As wide as its items; inside a narrower header it scrolls sideways.
    readonly property Item frame: bar.parent ? bar.parent.parent : null
    width: bar.frame && bar.frame.width > 0 ? Math.min(bar.implicitWidth, bar.frame.width) : bar.implicitWidth
    height: 54

    function choose(value: string) {
        if (OrvaneModals.routeOf(bar))
            OrvaneModals.routeOf(bar).close(value)
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: bar.implicitWidth
        contentHeight: 54
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        Row {
            id: strip
            x: 8
            y: 6
            height: 42
            spacing: 2
            Repeater {
                model: bar.quick ? bar.quick.keys : []
                delegate: EntranceSlide {
                    id: slide
                    required property string modelData
                    required property int index
                    readonly property bool given: bar.mine.indexOf(slide.modelData) >= 0
                    readonly property color accent: Tokens.palette.accent
                    width: 42
                    height: 42
                    offset: Qt.point(0, 10)
                    duration: 240 + 30 * slide.index
                    Pressable {
                        id: cell
                        objectName: "reaction-" + slide.modelData
                        width: 42
                        height: 42
                        pressedScale: 0.82
                        shape: "stadium"
                        label: ChatVisuals.emojiLabel(slide.modelData)
                        onClicked: bar.choose("react:" + slide.modelData)
                        Rectangle {
                            anchors.fill: parent
                            radius: 21
                            color: slide.given ? Qt.rgba(slide.accent.r, slide.accent.g, slide.accent.b, 0.14) : "transparent"
                            border.width: slide.given ? 1 : 0
                            border.color: Qt.rgba(slide.accent.r, slide.accent.g, slide.accent.b, 0.55)
                        }
                        EmojiView {
                            anchors.centerIn: parent
                            width: 30
                            height: 30
                            size: 30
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
                width: 42
                height: 42
                pressedScale: 0.82
                label: "更多表情"
                shape: "stadium"
                onClicked: bar.choose("react-more")
                Rectangle {
                    anchors.fill: parent
                    radius: 21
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
