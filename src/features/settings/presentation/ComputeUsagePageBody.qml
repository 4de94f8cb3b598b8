pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Settings

// The usage page over its controller: the error view or the offline state,
// the placeholder, or the balance card and the way to the ledger.
ComputePageFrame {
    id: root
    required property ComputeUsageController controller

    title: "算力与用量"
    scrollName: "compute-usage-scroll"
    refreshing: root.controller.refreshing
    onPulled: root.controller.pull()
    onRefreshTapped: root.controller.refresh()

    OrvanePush {
        id: ledgerPush
        objectName: "compute-ledger-push"
        pageComponent: ledgerPage
        name: "compute-ledger"
    }
    Component {
        id: ledgerPage
        ComputeLedgerPage {}
    }

    OrvaneErrorView {
        objectName: "compute-usage-error"
        visible: root.controller.view === ComputeUsageController.View.Failed
        width: parent.width
        message: root.controller.errorInfo.message
        code: root.controller.errorInfo.code
        requestId: root.controller.errorInfo.requestId
        onRetry: root.controller.retry()
    }
    OrvaneEmptyState {
        objectName: "compute-usage-offline"
        visible: root.controller.view === ComputeUsageController.View.Offline
        width: parent.width
        title: "离线中"
        body: "联网后查看算力与用量。"
        Accessible.name: "离线中"
    }
    V2LoadingList {
        objectName: "compute-usage-loading"
        visible: root.controller.view === ComputeUsageController.View.Placeholder
        width: parent.width
        itemCount: 4
        minCardHeight: 68
    }

    Column {
        objectName: "compute-usage-content"
        visible: root.controller.view === ComputeUsageController.View.Overview
        width: parent.width
        spacing: 16

        ComputeBalanceCard {
            width: parent.width
            balanceText: root.controller.balanceText
            lowBalance: root.controller.lowBalance
            cached: root.controller.cached
        }

        GroupedSection {
            width: parent.width
            GroupedRow {
                objectName: "compute-open-ledger"
                title: "算力明细"
                icon: "receipt"
                tappable: true
                onClicked: ledgerPush.push(root)
            }
        }
    }
}
