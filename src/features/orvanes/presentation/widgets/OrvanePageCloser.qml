import QtQuick
import Orvane.Widgets

// Closes the page an item lies on, when its navigator can pop.
QtObject {
    function closePageOf(item: Item) {
        if (OrvaneModals.navigatorOf(item))
            OrvaneModals.navigatorOf(item).maybePop()
    }
}
