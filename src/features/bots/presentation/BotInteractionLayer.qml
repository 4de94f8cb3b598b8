pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// What the host puts above the pages: the pill and the sheet.
Item {
    id: root
    // Null for a moment while the session that owns it is replaced.
    required property GlobalBotInteractionHostController controller
    property real topInset: 0

    BotPendingPill {
        visible: root.controller ? root.controller.pillVisible : false
        x: 16 + Math.max(0, (root.width - 32 - width) / 2)
        y: root.topInset + 8
        width: Math.min(460, root.width - 32)
        text: root.controller ? root.controller.pillText : ""
        approval: root.controller ? root.controller.pillApproval : false
        onOpen: if (root.controller) root.controller.openPill()
    }

    Item {
        anchors.fill: parent
        visible: !!root.controller && !!root.controller.sheet
        MouseArea {
            anchors.fill: parent
            onClicked: if (root.controller) root.controller.sheetClosed()
            Accessible.role: Accessible.Button
            Accessible.name: "关闭"
            Rectangle {
                anchors.fill: parent
                color: "black"
                opacity: 0.36
            }
        }
        KitPageHost {
            ready: !!root.controller && !!root.controller.sheet
            width: Math.min(540, root.width) - 20
            height: root.height * 0.86
            x: (root.width - width) / 2
            y: root.height - height - 10
            BotInteractionSheet {
                sheet: root.controller.sheet
                onMinimize: root.controller.sheetClosed()
            }
        }
    }
}
