import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// One photo of the filmstrip, decoded on a worker at 140 px wide; a picture
// icon stands in while it cannot be shown. The current one has a white frame,
// a photo annotated here or saved before a green check.
Pressable {
    id: thumb
    required property string itemId
    required property int position
    required property string fileName
    required property string source
    required property bool selected
    required property bool done

    label: thumb.fileName
    shape: "rounded"
    radius: 8
    implicitWidth: 44
    implicitHeight: 44
    Accessible.selectable: true
    Accessible.selected: thumb.selected

    Item {
        anchors.fill: parent
        RoundRect {
            anchors.fill: parent
            radius: 8
            color: Qt.rgba(1, 1, 1, 0.06)
            // HEIC photos too, which an Image cannot read.
            AttachmentPicture {
                id: picture
                anchors.fill: parent
                source: thumb.source
                decodeWidth: 140
                radius: 8
            }
            KitIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: picture.status !== AttachmentPicture.Status.ready
                name: "image"
                color: Qt.rgba(1, 1, 1, 0.3)
            }
        }
        RoundRect {
            anchors.fill: parent
            radius: 8
            color: "transparent"
            border.width: thumb.selected ? 2 : 1
            border.color: thumb.selected ? "white" : Qt.rgba(1, 1, 1, 0.14)
            Behavior on border.width { NumberAnimation { duration: 140 } }
            Behavior on border.color { ColorAnimation { duration: 140 } }
        }
        RoundRect {
            visible: thumb.done
            width: 14
            height: 14
            radius: 7
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 3
            color: "#10B981"
            KitIcon {
                anchors.centerIn: parent
                width: 10
                height: 10
                name: "check"
                color: "white"
            }
        }
    }
}
