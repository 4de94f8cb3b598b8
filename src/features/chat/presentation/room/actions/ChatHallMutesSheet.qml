pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "禁言名单": the hall's muted members; "解除" asks, then lifts the mute.
VurireSheet {
    id: sheet
    objectName: "hall-mutes-sheet"
    property HallMutesController mutes: null

    title: "禁言名单"
    subtitle: "长按大厅里的消息可以禁言发言人。"
    heightFactor: 0.62

    body: Component {
        Item {
            id: mutesBody
            readonly property HallMutesController mutes: sheet.mutes
            readonly property int phase: mutesBody.mutes ? mutesBody.mutes.phase : HallMutesController.Loading
            implicitHeight: 420

            V2LoadingList {
                visible: mutesBody.phase === HallMutesController.Loading
                x: 16
                width: mutesBody.width - 32
                itemCount: 3
                minCardHeight: 54
            }
            V2ErrorState {
                visible: mutesBody.phase === HallMutesController.Error
                anchors.fill: parent
                anchors.margins: 16
                title: "没有加载出来"
                onRetry: {
                    if (mutesBody.mutes)
                        mutesBody.mutes.retry()
                }
            }
            V2EmptyState {
                visible: mutesBody.phase === HallMutesController.Empty
                anchors.centerIn: parent
                width: mutesBody.width - 32
                title: "没有人被禁言"
                body: "长按大厅消息可对发言人执行禁言。"
                icon: "🔈"
            }
            GroupedSection {
                id: muteGroup
                visible: mutesBody.phase === HallMutesController.List
                x: 16
                y: 4
                width: mutesBody.width - 32
                Repeater {
                    model: mutesBody.mutes ? mutesBody.mutes.rows : null
                    delegate: GroupedRow {
                        id: muteRow
                        required property string userId
                        required property string name
                        required property string avatarPreset
                        required property string until
                        required property string confirmText
                        objectName: "hall-mute-" + muteRow.userId
                        width: muteGroup.width
                        title: muteRow.name
                        subtitle: muteRow.until
                        Accessible.name: muteRow.name + "，" + muteRow.until
                        leading: Component {
                            UserAvatar {
                                name: muteRow.name
                                spec: muteRow.avatarPreset
                                size: 32
                            }
                        }
                        trailing: Component {
                            QuietButton {
                                id: liftButton
                                text: "解除"
                                buttonHeight: 32
                                Accessible.name: "解除 " + muteRow.name + " 的禁言"
                                onClicked: liftConfirm.open(liftButton)
                                OrvanePopconfirm {
                                    id: liftConfirm
                                    title: muteRow.confirmText
                                    confirmLabel: "解除"
                                    onConfirmed: {
                                        if (mutesBody.mutes)
                                            mutesBody.mutes.unmuteNow(muteRow.userId)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
