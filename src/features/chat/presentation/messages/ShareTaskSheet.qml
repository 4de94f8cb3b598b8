import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// 分享任务: post the task as a card into the space's hall or to a friend.
// One share at a time; a successful share closes the sheet.
VurireSheet {
    id: sheet
    objectName: "share-task-sheet"
    // Set by the opener.
    property string taskId: ""
    property string orvaneId: ""
    property string orvaneName: "岚驿"

    title: "分享任务"
    subtitle: "非岚驿成员仅可见任务名称"
    heightFactor: 0.7

    body: Component {
        Item {
            id: holder
            // Set by the sheet when it loads its body.
            property VurireSheet sheet: null
            readonly property ShareTaskSheet shareSheet: holder.sheet ? holder.sheet as ShareTaskSheet : null
            width: parent ? parent.width : 400
            implicitHeight: (targets.item ? (targets.item as Item).implicitHeight : 80) + 16
            function done() {
                if (holder.shareSheet && holder.shareSheet.route)
                    holder.shareSheet.route.close(true)
            }
            ShareTaskHandle {
                id: share
                key: holder.shareSheet ? holder.shareSheet.taskId : ""
            }
            FriendsHandle { id: friendsHandle }
            Loader {
                id: targets
                x: 16
                width: parent.width - 32
                active: !!share.controller && !!friendsHandle.controller
                sourceComponent: Component {
                    ShareTaskTargets {
                        controller: share.controller // qmllint disable unqualified
                        friends: friendsHandle.controller // qmllint disable unqualified
                        orvaneId: holder.shareSheet ? holder.shareSheet.orvaneId : "" // qmllint disable unqualified
                        orvaneName: holder.shareSheet ? holder.shareSheet.orvaneName : "" // qmllint disable unqualified
                        onShared: holder.done() // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
