import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// What the join-requests page shows of its space's requests controller.
Item {
    id: root
    required property JoinRequestsController controller

    readonly property bool errorShown: root.controller.showErrorView

    PageBar {
        id: bar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        ApproveAllButton {
            controller: root.controller
        }
    }

    OrvaneErrorView {
        objectName: "orvane-error-view"
        anchors.centerIn: parent
        width: Math.min(520, parent.width - 32)
        visible: root.errorShown
        message: root.controller.pageErrorInfo.message
        code: root.controller.pageErrorInfo.code
        requestId: root.controller.pageErrorInfo.requestId
        onRetry: root.controller.reload()
    }

    Flickable {
        id: scroller
        objectName: "join-requests-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height + 16
        visible: !root.errorShown
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onMovementStarted: search.focus = false
        onContentYChanged: root.controller.scrolled(scroller.contentHeight - scroller.contentY - scroller.height)

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 8

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "加入申请"
                count: root.controller.loaded ? root.controller.loadedCount : 0
            }
            OrvaneTextField {
                id: search
                objectName: "join-requests-search"
                visible: root.controller.showSearch
                width: parent.width
                placeholderText: "搜索申请人"
                Accessible.name: "搜索申请人"
                onTextChanged: root.controller.searchText = search.text
            }
            JoinRequestList {
                objectName: "join-requests-rows"
                width: parent.width
                controller: root.controller
            }
            KitSpinner {
                objectName: "join-requests-spinner"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.controller.pageLoading
                width: 28
                height: 28
                Accessible.role: Accessible.Animation
                Accessible.name: "正在加载"
            }
            KitText {
                objectName: "join-requests-empty"
                visible: root.controller.loaded && root.controller.shownCount === 0 && !root.controller.pageLoading
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                topPadding: 32
                text: root.controller.emptyText
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
                Accessible.name: text
            }
        }
    }
}
