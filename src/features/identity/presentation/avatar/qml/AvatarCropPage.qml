import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Identity

// Frames one photo in a circle: drag to move, wheel or pinch to zoom. Pops
// with the written 512 × 512 PNG's path, or with nothing when cancelled.
Item {
    id: page
    required property string imagePath
    required property string workDirectory

    AvatarCropCloser {
        id: closer
    }

    AvatarCropController {
        id: crop
        imagePath: page.imagePath
        workDirectory: page.workDirectory
        availableWidth: Math.min(560, page.width)
        onAccepted: function (path) { closer.accept(page, path) }
    }
    Component.onCompleted: crop.load()

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true
        interactive: !drag.active

        Column {
            id: column
            y: 24
            width: Math.min(560, parent.width)
            x: (parent.width - width) / 2
            spacing: 20

            Text {
                objectName: "avatar-crop-title"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "调整头像"
                textFormat: Text.PlainText
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Item {
                id: square
                objectName: "avatar-crop-square"
                anchors.horizontalCenter: parent.horizontalCenter
                width: crop.side
                height: crop.side
                clip: true
                activeFocusOnTab: true
                Accessible.role: Accessible.Graphic
                Accessible.name: "调整头像"
                Keys.onLeftPressed: crop.pan(10, 0)
                Keys.onRightPressed: crop.pan(-10, 0)
                Keys.onUpPressed: crop.pan(0, 10)
                Keys.onDownPressed: crop.pan(0, -10)
                Keys.onPressed: function (event) {
                    if (event.key === Qt.Key_Plus || event.key === Qt.Key_Equal) {
                        crop.zoomAt(1.1, square.width / 2, square.height / 2)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Minus) {
                        crop.zoomAt(1 / 1.1, square.width / 2, square.height / 2)
                        event.accepted = true
                    }
                }

                Rectangle {
                    anchors.fill: parent
                    color: Tokens.palette.fill
                }
                Image {
                    visible: crop.loaded
                    // Shown once; kept out of the picture cache so nothing outlives the page.
                    cache: false
                    source: crop.imageUrl
                    sourceSize: crop.decodedSize
                    x: crop.imageX
                    y: crop.imageY
                    width: crop.imageWidth
                    height: crop.imageHeight
                    smooth: true
                    asynchronous: false
                    autoTransform: true
                }
                AvatarCropMask {
                    anchors.fill: parent
                    visible: crop.loaded
                }
                OrvaneLoadingIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: !crop.loaded && !crop.failed
                }
                Text {
                    objectName: "avatar-crop-failed"
                    anchors.fill: parent
                    anchors.margins: 12
                    visible: crop.failed
                    text: "无法打开这张图片，请换一张再试。"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 13
                    color: Tokens.palette.danger
                    Accessible.name: text
                }
                DragHandler {
                    id: drag
                    target: null
                    enabled: crop.loaded
                    property point last: Qt.point(0, 0)
                    onActiveChanged: last = centroid.position
                    onCentroidChanged: {
                        if (!active)
                            return
                        crop.pan(centroid.position.x - last.x, centroid.position.y - last.y)
                        last = centroid.position
                    }
                }
                WheelHandler {
                    enabled: crop.loaded
                    target: null
                    onWheel: function (event) {
                        crop.zoomAt(event.angleDelta.y > 0 ? 1.1 : 1 / 1.1, point.position.x, point.position.y)
                    }
                }
                PinchHandler {
                    enabled: crop.loaded
                    target: null
                    property real lastScale: 1
                    onActiveChanged: lastScale = 1
                    onActiveScaleChanged: {
                        crop.zoomAt(activeScale / lastScale, centroid.position.x, centroid.position.y)
                        lastScale = activeScale
                    }
                }
            }

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                V2EditorSoftButton {
                    objectName: "avatar-crop-cancel"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "取消"
                    onTriggered: closer.cancel(page)
                }
                // Like every primary action of the editor kit: only while online.
                V2EditorPrimaryButton {
                    objectName: "avatar-crop-confirm"
                    label: "使用这张"
                    busy: crop.busy
                    hasAction: crop.canConfirm
                    onTriggered: crop.confirm()
                }
            }
        }
    }
}
