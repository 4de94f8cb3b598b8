pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The first pending requests to join, decided on the spot; nothing at all
// while none is pending.
Column {
    id: root
    required property string orvaneId
    readonly property JoinRequestsCardController controller: handle.controller

    signal allRequested()

    function reload() {
        if (root.controller)
            root.controller.reload()
    }

    objectName: "orvane-join-requests-card"
    visible: root.controller ? root.controller.shown : false
    height: visible ? implicitHeight : 0
    spacing: 8

    JoinRequestsCardHandle {
        id: handle
        key: root.orvaneId
    }

    Row {
        spacing: 8
        KitText {
            id: heading
            text: "加入申请"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Tokens.palette.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        V2Pill {
            objectName: "orvane-join-requests-pill"
            anchors.verticalCenter: heading.verticalCenter
            label: root.controller ? root.controller.pill : ""
            Accessible.name: label
        }
    }
    Repeater {
        model: root.controller ? root.controller.rows : null
        delegate: JoinRequestRow {
            width: root.width
            onApprove: function (requestId) { root.controller.approve(requestId) }
            onReject: function (requestId) { root.controller.reject(requestId) }
        }
    }
    OrvaneButton {
        objectName: "orvane-join-requests-all"
        visible: root.controller ? root.controller.showAll : false
        variant: "soft"
        text: root.controller ? root.controller.showAllLabel : ""
        Accessible.name: text
        onClicked: root.allRequested()
    }
}
