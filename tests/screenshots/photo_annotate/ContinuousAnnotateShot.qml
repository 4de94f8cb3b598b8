import QtQuick
import Orvane.Widgets
import Orvane.ImagePainter
import Orvane.PhotoAnnotate

// The continuous page as the hub pushes it. Its demos: "drawn" (a caption and
// the watermark on the first photo, the pen's colours and widths showing) and
// "watermark" (the watermark sheet open).
OrvaneNavigator {
    id: root
    property string opening: ""
    property string demo: ""
    initialPage: Component {
        Item {}
    }
    Component {
        id: continuousPage
        ContinuousAnnotatePage {}
    }
    OrvanePush {
        id: continuousRoute
        pageComponent: continuousPage
        name: "photo-annotate-continuous"
        modal: true
        ModalProperty { name: "opening"; value: root.opening }
    }
    Component.onCompleted: Qt.callLater(() => continuousRoute.push(root))
    ContinuousAnnotatePageHandle {
        id: handle
        key: root.opening
    }
    function run(): void {
        const c = handle.controller
        if (!c || c.bodyState !== ContinuousAnnotatePageController.Ready)
            return
        if (root.demo === "drawn") {
            c.setTool(PaintModes.FreeStyle)
            c.addText(Qt.point(560, 300), "此处漏水")
            c.applyWatermarkAnswer(7)
        } else if (root.demo === "watermark") {
            c.editWatermark()
        }
        root.demo = ""
    }
    function openDemo(name: string): void {
        root.demo = name
        root.run()
    }
    Connections {
        target: handle.controller
        function onBodyChanged() { root.run() }
    }
}
