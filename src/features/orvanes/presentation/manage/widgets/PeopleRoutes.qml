import QtQuick
import Orvane.Widgets

// Opens the members page or the join-requests page of a space over the page
// an item lies on; `joinRequestsClosed` tells that the latter has closed.
QtObject {
    id: routes
    signal joinRequestsClosed()

    function open(context: Item, page: Component, name: string, orvaneId: string) {
        if (!OrvaneModals.navigatorOf(context))
            return
        routes.route.pageComponent = page
        routes.route.name = name
        routes.route.key = orvaneId
        routes.route.push(context)
    }
    readonly property OrvanePush route: OrvanePush {
        ModalProperty { name: "orvaneId"; value: routes.route.key }
        onClosed: {
            if (routes.route.name === "orvane-join-requests")
                routes.joinRequestsClosed()
        }
    }
}
