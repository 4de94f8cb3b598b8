pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// The images waiting to go with the next send, each with its remove control,
// and the add tile while more may be added.
ChatBarSurface {
    id: root
    required property ChatComposerController controller

    objectName: "chat-pending-images-bar"
    Accessible.role: Accessible.List
    Accessible.name: "待发送的图片"

    ListView {
        id: list
        width: parent.width - (root.controller.canAddImages ? 68 : 0)
        height: 60
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: root.controller.pendingImages
        delegate: Item {
            id: tile
            required property int index
            required property string path
            required property bool original
            width: 60
            height: 60
            Accessible.role: Accessible.ListItem
            Accessible.name: "图片 " + (tile.index + 1)

            RoundRect {
                anchors.fill: parent
                radius: 12
                color: Tokens.palette.fill
                clip: true
                Image {
                    id: thumb
                    anchors.fill: parent
                    source: tile.path.length > 0 ? "file://" + tile.path : ""
                    sourceSize.width: 180
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    // A waiting image is shown only here: not kept in the picture cache.
                    cache: false
                }
                KitText {
                    visible: thumb.status === Image.Error || thumb.status === Image.Null
                    anchors.centerIn: parent
                    text: "🖼"
                    font.pixelSize: 22
                }
            }
            RoundRect {
                visible: tile.original
                x: 4
                y: tile.height - height - 4
                width: badge.implicitWidth + 6
                height: badge.implicitHeight + 2
                radius: 4
                color: Qt.rgba(0, 0, 0, 0.62)
                KitText {
                    id: badge
                    anchors.centerIn: parent
                    text: "原图"
                    font.pixelSize: 10
                    font.weight: Font.DemiBold
                    color: "white"
                }
            }
            Pressable {
                objectName: "pending-image-remove-" + tile.index
                x: tile.width - width - 3
                y: 3
                width: 20
                height: 20
                shape: "circle"
                label: "移除图片 " + (tile.index + 1)
                onClicked: {
                    root.controller.removePendingImage(tile.index)
                }
                RoundRect {
                    width: 20
                    height: 20
                    radius: 10
                    color: Qt.rgba(0, 0, 0, 0.66)
                    KitIcon {
                        anchors.centerIn: parent
                        width: 13
                        height: 13
                        name: "close"
                        color: "white"
                    }
                }
            }
        }
    }
    Pressable {
        objectName: "chat-pending-images-add"
        visible: root.controller.canAddImages
        x: Math.min(list.contentWidth, list.width) + 8
        width: 60
        height: 60
        shape: "rounded"
        radius: 12
        label: "添加图片"
        onClicked: {
            root.controller.addImages()
        }
        RoundRect {
            width: 60
            height: 60
            radius: 12
            color: Tokens.palette.fill
            border.width: 1
            border.color: Tokens.palette.divider
            KitIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: "plus"
                color: Tokens.palette.textSecondary
            }
        }
    }
}
