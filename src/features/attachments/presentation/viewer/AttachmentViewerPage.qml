pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// The full-screen image viewer over a black barrier: pages swiped sideways,
// pinch and double tap to zoom, swipe down to close, and "用其他应用打开".
OrvaneModalRoute {
    id: route
    objectName: "attachment-viewer"
    property string scope: ""
    property attachmentList images
    property int initialIndex: 0

    transitionMs: 220
    reverseTransitionMs: 200
    barrierDismissible: false
    barrierLabel: "图片查看器"

    // What the pages fetch through.
    AttachmentServicesHandle { id: servicesHandle }
    AttachmentViewerState {
        id: viewerState
        onCloseRequested: route.dismiss()
    }
    Component.onCompleted: {
        viewerState.scope = route.scope
        viewerState.images = route.images
        viewerState.setInitialIndex(route.initialIndex)
        pages.currentIndex = viewerState.index
        pages.forceActiveFocus()
    }

    // "用其他应用打开": the same opener as everywhere, asking before a program or a script.
    RiskyFileOpener {
        id: opener
        context: route
        services: servicesHandle.controller
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: viewerState.backdropOpacity * route.position
    }

    Item {
        id: content
        width: route.width
        height: route.height
        opacity: route.position
        y: viewerState.dragOffset
        Behavior on y {
            enabled: !viewerState.dragging
            NumberAnimation { duration: 220; easing.type: Easing.OutCubic }
        }

        ListView {
            id: pages
            objectName: "viewer-pages"
            anchors.fill: parent
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            highlightMoveDuration: 0
            boundsBehavior: Flickable.StopAtBounds
            interactive: !viewerState.panEnabled && !viewerState.dragging
            model: viewerState.images.values
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: "图片"
            Keys.onLeftPressed: pages.decrementCurrentIndex()
            Keys.onRightPressed: pages.incrementCurrentIndex()
            Keys.onEscapePressed: route.dismiss()
            onCurrentIndexChanged: viewerState.pageChanged(currentIndex)
            delegate: ViewerImage {
                width: pages.width
                height: pages.height
                scope: route.scope
                viewerState: viewerState
                services: servicesHandle.controller
            }
        }

        // Raw pointer events of the whole page for the swipe-down: each
        // handler follows one pointer without taking it from the pages.
        PointHandler {
            onActiveChanged: active ? viewerState.pointerDown(point.position.x, point.position.y) : viewerState.pointerUp()
            onPointChanged: if (active) viewerState.pointerMove(point.position.x, point.position.y)
            onCanceled: viewerState.pointerCancel()
        }
        PointHandler {
            onActiveChanged: active ? viewerState.pointerDown(point.position.x, point.position.y) : viewerState.pointerUp()
            onCanceled: viewerState.pointerCancel()
        }

        Item {
            id: bar
            objectName: "viewer-bar"
            x: 12
            y: 8
            width: parent.width - 24
            height: 48
            opacity: viewerState.barsVisible ? 1 : 0
            enabled: viewerState.barsVisible
            Behavior on opacity {
                NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
            }

            ViewerButton {
                id: close
                objectName: "viewer-close"
                anchors.verticalCenter: parent.verticalCenter
                icon: "close"
                label: "关闭"
                onTapped: route.dismiss()
            }
            Column {
                anchors.left: close.right
                anchors.leftMargin: 12
                anchors.right: share.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: viewerState.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    objectName: "viewer-info"
                    width: parent.width
                    text: viewerState.infoLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Qt.rgba(1, 1, 1, 0.7)
                    font.pixelSize: 12
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            ViewerButton {
                id: share
                objectName: "viewer-share"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                icon: "share"
                label: "用其他应用打开"
                active: !opener.opening
                onTapped: opener.openExternally(route.scope, viewerState.current)
            }
        }
    }
}
