import QtQuick
import Orvane.Widgets
import Orvane.Attachments
import Orvane.ImagePainter

// The annotation page as the draft field pushes it; its demos switch to the
// text tool (the hint line) or open the watermark sheet.
OrvaneNavigator {
    id: root
    property string path: ""
    property string fileName: ""
    initialPage: Component {
        AnnotationPage {
            path: root.path
            fileName: root.fileName
        }
    }
    AnnotationPageHandle {
        id: handle
        key: root.path.length + ":" + root.path + root.fileName
    }
    function openDemo(name: string): void {
        if (!handle.controller)
            return
        if (name === "text")
            handle.controller.selectTool(PaintModes.Text)
        else if (name === "sheet")
            handle.controller.askWatermark()
    }
}
