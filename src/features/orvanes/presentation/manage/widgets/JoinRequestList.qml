pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Orvanes

// The shown join requests, 8 apart.
Column {
    id: root
    required property JoinRequestsController controller
    readonly property int count: rows.count

    spacing: 8
    Repeater {
        id: rows
        model: root.controller.rows
        delegate: JoinRequestRow {
            width: root.width
            onApprove: function (requestId) { root.controller.approve(requestId) }
            onReject: function (requestId) { root.controller.reject(requestId) }
        }
    }
}
