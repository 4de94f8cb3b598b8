import QtQuick
import Orvane.Widgets

// The kit gallery (a developer page, opened from the screenshot runner's
// --show switch or from tests): a navigator whose first page shows every
// widget of the kit.
OrvaneNavigator {
    id: nav
    width: 1280
    height: 900
    initialName: "kit-gallery"
    initialPage: Component {
        KitGalleryPage {}
    }

    // The page's full content height, for screenshots of the whole page.
    readonly property real contentHeight: currentRoute && page() ? page().contentHeight : height

    function page(): KitGalleryPage {
        var route = nav.routeAt(0)
        if (!route)
            return null
        var kids = route.contentParent.children
        for (var i = 0; i < kids.length; ++i) {
            var found = kids[i] as KitGalleryPage
            if (found)
                return found
        }
        return null
    }
    // Opens one of the demos ("dialog", "menu", "sheet", …) for screenshots.
    function openDemo(name: string) {
        var p = nav.page()
        if (p)
            p.openDemo(name)
    }
}
