// The sheet shown after images were picked, before they join the composer:
// page through them, drop or annotate any, choose 原图, confirm. Opened as
// the content of a bottom sheet (from C++, or an OrvaneBottomSheet with
// `media` and `actionLabel` given as ModalProperty entries); it decides
// {media: [{path, name, mimeType}], original}, or is dismissed.
pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Chat

VurireSheet {
    id: sheet

    property var media: []
    property string actionLabel: "添加"
    readonly property ImageSendPreviewController controller: preview

    title: preview.title
    maxHeightFactor: 0.8

    ImageSendPreviewController {
        id: preview
        actionLabel: sheet.actionLabel
        Component.onCompleted: preview.setMediaList(sheet.media)
    }
    onMediaChanged: preview.setMediaList(sheet.media)

    AnnotationOpening {
        id: opener
        context: sheet
        // The key is the image's index when the page opened.
        onFinished: (key, path, result) => preview.replaceAnnotated(parseInt(key), path, result)
    }

    function annotate() {
        opener.openAnnotationPage(preview.currentName, preview.currentPath, "" + preview.currentIndex)
    }

    body: Component {
        Column {
            id: bodyColumn
            spacing: 10
            bottomPadding: 16

            ListView {
                id: pages
                objectName: "chat-image-pages"
                x: 16
                width: bodyColumn.width - 32
                height: (sheet.route ? sheet.route.height : 800) * (preview.count === 1 ? 0.55 : 0.46)
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 220
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                cacheBuffer: Math.max(0, width * 2)
                model: preview.paths
                currentIndex: preview.currentIndex
                onCurrentIndexChanged: preview.currentIndex = pages.currentIndex
                Accessible.role: Accessible.List
                Accessible.name: "待发送的图片"
                delegate: Item {
                    id: page
                    required property int index
                    required property string modelData
                    width: page.ListView.view.width
                    height: page.ListView.view.height
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "第 " + (page.index + 1) + " 张图片"

                    // Shown whole with its own corners rounded; decoded here,
                    // never kept in the picture cache.
                    ChatRoundedImage {
                        objectName: "chat-image-page-picture"
                        anchors.fill: parent
                        fit: true
                        radius: 18
                        decodeWidth: 1200
                        placeholder: Tokens.palette.fill
                        source: "file://" + page.modelData
                    }
                    Pressable {
                        objectName: "chat-image-remove-" + page.index
                        visible: preview.canRemove
                        anchors.top: parent.top
                        anchors.right: parent.right
                        anchors.margins: 8
                        width: 30
                        height: 30
                        shape: "circle"
                        label: "移除这张图片"
                        onClicked: {
                            preview.currentIndex = page.index
                            preview.removeCurrent()
                            page.ListView.view.positionViewAtIndex(preview.currentIndex, ListView.Beginning)
                        }
                        RoundRect {
                            anchors.fill: parent
                            radius: 15
                            color: Qt.rgba(0, 0, 0, 0.5)
                        }
                        KitIcon {
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            name: "close"
                            color: "white"
                        }
                    }
                }
            }

            ListView {
                id: thumbs
                objectName: "chat-image-thumbs"
                visible: preview.count >= 2
                x: 16
                width: bodyColumn.width - 32
                height: visible ? 54 : 0
                orientation: ListView.Horizontal
                spacing: 6
                model: preview.paths
                Accessible.role: Accessible.List
                Accessible.name: "缩略图"
                delegate: Pressable {
                    id: thumb
                    required property int index
                    required property string modelData
                    width: 54
                    height: 54
                    shape: "rounded"
                    radius: 8
                    label: "查看第 " + (thumb.index + 1) + " 张"
                    onClicked: preview.currentIndex = thumb.index
                    ChatRoundedImage {
                        objectName: "chat-image-thumb-picture"
                        anchors.fill: parent
                        radius: 8
                        decodeWidth: 160
                        placeholder: Tokens.palette.fill
                        source: "file://" + thumb.modelData
                    }
                    RoundRect {
                        anchors.fill: parent
                        radius: 8
                        color: "transparent"
                        border.width: 2
                        border.color: thumb.index === preview.currentIndex ? Tokens.palette.accent : "transparent"
                        Behavior on border.color {
                            ColorAnimation {
                                duration: 160
                            }
                        }
                    }
                }
            }
            Row {
                x: 16
                width: bodyColumn.width - 32
                spacing: 10
                Pressable {
                    id: original
                    objectName: "chat-image-original"
                    width: originalRow.implicitWidth
                    height: 32
                    label: "原图"
                    Accessible.checkable: true
                    Accessible.checked: preview.fullSize
                    onClicked: preview.toggleFullSize()
                    Row {
                        id: originalRow
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        Item {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            KitIcon {
                                visible: preview.fullSize
                                anchors.fill: parent
                                name: "check-circle"
                                color: Tokens.palette.accent
                            }
                            RoundRect {
                                visible: !preview.fullSize
                                anchors.fill: parent
                                anchors.margins: 2
                                radius: width / 2
                                color: "transparent"
                                border.width: 1.6
                                border.color: Tokens.palette.textTertiary
                            }
                        }
                        KitText {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "原图"
                            color: Tokens.palette.textPrimary
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                        }
                    }
                }
                KitText {
                    anchors.verticalCenter: original.verticalCenter
                    width: parent.width - original.width - 10
                    text: preview.hint
                    color: Tokens.palette.textTertiary
                    font.pixelSize: 12
                }
            }

            Row {
                x: 16
                width: bodyColumn.width - 32
                spacing: 10
                QuietButton {
                    objectName: "chat-image-annotate"
                    width: (parent.width - 10) / 2
                    buttonHeight: 48
                    text: "标注"
                    icon: "edit"
                    onClicked: sheet.annotate()
                }
                OrvaneButton {
                    objectName: "chat-image-send"
                    width: (parent.width - 10) / 2
                    height: 48
                    text: preview.confirmLabel
                    onClicked: {
                        if (sheet.route)
                            sheet.route.close(preview.resultMap())
                    }
                }
            }
        }
    }
}
