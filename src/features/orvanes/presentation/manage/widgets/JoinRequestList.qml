pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Orvanes

// The shown join requests, 8 apart.
Column {
    id: root
    property JoinRequestsController controller: null
    readonly property int count: rows.count

    spacing: 8
    Repeater {
        id: rows
        model: root.controller ? root.controller.rows : null
        delegate: JoinRequestRow {
            width: root.width
            onApprove: function (requestId) { root.controller.approve(requestId) }
            onReject: function (requestId) { root.controller.reject(requestId) }
        }
    }
}
