pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.OrvaneManage

// The pending requests to join one space, page by page.
Item {
    id: root
    required property string orvaneId

    readonly property JoinRequestsController controller: handle.controller

    JoinRequestsHandle {
        id: handle
        key: root.orvaneId
    }

    function confirmApproveAll() {
        if (!root.controller || root.controller.loadedCount === 0 || root.controller.approvingAll)
            return
        OrvaneModals.showOrvaneConfirm(root, {
            title: "全部批准",
            message: root.controller.approveAllMessage,
            confirmLabel: "全部批准",
            destructive: false
        }).then(function (ok) {
            if (ok === true && root.controller)
                root.controller.approveAll()
        })
    }

    OrvaneErrorView {
        anchors.centerIn: parent
        width: Math.min(520, parent.width - 32)
        visible: root.controller !== null && root.controller.showErrorView
        message: root.controller ? root.controller.pageError : ""
        onRetry: root.controller.reload()
    }

    Flickable {
        id: scroller
        objectName: "join-requests-scroll"
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        visible: root.controller !== null && !root.controller.showErrorView
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onMovementStarted: search.focus = false
        onContentYChanged: if (root.controller) root.controller.scrolled(contentHeight - contentY - height)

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
                count: root.controller && root.controller.loaded ? root.controller.loadedCount : 0
            }
            TextField {
                id: search
                objectName: "join-requests-search"
                visible: root.controller !== null && root.controller.showSearch
                width: parent.width
                placeholderText: "搜索申请人"
                activeFocusOnTab: true
                Accessible.name: "搜索申请人"
                onTextChanged: if (root.controller) root.controller.searchText = text
            }
            Repeater {
                objectName: "join-requests-rows"
                model: root.controller ? root.controller.rows : null
                delegate: JoinRequestRow {
                    width: content.width
                    onApprove: function (requestId) { root.controller.approve(requestId) }
                    onReject: function (requestId) { root.controller.reject(requestId) }
                }
            }
            BusyIndicator {
                objectName: "join-requests-spinner"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: root.controller !== null && root.controller.pageLoading
                running: visible
                width: 28
                height: 28
                Accessible.name: "正在加载"
            }
            Label {
                objectName: "join-requests-empty"
                visible: root.controller !== null && root.controller.loaded && root.controller.shownCount === 0
                         && !root.controller.pageLoading
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                topPadding: 32
                text: root.controller ? root.controller.emptyText : ""
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
                Accessible.name: text
            }
        }
    }

    Row {
        id: bar
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        padding: 12
        Button {
            text: "返回"
            activeFocusOnTab: true
            Accessible.name: text
            onClicked: {
                const nav = OrvaneModals.navigatorOf(root)
                if (nav)
                    nav.maybePop()
            }
        }
        Button {
            objectName: "join-requests-approve-all"
            visible: root.controller !== null && root.controller.showApproveAll
            text: root.controller && root.controller.approvingAll ? "处理中…" : "✓ 全部批准"
            enabled: root.controller !== null && !root.controller.approvingAll
            activeFocusOnTab: true
            Accessible.name: root.controller && root.controller.approvingAll ? "处理中…" : "全部批准"
            onClicked: root.confirmApproveAll()
        }
    }
}
