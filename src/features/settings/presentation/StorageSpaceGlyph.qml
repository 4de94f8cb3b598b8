import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// A row's icon by name: a kit icon when the kit draws it, else one of the
// attachment glyphs (wave, film, document, photo-library).
Item {
    id: glyph
    property string name: ""
    property color color: "black"
    property real size: 20
    implicitWidth: glyph.size
    implicitHeight: glyph.size
    Accessible.ignored: true

    KitIcon {
        id: kit
        anchors.fill: parent
        visible: kit.known
        name: glyph.name
        color: glyph.color
    }
    AttachmentGlyph {
        anchors.fill: parent
        visible: !kit.known
        size: glyph.size
        name: kit.known ? "" : glyph.name
        color: glyph.color
    }
}
