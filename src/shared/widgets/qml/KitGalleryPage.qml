import QtQuick
import Orvane.Design
import Orvane.Widgets

// The gallery's page: one section per part of the kit, in the order of the list.
Flickable {
    id: page
    property OrvaneRoute route: null

    // One line per section; other parts of the kit add theirs here.
    readonly property list<Component> sections: [
        Component { GalleryButtons {} },
        Component { GalleryForms {} },
        Component { GalleryFrames {} },
        Component { GalleryPickers {} },
        Component { GalleryDialogs {} },
        Component { GalleryMenus {} },
        Component { GallerySheets {} },
        Component { GalleryRoute {} },
        Component { GallerySmallWidgets {} }
    ]

    function openDemo(name) {
        for (let i = 0; i < sectionRepeater.count; ++i) {
            const section = sectionRepeater.itemAt(i).item
            if (section && section.openDemo(name))
                return true
        }
        return false
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 64
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "组件库"

    Column {
        id: column
        x: Math.max(16, (page.width - width) / 2)
        y: 24
        width: Math.min(page.width - 32, 1100)
        spacing: 12
        VurirePageTitle {
            title: "组件库"
            subtitle: "每个部件的外观与状态，浅色与深色主题各一份。"
            compact: page.width < 600
            count: page.sections.length
        }
        Repeater {
            id: sectionRepeater
            model: page.sections
            Loader {
                required property Component modelData
                width: column.width
                sourceComponent: modelData
            }
        }
    }
}
