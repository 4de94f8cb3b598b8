import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// What the members page shows of its space's members controller.
Item {
    id: root
    required property OrvaneMembersController controller

    readonly property bool ready: root.controller.detailReady

    PageBar {
        id: bar
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        canRefresh: true
        onRefreshRequested: root.controller.refresh()
    }

    OrvanePageLoading {
        anchors.fill: parent
        visible: !root.ready && root.controller.detailError === ""
        label: "正在核对名册…"
    }
    OrvaneErrorView {
        objectName: "orvane-error-view"
        anchors.centerIn: parent
        width: Math.min(520, parent.width - 32)
        visible: !root.ready && root.controller.detailError !== ""
        message: root.controller.detailErrorInfo.message
        code: root.controller.detailErrorInfo.code
        requestId: root.controller.detailErrorInfo.requestId
        onRetry: root.controller.refresh()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height + 16
        visible: root.ready
        contentWidth: width
        contentHeight: content.implicitHeight + 48
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onMovementStarted: search.focus = false

        Column {
            id: content
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 12

            VurirePageTitle {
                width: parent.width
                compact: true
                title: "成员"
                subtitle: root.controller.orvaneName
                count: root.controller.total
            }
            OrvaneTextField {
                id: search
                objectName: "members-search"
                width: parent.width
                placeholderText: "搜索成员名字"
                Accessible.name: "搜索成员名字"
                onTextChanged: root.controller.searchText = search.text
            }
            FilterChips {
                objectName: "members-chips"
                width: parent.width
                controller: root.controller
            }
            MemberRows {
                objectName: "members-rows"
                width: parent.width
                controller: root.controller
            }
            KitText {
                objectName: "members-empty"
                visible: root.controller.shownCount === 0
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
