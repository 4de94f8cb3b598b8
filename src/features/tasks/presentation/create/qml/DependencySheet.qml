
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// The sheet in which an item's prerequisites are chosen among the other items
// of its group; items that already wait for it cannot be chosen.
VurireSheet {
    id: sheet
    objectName: "dependency-sheet"
    required property DependencySheetState choice

    title: "先完成哪些条目"
    subtitle: "不选则与同组条目并行。"
    maxHeightFactor: 0.75

    body: Component {
        Column {
            width: sheet.width
            bottomPadding: 12
            Text {
                visible: sheet.choice.empty
                x: 16
                width: parent.width - 32
                topPadding: 16
                bottomPadding: 16
                text: "同组里还没有其他条目。"
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
                font.pixelSize: 14
            }
            GroupedSection {
                visible: !sheet.choice.empty
                x: 16
                width: parent.width - 32
                Repeater {
                    model: sheet.choice.rows
                    delegate: GroupedRow {
                        id: option
                        required property string candidateId
                        required property string label
                        required property bool blocked
                        required property bool selected
                        objectName: "dependency-option-" + option.candidateId
                        title: option.label
                        subtitle: option.blocked ? "它已经排在这一条之后，不能互相等待" : ""
                        chevron: false
                        tapAction: option.blocked ? null : function () { sheet.choice.toggle(option.candidateId) }
                        leading: Component {
                            Rectangle {
                                width: 22
                                height: 22
                                radius: 11
                                color: option.selected ? Tokens.palette.accent : "transparent"
                                border.width: option.selected ? 0 : 1.5
                                border.color: option.blocked ? Tokens.palette.divider : Tokens.palette.textTertiary
                                Text {
                                    anchors.centerIn: parent
                                    visible: option.selected
                                    text: "✓"
                                    textFormat: Text.PlainText
                                    color: Tokens.palette.onAccent
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                }
            }
        }
    }
    footer: Component {
        Item {
            width: sheet.width
            height: 48 + 24
            InkButton {
                objectName: "dependency-apply"
                x: 16
                y: 12
                width: parent.width - 32
                expand: true
                fillColor: Tokens.palette.accent
                text: sheet.choice.applyLabel
                pressAction: function () {
                    sheet.choice.apply()
                    if (sheet.route)
                        sheet.route.close(true)
                }
            }
        }
    }
}
