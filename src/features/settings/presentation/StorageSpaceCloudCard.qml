pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// The cloud usage against the quota: the label, used / quota, the rounded
// percentage, a 5-high bar (red from 90 %) and the month's uploads; with the
// storage chart switched on, the chart of the six source groups below, whose
// labels open the files of a group.
ContinuousRect {
    id: card
    required property storageCloudCard summary
    required property bool chartShown
    required property cacheStockingChartInput chart
    required property cacheStockingLook look
    required property StockingChartLatch latch

    // A leg's label with files was tapped: the leg's key ("task", …).
    signal sourceTapped(string key)

    readonly property color tone: card.summary.warning ? Tokens.palette.danger : Tokens.palette.accent

    objectName: "storage-cloud-card"
    implicitHeight: chartHost.ready ? chartHost.y + chartHost.height + 18 : column.implicitHeight + 32
    radius: 22
    color: Tokens.palette.card
    borderWidth: 1
    borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider

    Column {
        id: column
        x: 18
        y: 16
        width: parent.width - 36
        spacing: 8
        Accessible.role: Accessible.StaticText
        Accessible.name: card.summary.label + " " + card.summary.usedLabel + " " + card.summary.quotaLabel + "，"
                         + card.summary.percentLabel + "，" + card.summary.monthlyLabel

        KitText {
            objectName: "storage-cloud-label"
            width: parent.width
            text: card.summary.label
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13, 500)
        }
        Item {
            width: parent.width
            height: usedRow.implicitHeight
            Row {
                id: usedRow
                anchors.left: parent.left
                width: Math.min(implicitWidth, parent.width - percentText.width - 12)
                spacing: 6
                KitText {
                    id: usedText
                    objectName: "storage-cloud-used"
                    text: card.summary.usedLabel
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(30, 700)
                }
                KitText {
                    anchors.baseline: usedText.baseline
                    text: card.summary.quotaLabel
                    color: Tokens.palette.textTertiary
                    font: Tokens.labelFont(14, 500)
                }
            }
            KitText {
                id: percentText
                objectName: "storage-cloud-percent"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: card.summary.percentLabel
                color: card.tone
                font: Tokens.labelFont(17, 700)
            }
        }
        RoundRect {
            objectName: "storage-cloud-bar"
            width: parent.width
            height: 5
            radius: 2.5
            color: Tokens.palette.fill
            RoundRect {
                objectName: "storage-cloud-bar-fill"
                width: parent.width * Math.max(0, Math.min(1, card.summary.ratio))
                height: parent.height
                radius: 2.5
                color: card.tone
            }
        }
        KitText {
            objectName: "storage-cloud-monthly"
            width: parent.width
            text: card.summary.monthlyLabel
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(12.5, 400)
        }
    }
    KitPageHost {
        id: chartHost
        x: 12
        y: column.y + column.implicitHeight + 12
        ready: card.chartShown
        followsBody: true
        CacheStockingChart {
            objectName: "cloud-stocking-chart"
            width: card.width - 24
            height: implicitHeight
            input: card.chart
            look: card.look
            latch: card.latch
            onDatumTapped: keyId => card.sourceTapped(keyId)
        }
    }
}
