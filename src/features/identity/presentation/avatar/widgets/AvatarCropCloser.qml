import QtQuick
import Orvane.Widgets

// Closes the crop page an item lies on: with the written file's path, or
// with nothing when the user gives up.
QtObject {
    function accept(item: Item, path: string) {
        const nav = OrvaneModals.navigatorOf(item)
        if (nav)
            nav.pop(path)
    }
    function cancel(item: Item) {
        const nav = OrvaneModals.navigatorOf(item)
        if (nav)
            nav.pop()
    }
}
