pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// The ledger page over its controller: the error view, the placeholder, the
// empty state, or one row per movement and "加载更多".
ComputePageFrame {
    id: root
    required property ComputeLedgerController controller

    title: "算力明细"
    scrollName: "compute-ledger-scroll"
    refreshing: root.controller.refreshing
    onPulled: root.controller.pull()
    onRefreshTapped: root.controller.refresh()

    OrvaneErrorView {
        objectName: "compute-ledger-error"
        visible: root.controller.view === ComputeLedgerController.View.Failed
        width: parent.width
        message: root.controller.errorInfo.message
        code: root.controller.errorInfo.code
        requestId: root.controller.errorInfo.requestId
        onRetry: root.controller.retry()
    }
    V2LoadingList {
        objectName: "compute-ledger-loading"
        visible: root.controller.view === ComputeLedgerController.View.Placeholder
        width: parent.width
        itemCount: 5
        minCardHeight: 60
    }
    OrvaneEmptyState {
        objectName: "compute-ledger-empty"
        visible: root.controller.view === ComputeLedgerController.View.Empty
        width: parent.width
        title: "暂无记录"
        body: "充值或使用算力后的记录会显示在这里。"
        Accessible.name: "暂无记录"
    }

    GroupedSection {
        objectName: "compute-ledger-rows"
        visible: root.controller.view === ComputeLedgerController.View.Items
        width: parent.width
        Repeater {
            model: root.controller.rows
            delegate: GroupedRow {
                id: rowView
                required property computeLedgerRow row
                objectName: "ledger-item-" + rowView.row.itemId
                title: rowView.row.title
                subtitle: rowView.row.subtitle
                chevron: false
                // Not tappable, but reachable for reading.
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: rowView.row.title + " " + rowView.row.amount + " " + rowView.row.subtitle
                trailing: Component {
                    KitText {
                        objectName: "ledger-amount"
                        text: rowView.row.amount
                        color: rowView.row.credit ? Tokens.palette.success : Tokens.palette.textPrimary
                        font: Tokens.numberFont(14, 600)
                        Accessible.name: rowView.row.amount
                    }
                }
            }
        }
    }
    Item {
        visible: root.controller.view === ComputeLedgerController.View.Items && root.controller.hasMore
        width: parent.width
        height: moreButton.height
        QuietButton {
            id: moreButton
            objectName: "compute-ledger-more"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.controller.loadingMore ? "加载中…" : "加载更多"
            enabled: !root.controller.loadingMore
            Accessible.name: moreButton.text
            onClicked: root.controller.loadMore()
        }
    }
}
