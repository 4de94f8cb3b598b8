import QtQuick
import Orvane.Design
import Orvane.Widgets

// The block shown when a list or page has nothing to show: the sleeping
// mascot with a badge, the title, the body and an optional action.
KeyboardSafeCenter {
    id: root
    property string title: ""
    property string body: ""
    property string actionLabel: ""
    // Whether the page gives an action for the button; it arrives as actionTriggered.
    property bool hasAction: false
    signal actionTriggered()
    property Component actionView: null
    // A kit icon by name (a text glyph is drawn as text).
    property string icon: "envelope"
    property string badgeText: ""

    readonly property bool showsBody: !StateRules.isBlank(root.body)
    readonly property bool showsButton: !root.actionView && root.actionLabel.length > 0 && root.hasAction

    Column {
        id: column
        width: Math.min(400, root.width)
        x: (root.width - width) / 2
        topPadding: 8
        bottomPadding: 8
        leftPadding: 12
        rightPadding: 12
        spacing: 0

        Item {
            width: 84
            height: 80
            anchors.horizontalCenter: parent.horizontalCenter
            OrvaneSprite {
                anchors.centerIn: parent
                width: 64
                height: 64
                size: 64
                mood: "sleepy"
                Accessible.ignored: true
            }
            RoundRect {
                width: 26
                height: 26
                radius: 13
                color: Tokens.palette.card
                x: parent.width - 26 - 2
                y: parent.height - 26 - 4
                // A kit icon by name; a glyph or the badge text otherwise.
                KitIcon {
                    id: badgeIcon
                    visible: badgeIcon.known && !StateRules.badgeShowsText(root.badgeText)
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    name: root.icon
                    color: Tokens.palette.textTertiary
                    Accessible.ignored: true
                }
                Text {
                    visible: !badgeIcon.visible
                    anchors.centerIn: parent
                    readonly property bool asText: StateRules.badgeShowsText(root.badgeText)
                    text: asText ? root.badgeText : root.icon
                    textFormat: Text.PlainText
                    color: asText ? Tokens.palette.accent : Tokens.palette.textTertiary
                    font: asText ? Tokens.labelFont(11, 700) : Tokens.labelFont(14, 500)
                    Accessible.ignored: true
                }
            }
        }
        Item { width: 1; height: 18 }
        Text {
            width: column.width - 24
            text: root.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: Tokens.palette.textPrimary
            font: Tokens.titleFont(18, 600)
            Accessible.role: Accessible.Heading
            Accessible.name: root.title
        }
        Item { width: 1; height: 6; visible: root.showsBody }
        BalancedText {
            id: bodyText
            visible: root.showsBody
            anchors.horizontalCenter: parent.horizontalCenter
            maxWidth: column.width - 24
            text: root.body
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(14, 400)
            lineHeight: 1.55
            Accessible.role: Accessible.StaticText
            Accessible.name: root.body
        }
        Item { width: 1; height: 20; visible: !!root.actionView || root.showsButton }
        Loader {
            active: !!root.actionView
            sourceComponent: root.actionView
            anchors.horizontalCenter: parent.horizontalCenter
        }
        InkButton {
            visible: root.showsButton
            text: root.actionLabel
            buttonHeight: 44
            anchors.horizontalCenter: parent.horizontalCenter
            onClicked: root.actionTriggered()
        }
    }
}
