import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// Back, and once the task is known: share, timeline and edit.
Rectangle {
    id: bar
    required property TaskDetailController controller
    required property DetailActions actions
    property bool canGoBack: false
    objectName: "detail-bottom-bar"
    height: 68
    color: Tokens.palette.panel

    Rectangle { width: parent.width; height: 1; color: Tokens.palette.divider }
    CircleIconButton {
        objectName: "detail-back"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        icon: "back"
        label: "返回"
        visible: bar.canGoBack
        onClicked: bar.actions.pop()
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        visible: bar.controller.hasSnapshot
        CircleIconButton {
            objectName: "detail-share"
            visible: bar.controller.canShare
            icon: "share"
            label: "分享到大厅或好友"
            onClicked: bar.controller.share()
        }
        CircleIconButton {
            objectName: "detail-open-timeline"
            icon: "clock"
            label: "活动记录"
            onClicked: bar.actions.openTimeline()
        }
        OrvaneButton {
            objectName: "detail-open-edit"
            visible: bar.controller.canEdit
            text: "编辑任务"
            variant: "secondary"
            Accessible.name: "编辑任务"
            enabled: bar.controller.online
            onClicked: bar.actions.openEdit()
        }
    }
}
