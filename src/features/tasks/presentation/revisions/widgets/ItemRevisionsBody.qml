// The body of the item revisions sheet: the skeleton while the first page
// loads, the error with 重试, or the revisions with 加载更早修订.
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

Item {
    id: bodyRoot

    required property ItemRevisionsController controller

    implicitHeight: 400

    Column {
        objectName: "revisions-loading"
        x: 20
        y: 4
        width: bodyRoot.width - 40
        spacing: 10
        opacity: bodyRoot.controller.body === ItemRevisionsController.Loading ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        Repeater {
            model: 3
            RoundRect {
                required property int index
                width: parent ? parent.width : 0
                height: 104
                radius: 16
                color: Tokens.palette.fill
            }
        }
    }

    Column {
        objectName: "revisions-error"
        x: 24
        y: 26
        width: bodyRoot.width - 48
        spacing: 12
        opacity: bodyRoot.controller.body === ItemRevisionsController.Error ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        KitIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "clock"
            size: 28
            color: Tokens.palette.textTertiary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: bodyRoot.controller.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Tokens.palette.textSecondary
            font.pixelSize: 14
            Accessible.name: text
        }
        InkButton {
            objectName: "revisions-retry"
            text: "重试"
            expand: true
            onClicked: bodyRoot.controller.load()
        }
    }

    Text {
        x: 20
        y: 32
        width: bodyRoot.width - 40
        visible: bodyRoot.controller.body === ItemRevisionsController.Content && bodyRoot.controller.empty
        text: "这一项还没有被修改过"
        textFormat: Text.PlainText
        color: Tokens.palette.textSecondary
        font.pixelSize: 14
        Accessible.name: text
    }

    Flickable {
        objectName: "revisions-list"
        anchors.fill: parent
        contentWidth: width
        contentHeight: rows.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        opacity: bodyRoot.controller.body === ItemRevisionsController.Content ? 1 : 0
        visible: opacity > 0 && !bodyRoot.controller.empty
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        Accessible.role: Accessible.List
        Accessible.name: "修订历史"

        Column {
            id: rows
            x: 20
            y: 4
            width: bodyRoot.width - 40
            spacing: 10

            Repeater {
                model: bodyRoot.controller.revisions
                delegate: ItemRevisionRow {
                    required property itemRevisionEntry entry
                    width: parent ? parent.width : 0
                    revision: entry
                }
            }

            QuietButton {
                objectName: "revisions-more"
                visible: bodyRoot.controller.hasMore
                anchors.horizontalCenter: parent.horizontalCenter
                enabled: !bodyRoot.controller.loadingMore
                text: bodyRoot.controller.loadingMore ? "正在加载…" : "加载更早修订"
                onClicked: bodyRoot.controller.loadMore()
            }
        }
    }
}
