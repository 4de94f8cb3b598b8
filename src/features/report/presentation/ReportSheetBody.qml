pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Report

// The reasons, the note and the submit button of the report sheet (which
// closes once the controller says submitted()).
Column {
    id: root
    required property ReportSheetController controller

    readonly property bool busy: root.controller.submitting.busy
    width: parent ? parent.width : 400
    spacing: 0
    padding: 0

    V2SectionHeader {
        x: 20
        width: parent.width - 40
        title: "举报理由"
        Accessible.role: Accessible.Heading
        Accessible.name: "举报理由"
    }

    Repeater {
        model: root.controller.reasons
        delegate: Pressable {
            id: reasonRow
            required property reportReasonRow row
            objectName: "report-reason-" + reasonRow.row.wire
            width: root.width
            height: 48
            label: reasonRow.row.label
            tappable: !(root.busy)
            onClicked: root.controller.select(reasonRow.row.wire)
            Accessible.role: Accessible.RadioButton
            Accessible.checked: reasonRow.row.selected
            Row {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    size: 18
                    name: reasonRow.row.wire === "OTHER" ? "more" : "info"
                    color: Tokens.palette.textSecondary
                }
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: reasonRow.row.label
                    font: Tokens.labelFont(14.5, 500)
                    color: Tokens.palette.textPrimary
                }
            }
            KitIcon {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                visible: reasonRow.row.selected
                width: 18
                height: 18
                size: 18
                name: "check"
                color: Tokens.palette.accent
            }
        }
    }

    Item { width: 1; height: 12 }

    RoundRect {
        x: 16
        width: parent.width - 32
        height: note.height + noteLabel.height + 30
        radius: 16
        color: Tokens.palette.fill
        KitText {
            id: noteLabel
            x: 14
            y: 12
            text: "补充说明（选填）"
            font: Tokens.labelFont(13, 600)
            color: Tokens.palette.textSecondary
            Accessible.ignored: true
        }
        OrvaneTextArea {
            id: note
            objectName: "report-note"
            x: 12
            y: noteLabel.y + noteLabel.height + 4
            width: parent.width - 24
            height: Math.max(72, Math.min(contentHeight + 20, 96))
            enabled: !root.busy
            surface: "none"
            placeholderText: "发生了什么？大概在什么时间？"
            Accessible.name: "补充说明（选填）"
            onTextChanged: {
                if (note.text.length > 500)
                    note.remove(500, note.text.length)
            }
        }
    }

    Item { width: 1; height: 16 }

    OrvaneButton {
        objectName: "report-submit"
        x: 16
        width: parent.width - 32
        text: "提交举报"
        busy: root.busy
        busyLabel: "正在提交…"
        onClicked: root.controller.submit(note.text)
        Accessible.name: root.busy ? "正在提交…" : "提交举报"
    }

    Item { width: 1; height: 10 }

    KitText {
        x: 20
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 40
        text: "将在 24 小时内核实；紧急情况请通过「意见反馈」联系。"
        font: Tokens.labelFont(12, 400)
        color: Tokens.palette.textTertiary
        Accessible.name: text
    }

    Item { width: 1; height: 16 }
}
