pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// The sheet in which an item's prerequisites are chosen among the other items
// of its group; items that already wait for it cannot be chosen.
VurireSheet {
    id: sheet
    objectName: "dependency-sheet"
    // Set by the opener once the sheet's loader has made it (a required
    // property would stop the loader from making it at all).
    property DependencySheetState choice: null

    title: "先完成哪些条目"
    subtitle: "不选则与同组条目并行。"
    maxHeightFactor: 0.75

    body: Component {
        Item {
            id: choiceBody
            readonly property bool empty: sheet.choice ? sheet.choice.empty : true
            implicitHeight: (choiceBody.empty ? emptyText.implicitHeight + 32 : options.implicitHeight + 12) + applyBar.height

            Text {
                id: emptyText
                visible: choiceBody.empty
                x: 16
                y: 16
                width: parent.width - 32
                text: "同组里还没有其他条目。"
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
                font.pixelSize: 14
            }
            Flickable {
                visible: !choiceBody.empty
                x: 16
                width: parent.width - 32
                height: parent.height - applyBar.height
                contentHeight: options.implicitHeight + 12
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                GroupedSection {
                    id: options
                    width: parent.width
                    Repeater {
                        model: sheet.choice ? sheet.choice.rows : null
                        GroupedRow {
                            id: option
                            required property string candidateId
                            required property string label
                            required property bool blocked
                            required property bool selected
                            objectName: "dependency-option-" + option.candidateId
                            title: option.label
                            subtitle: option.blocked ? "它已经排在这一条之后，不能互相等待" : ""
                            chevron: false
                            trailingIcon: option.selected ? "check-circle" : ""
                            tappable: !(option.blocked)
                            onClicked: {
                                if (sheet.choice) sheet.choice.toggle(option.candidateId)
                            }
                        }
                    }
                }
            }
            Item {
                id: applyBar
                anchors.bottom: parent.bottom
                width: parent.width
                height: 48 + 24
                InkButton {
                    objectName: "dependency-apply"
                    x: 16
                    y: 12
                    width: parent.width - 32
                    expand: true
                    fillColor: Tokens.palette.accent
                    text: sheet.choice ? sheet.choice.applyLabel : ""
                    onClicked: {
                        if (!sheet.choice)
                            return
                        sheet.choice.apply()
                        if (sheet.route)
                            sheet.route.close(true)
                    }
                }
            }
        }
    }
}
