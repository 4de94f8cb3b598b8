import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// One page of the viewer: the thumbnail until the original arrives, then the
// picture fitted, zoomed and panned through the viewer's state.
Item {
    id: root
    required property int index
    required property attachmentValue modelData
    property string scope: ""
    required property AttachmentViewerState viewerState
    // What the picture is fetched through (the viewer page's).
    property AttachmentServicesController services: null

    // Only the shown page is ever zoomed: the others rest at the fitted size.
    readonly property viewerTransform transformation: root.index === root.viewerState.index
                                                      ? root.viewerState.currentTransform
                                                      : root.viewerState.transformOf(root.index)
    property bool springing: false

    clip: true
    Accessible.role: Accessible.Graphic
    Accessible.name: root.modelData.fileName

    ViewerImageSource {
        id: source
        scope: root.scope
        attachment: root.modelData
        services: root.services
        Component.onCompleted: load()
    }

    Connections {
        target: root.viewerState
        function onSpringBack(page: int) {
            if (page === root.index) {
                root.springing = true
                springOff.restart()
            }
        }
    }
    Timer {
        id: springOff
        interval: 240
        onTriggered: root.springing = false
    }

    Image {
        id: picture
        objectName: "viewer-image-" + root.index
        width: root.width
        height: root.height
        fillMode: Image.PreserveAspectFit
        asynchronous: true
        source: source.shown
        sourceSize.width: Math.max(1, width * 2)
        sourceSize.height: Math.max(1, height * 2)
        transformOrigin: Item.TopLeft
        scale: root.transformation.scale
        x: root.transformation.x
        y: root.transformation.y
        Behavior on scale {
            enabled: root.springing
            NumberAnimation { duration: 240; easing.type: Easing.OutCubic }
        }
        Behavior on x {
            enabled: root.springing
            NumberAnimation { duration: 240; easing.type: Easing.OutCubic }
        }
        Behavior on y {
            enabled: root.springing
            NumberAnimation { duration: 240; easing.type: Easing.OutCubic }
        }
    }

    OrvaneLoadingIndicator {
        anchors.centerIn: parent
        visible: !source.hasPicture && source.status === ViewerImageSource.Status.loading
        label: "正在加载原图…"
        size: 56
    }
    Text {
        anchors.centerIn: parent
        visible: !source.hasPicture && source.status === ViewerImageSource.Status.failed
        text: "图片加载失败"
        textFormat: Text.PlainText
        color: Qt.rgba(1, 1, 1, 0.7)
        font.pixelSize: 14
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    PinchHandler {
        target: null
        property viewerTransform start
        onActiveChanged: {
            if (active) {
                start = root.transformation
                root.viewerState.interactionStarted()
            } else {
                root.viewerState.interactionEnded()
            }
        }
        onActiveScaleChanged: {
            if (active)
                root.viewerState.pinch(root.index, start, activeScale, centroid.position.x, centroid.position.y)
        }
    }
    DragHandler {
        target: null
        enabled: root.viewerState.panEnabled
        property real startX: 0
        property real startY: 0
        onActiveChanged: if (active) {
            startX = root.transformation.x
            startY = root.transformation.y
        }
        onTranslationChanged: if (active)
            root.viewerState.setTransform(root.index, root.transformation.scale,
                                          startX + translation.x, startY + translation.y)
    }
    TapHandler {
        onTapped: (eventPoint, button) => root.viewerState.toggleBars()
        onDoubleTapped: (eventPoint, button) => {
            root.viewerState.doubleTap(root.index, eventPoint.pressPosition.x, eventPoint.pressPosition.y)
        }
    }
}
