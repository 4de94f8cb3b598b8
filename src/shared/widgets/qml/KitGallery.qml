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
        if (!nav.routeAt(0))
            return null
        for (var i = 0; i < nav.routeAt(0).contentParent.children.length; ++i) {
            if (nav.routeAt(0).contentParent.children[i] as KitGalleryPage)
                return nav.routeAt(0).contentParent.children[i] as KitGalleryPage
        }
        return null
    }
    // Opens one of the demos ("dialog", "menu", "sheet", …) for screenshots.
    function openDemo(name: string) {
        if (nav.page())
            nav.page().openDemo(name)
    }
}
