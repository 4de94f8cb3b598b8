pragma ComponentBehavior: Bound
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
        KitGalleryPage {
            id: galleryPage
            onContentHeightChanged: nav.pageContentHeight = galleryPage.contentHeight
            Component.onCompleted: nav.pageContentHeight = galleryPage.contentHeight
        }
    }

    // The page's content height as the page reports it (-1 before it is made).
    property real pageContentHeight: -1
    // The page's full content height, for screenshots of the whole page.
    readonly property real contentHeight: currentRoute && nav.pageContentHeight >= 0 ? nav.pageContentHeight : height

    // Opens one of the demos ("dialog", "menu", "sheet", …) for screenshots.
    function openDemo(name: string) {
        GalleryDemos.open(nav, name)
    }
}
