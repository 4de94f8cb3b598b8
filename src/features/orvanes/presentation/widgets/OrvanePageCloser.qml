import QtQuick
import Orvane.Widgets

// Closes the page an item lies on, when its navigator can pop.
QtObject {
    function closePageOf(item: Item) {
        const nav = OrvaneModals.navigatorOf(item)
        if (nav)
            nav.maybePop()
    }
}
