import QtQuick
import Orvane.Editor

// The editor kit on a page of its own, with the gallery's margins (the
// widgets module cannot show it: it lives in the editor module).
Flickable {
    id: page
    contentWidth: width
    contentHeight: kit.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "编辑器组件"

    GalleryEditorKit {
        id: kit
        x: Math.max(16, (page.width - width) / 2)
        y: 24
        width: Math.min(520, page.width - 32)
    }
}
