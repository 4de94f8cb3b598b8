import QtQuick
import Orvane.Design
import Orvane.Tasks

// Item cards held in fixed states: ready, mid-drag, sealed, failed, blocked
// and awaiting a co-signature.
Flickable {
    id: page
    contentWidth: width
    contentHeight: column.implicitHeight + 48
    boundsBehavior: Flickable.StopAtBounds
    Accessible.role: Accessible.Pane
    Accessible.name: "条目卡片"

    Rectangle { anchors.fill: parent; color: Tokens.palette.background; z: -1 }

    readonly property var mine: ({ id: "me", userId: "me", displayName: "林晓", confirmedAt: "2026-03-07T09:05:00Z" })

    Column {
        id: column
        x: Math.max(16, (page.width - width) / 2)
        y: 24
        width: Math.min(560, page.width - 32)
        spacing: 16

        TaskItemCard {
            width: parent.width
            isNext: true
            item: ({ id: "a", kind: "ACTION", currentVersion: 1, content: { title: "检查配电箱", text: "确认所有空开处于断开状态，并拍照留存。" }, canConfirm: true })
        }
        TaskItemCard {
            id: midDrag
            width: parent.width
            isNext: true
            item: ({ id: "b", kind: "ACTION", currentVersion: 2, edited: true, content: { text: "关闭总阀门，等待压力表归零。" }, canConfirm: true })
            // Held at 55 % once the card (and its controller) have their width.
            function hold() {
                if (midDrag.width <= 100)
                    return
                if (midDrag.controller.dragging)
                    midDrag.controller.dragCancel()
                midDrag.controller.dragStart(0)
                midDrag.controller.dragUpdate(-0.55 * (midDrag.width - 76))
            }
            onWidthChanged: Qt.callLater(midDrag.hold)
        }
        TaskItemCard {
            width: parent.width
            myUserId: "me"
            myDisplayName: "林晓"
            item: ({ id: "c", kind: "PRECONDITION", currentVersion: 1, content: { title: "到场签到", text: "抵达现场后签到。" },
                     confirmed: true, myConfirmationId: "me", canRevokeOwn: true, activeConfirmations: [page.mine] })
        }
        TaskItemCard {
            width: parent.width
            isFinal: true
            phase: "failed"
            lastError: ({ code: "ITEM_VERSION_CONFLICT", message: "条目已被修改" })
            item: ({ id: "d", kind: "FINAL_CONFIRMATION", currentVersion: 3, content: { text: "负责人最终确认。" }, canConfirm: true })
        }
        TaskItemCard {
            width: parent.width
            blockedReason: "先完成前置条件"
            item: ({ id: "e", kind: "ACTION", currentVersion: 1, content: { text: "通电测试。" } })
        }
        TaskItemCard {
            width: parent.width
            isNext: true
            item: ({ id: "f", kind: "ACTION", currentVersion: 1, content: { text: "两人复核读数。" }, canConfirm: true,
                     activeConfirmations: [{ userId: "u2", displayName: "阿强", confirmedAt: "2026-03-07T08:00:00Z" }] })
        }
    }
}
