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
    Loader {
        id: body
        width: host.width
        active: !!handle.controller
        sourceComponent: Component {
            OfflineReadOnlyBannerBody {
                // Qt 6.4's tools do not follow a page's ids into a loader's component.
                controller: handle.controller // qmllint disable unqualified
            }
        }
    }
}
