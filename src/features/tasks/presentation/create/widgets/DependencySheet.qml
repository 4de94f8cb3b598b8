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
            // Set by the sheet when it loads its body.
            property VurireSheet sheet: null
            readonly property DependencySheetState choice: choiceBody.sheet ? (choiceBody.sheet as DependencySheet).choice : null
            readonly property bool empty: choiceBody.choice ? choiceBody.choice.empty : true
            implicitHeight: (choiceBody.empty ? emptyText.implicitHeight + 32 : options.implicitHeight + 12) + applyBar.height
            width: parent ? parent.width : 400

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
                        model: choiceBody.choice ? choiceBody.choice.rows : null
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
                                if (choiceBody.choice) choiceBody.choice.toggle(option.candidateId) // qmllint disable unqualified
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
                    text: choiceBody.choice ? choiceBody.choice.applyLabel : ""
                    onClicked: {
                        if (!choiceBody.choice)
                            return
                        choiceBody.choice.apply()
                        if (choiceBody.sheet && choiceBody.sheet.route)
                            choiceBody.sheet.route.close(true)
                    }
                }
            }
        }
    }
}
