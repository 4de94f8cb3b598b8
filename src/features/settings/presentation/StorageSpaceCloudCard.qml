import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// The cloud usage against the quota: the label, used / quota, the rounded
// percentage, a 5-high bar (red from 90 %) and the month's uploads.
ContinuousRect {
    id: card
    required property storageCloudCard summary

    readonly property color tone: card.summary.warning ? Tokens.palette.danger : Tokens.palette.accent

    objectName: "storage-cloud-card"
    implicitHeight: column.implicitHeight + 32
    radius: 22
    color: Tokens.palette.card
    borderWidth: 1
    borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
    Accessible.role: Accessible.StaticText
    Accessible.name: card.summary.label + " " + card.summary.usedLabel + " " + card.summary.quotaLabel + "，"
                     + card.summary.percentLabel + "，" + card.summary.monthlyLabel

    Column {
        id: column
        x: 18
        y: 16
        width: parent.width - 36
        spacing: 8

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
        Rectangle {
            objectName: "storage-cloud-bar"
            width: parent.width
            height: 5
            radius: 2.5
            color: Tokens.palette.fill
            Rectangle {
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
}
