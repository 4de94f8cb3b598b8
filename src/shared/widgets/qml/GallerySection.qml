import QtQuick
import Orvane.Design
import Orvane.Widgets

// One section of the gallery: a heading and its samples.
Column {
    id: section
    property string title: ""
    default property alias samples: body.data

    // The section's demos are GalleryDemo objects among its samples; the
    // gallery opens one by name (GalleryDemos.open).
    // Opens a demo of this section by name; true when it had one.
    function openDemo(name: string): bool {
        return GalleryDemos.open(section, name)
    }

    width: parent ? parent.width : 360
    spacing: 8
    VurireSectionTitle {
        title: section.title
        dotColor: Tokens.palette.accent
    }
    Column {
        id: body
        width: parent.width
        spacing: 12
    }
}
