pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// "本机已占用": the cache's total in large figures and its file count; with
// the storage chart switched on, the chart of the six categories below,
// whose labels open a category.
ContinuousRect {
    id: card
    required property storageLocalCard summary
    required property bool chartShown
    required property cacheStockingChartInput chart
    required property cacheStockingLook look
    required property StockingChartLatch latch

    // A leg's label with files was tapped.
    signal categoryTapped(string category)

    objectName: "storage-local-card"
    implicitHeight: chartHost.ready ? chartHost.y + chartHost.height + 18 : header.height + 16
    radius: 22
    color: Tokens.palette.card
    borderWidth: 1
    borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider

    Item {
        id: header
        width: parent.width
        height: 80
        Accessible.role: Accessible.StaticText
        Accessible.name: "本机已占用 " + card.summary.totalLabel + "，" + card.summary.countLabel

        KitText {
            id: label
            x: 18
            y: 16
            text: "本机已占用"
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 500)
        }
        KitText {
            objectName: "storage-local-total"
            x: 18
            anchors.top: label.bottom
            anchors.topMargin: 6
            width: parent.width - 36 - countText.width - 12
            text: card.summary.totalLabel
            color: Tokens.palette.textPrimary
            font: Tokens.labelFont(30, 700)
        }
        KitText {
            id: countText
            objectName: "storage-local-count"
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 4
            text: card.summary.countLabel
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(13, 500)
        }
    }
    KitPageHost {
        id: chartHost
        x: 12
        y: header.height + 12
        ready: card.chartShown
        followsBody: true
        CacheStockingChart {
            objectName: "local-stocking-chart"
            width: card.width - 24
            height: implicitHeight
            input: card.chart
            look: card.look
            latch: card.latch
            onCategoryTapped: category => card.categoryTapped(category)
        }
    }
}
