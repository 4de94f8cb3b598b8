import QtQuick
import Orvane.Widgets

// Opens the members page or the join-requests page of a space over the page
// an item lies on; `joinRequestsClosed` tells that the latter has closed.
QtObject {
    id: routes
    signal joinRequestsClosed()

    function open(context: Item, page: Component, name: string, orvaneId: string) {
        const nav = OrvaneModals.navigatorOf(context)
        if (!nav)
            return
        const promise = nav.orvaneRoute(page, name, {"orvaneId": orvaneId})
        if (promise && name === "orvane-join-requests")
            promise.then(function () { routes.joinRequestsClosed() })
    }
}
