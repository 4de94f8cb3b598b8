pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Orvanes

// The shown members; a tap opens the member's sheet.
Column {
    id: root
    required property OrvaneMembersController controller
    readonly property int count: rows.count

    PageActions {
        id: actions
        context: root
        onChosen: function (action, value) {
            if (action === "role")
                root.controller.changeRole(value)
            else if (action === "remove")
                root.controller.removeMember(value)
        }
    }
    Repeater {
        id: rows
        model: root.controller.rows
        delegate: MemberListRow {
            width: root.width
            onTapped: function (userId) {
                const sheet = root.controller.sheetFor(userId)
                if (sheet.title)
                    actions.sheet(userId, sheet.title, sheet.message, sheet.entries, sheet)
            }
        }
    }
}
