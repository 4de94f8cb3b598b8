import QtQuick
import Orvane.Attachments

// The photo a lost camera capture left behind, inside the dialog that offers it.
Item {
    id: content
    property string path: ""
    width: parent ? parent.width : 380
    implicitHeight: 260
    height: implicitHeight
    Accessible.role: Accessible.Graphic
    Accessible.name: "刚才拍的照片"

    AttachmentPicture {
        objectName: "recovered-photo"
        anchors.fill: parent
        source: content.path
        decodeWidth: 720
        fit: true
        radius: 12
    }
}
