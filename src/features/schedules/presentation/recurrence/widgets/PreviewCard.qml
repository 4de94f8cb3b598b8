pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Schedules

// "接下来会在": the service's next run times of the rule.
PaperCard {
    id: root
    required property RecurrenceSectionController controller

    Column {
        id: body
        width: root.width - 2 * root.padding
        spacing: 10

        Item {
            width: parent.width
            height: heading.implicitHeight
            KitText {
                id: heading
                text: "接下来会在"
                color: Tokens.palette.textPrimary
                font: Tokens.titleFont(15, 600)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            KitSpinner {
                objectName: "recurrence-preview-loading"
                visible: root.controller.previewLoading
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                color: Tokens.palette.accent
            }
        }
        KitText {
            objectName: "recurrence-preview-note"
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            maximumLineCount: 3
            text: root.controller.previewNote
            color: root.controller.previewFailed ? Tokens.palette.danger : Tokens.palette.textTertiary
            font: Tokens.labelFont(13, 400)
            Accessible.name: text
        }
        Repeater {
            model: root.controller.previewLines
            delegate: Row {
                id: line
                required property string modelData
                required property int index
                objectName: "recurrence-preview-" + index
                spacing: 8
                Accessible.role: Accessible.StaticText
                Accessible.name: modelData
                RoundRect {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: Tokens.palette.accent
                }
                KitText {
                    text: line.modelData
                    color: Tokens.palette.textPrimary
                    font: Tokens.numberFont(14, 500)
                }
            }
        }
        KitText {
            text: "按北京时间计算。"
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(12, 400)
            Accessible.name: text
        }
    }
}
