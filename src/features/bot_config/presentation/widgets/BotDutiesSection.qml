import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The standing duties, one row each: a tap on the switch turns the duty on or
// off, a tap elsewhere opens its settings. `subtitles` follow the duties' order.
GroupedSection {
    id: section
    property bool sectionEnabled: true
    property var activeDuties: []
    property var subtitles: []
    signal configure(string duty)
    signal toggle(string duty, bool on)

    header: "岚驿职责"

    Repeater {
        model: BotVocabulary.dutyWires()
        delegate: GroupedRow {
            id: dutyRow
            required property string modelData
            required property int index
            readonly property bool active: section.activeDuties.indexOf(modelData) >= 0 // qmllint disable unqualified
            objectName: "bot-duty-" + modelData
            title: BotVocabulary.dutyLabel(modelData)
            subtitle: section.subtitles.length > index ? section.subtitles[index] : "" // qmllint disable unqualified
            icon: modelData === "DISCUSSION_RECAP" ? "book" : modelData === "JOIN_REVIEW" ? "group" : "blocked"
            iconColor: dutyRow.active ? Tokens.palette.accent : Tokens.palette.textTertiary
            chevron: false
            tappable: section.sectionEnabled // qmllint disable unqualified
            onClicked: section.configure(dutyRow.modelData) // qmllint disable unqualified
            // The row keeps the switch's place; its own tap area sits over it.
            trailing: Component {
                Item {
                    width: 42
                    height: 30
                }
            }
            Pressable {
                objectName: "bot-duty-switch-" + dutyRow.modelData
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                label: dutyRow.title
                width: 42
                height: 30
                tappable: section.sectionEnabled // qmllint disable unqualified
                onClicked: section.toggle(dutyRow.modelData, !dutyRow.active) // qmllint disable unqualified
                BotMiniSwitch {
                    anchors.centerIn: parent
                    value: dutyRow.active
                    enabled: section.sectionEnabled // qmllint disable unqualified
                }
            }
        }
    }
}
