pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.Settings

// The cached pictures of a page full screen over black: swiped sideways,
// pinched or scrolled up to five times and panned through the attachments'
// viewer zoom, closed by a tap on the picture.
OrvaneModalRoute {
    id: route
    objectName: "local-image-viewer"
    // The page whose files are shown.
    property CacheCategoryController page: null
    property int startIndex: 0

    transitionMs: 200
    reverseTransitionMs: 180
    barrierDismissible: false
    barrierLabel: "图片查看器"

    LocalImageViewerState {
        id: viewerState
    }
    Component.onCompleted: {
        pages.currentIndex = viewerState.showPage(route.page, route.startIndex)
        pages.positionViewAtIndex(pages.currentIndex, ListView.Beginning)
        pages.forceActiveFocus()
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: route.position
    }

    Item {
        width: route.width
        height: route.height
        opacity: route.position

        ListView {
            id: pages
            objectName: "local-viewer-pages"
            anchors.fill: parent
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            model: viewerState.paths
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: "图片"
            Keys.onLeftPressed: pages.decrementCurrentIndex()
            Keys.onRightPressed: pages.incrementCurrentIndex()
            Keys.onEscapePressed: route.dismiss()
            onCurrentIndexChanged: viewerState.setIndex(pages.currentIndex)
            interactive: !viewerState.zoom.panEnabled
            delegate: Item {
                id: page
                required property int index
                required property string modelData
                // Only the shown page is ever zoomed: the others rest at the fitted size.
                readonly property viewerTransform transformation: page.index === viewerState.index
                                                                  ? viewerState.zoom.currentTransform
                                                                  : viewerState.zoom.transformOf(page.index)
                width: pages.width
                height: pages.height
                clip: true
                Accessible.role: Accessible.Graphic
                Accessible.name: viewerState.name

                Image {
                    id: picture
                    objectName: "local-viewer-image-" + page.index
                    width: page.width
                    height: page.height
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    autoTransform: true
                    source: "file://" + page.modelData
                    sourceSize.width: Math.max(1, page.width * 2)
                    sourceSize.height: Math.max(1, page.height * 2)
                    transformOrigin: Item.TopLeft
                    scale: page.transformation.scale
                    x: page.transformation.x
                    y: page.transformation.y
                }
                AttachmentGlyph {
                    anchors.centerIn: parent
                    visible: picture.status === Image.Error
                    width: 48
                    height: 48
                    size: 48
                    name: "broken-image"
                    color: Qt.rgba(1, 1, 1, 0.54)
                }

                // Pinch and scroll zoom about the fingers or the pointer, a
                // drag pans a zoomed picture, a tap closes the viewer.
                PinchHandler {
                    target: null
                    property viewerTransform start
                    onActiveChanged: {
                        if (active) {
                            start = page.transformation
                            viewerState.zoom.interactionStarted()
                        } else {
                            viewerState.zoom.interactionEnded()
                        }
                    }
                    onActiveScaleChanged: {
                        if (active)
                            viewerState.zoom.pinch(page.index, start, activeScale, centroid.position.x, centroid.position.y)
                    }
                }
                DragHandler {
                    target: null
                    enabled: viewerState.zoom.panEnabled
                    property real startX: 0
                    property real startY: 0
                    onActiveChanged: if (active) {
                        startX = page.transformation.x
                        startY = page.transformation.y
                    }
                    onTranslationChanged: if (active)
                        viewerState.zoom.setTransform(page.index, page.transformation.scale,
                                                      startX + translation.x, startY + translation.y)
                }
                WheelHandler {
                    target: null
                    onWheel: (event) => {
                        viewerState.zoom.zoomAt(page.index, event.angleDelta.y > 0 ? 1.15 : 1 / 1.15,
                                                point.position.x, point.position.y)
                    }
                }
                TapHandler {
                    onTapped: route.dismiss()
                }
            }
        }

        Item {
            objectName: "local-viewer-bar"
            x: 12
            y: 8
            width: parent.width - 24
            height: 48

            Text {
                anchors.left: parent.left
                anchors.right: counter.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: viewerState.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: "white"
                font.pixelSize: 15
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                id: counter
                objectName: "local-viewer-position"
                anchors.right: close.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: viewerState.position
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.7)
                font: Tokens.numberFont(13, 500)
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            TactileIconButton {
                id: close
                objectName: "local-viewer-close"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                size: 40
                icon: "close"
                iconColor: "white"
                label: "关闭"
                onClicked: route.dismiss()
            }
        }
    }
}
