import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Previews

// The card itself: 244 wide, radius 16, an image area of 126 when the
// preview has an image, then the site name, title and description.
Pressable {
    id: root
    objectName: "link-preview-" + root.controller.link
    required property LinkPreviewController controller
    property bool own: false
    signal activated()

    width: 244
    implicitWidth: 244
    implicitHeight: frame.height
    pressedScale: 0.98
    label: root.controller.title.length > 0 ? root.controller.title : root.controller.siteName
    onClicked: root.activated()

    readonly property color titleColor: root.own ? "white" : Tokens.palette.textPrimary
    readonly property color descriptionColor: root.own ? Qt.rgba(1, 1, 1, 0.82) : Tokens.palette.textSecondary
    readonly property font siteFont: Tokens.labelFont(10.5, 600)
    readonly property color siteColor: root.own ? Qt.rgba(1, 1, 1, 0.66) : Tokens.palette.textTertiary

    RoundRect {
        id: frame
        width: 244
        height: column.height
        radius: 16
        color: root.own ? Qt.rgba(1, 1, 1, 0.14) : Tokens.palette.card
        border.width: 1
        border.color: root.own ? Qt.rgba(1, 1, 1, 0.18) : Tokens.palette.divider
        clip: true

        Column {
            id: column
            width: parent.width

            Item {
                visible: root.controller.hasImage
                width: parent.width
                height: visible ? 126 : 0
                clip: true
                Rectangle {
                    anchors.fill: parent
                    visible: image.status !== Image.Ready
                    color: root.own ? Qt.rgba(1, 1, 1, 0.1) : Tokens.palette.card
                    // A small globe: the outline, a meridian and the equator.
                    Item {
                        id: globe
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        readonly property color ink: root.own ? Qt.rgba(1, 1, 1, 0.55) : Tokens.palette.textTertiary
                        RoundRect {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: width / 2
                            color: "transparent"
                            border.width: 1.6
                            border.color: globe.ink
                        }
                        RoundRect {
                            anchors.centerIn: parent
                            width: 9
                            height: 20
                            radius: width / 2
                            color: "transparent"
                            border.width: 1.6
                            border.color: globe.ink
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 20
                            height: 1.6
                            color: globe.ink
                        }
                    }
                }
                Image {
                    id: image
                    anchors.fill: parent
                    source: root.controller.imageSource
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    cache: false
                    sourceSize.width: 488
                }
            }

            Item {
                width: parent.width
                height: texts.height + 9 + 11
                Column {
                    id: texts
                    x: 12
                    y: 9
                    width: parent.width - 24
                    KitText {
                        visible: text.length > 0
                        width: parent.width
                        text: root.controller.siteName
                        textFormat: Text.PlainText
                        font.family: root.siteFont.family
                        font.pointSize: root.siteFont.pointSize
                        font.weight: root.siteFont.weight
                        font.letterSpacing: 0.4
                        color: root.siteColor
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Accessible.name: text
                    }
                    Item {
                        width: 1
                        height: 3
                        visible: root.controller.siteName.length > 0 && root.controller.title.length > 0
                    }
                    KitText {
                        visible: text.length > 0
                        width: parent.width
                        text: root.controller.title
                        textFormat: Text.PlainText
                        font: Tokens.labelFont(13.5, 600)
                        color: root.titleColor
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        Accessible.name: text
                    }
                    Item {
                        width: 1
                        height: 3
                        visible: root.controller.description.length > 0
                                 && (root.controller.siteName.length > 0 || root.controller.title.length > 0)
                    }
                    KitText {
                        visible: text.length > 0
                        width: parent.width
                        text: root.controller.description
                        textFormat: Text.PlainText
                        font: Tokens.labelFont(12, 400)
                        color: root.descriptionColor
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        maximumLineCount: 2
                        Accessible.name: text
                    }
                }
            }
        }
    }
}
