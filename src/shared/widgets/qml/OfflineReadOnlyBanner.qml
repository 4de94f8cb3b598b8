pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets

// The offline pill: says the client is read-only and how old the shown data
// is, offers "重连" and "收起", and probes the service until it is back. It
// holds its controller while it is shown.
Item {
    id: host
    implicitHeight: body.implicitHeight
    height: implicitHeight

    OfflineBannerHandle { id: handle }
    KitPageHost {
        id: body
        width: host.width
        ready: !!handle.controller
        OfflineReadOnlyBannerBody {
            controller: handle.controller
        }
    }
}
