pragma ComponentBehavior: Bound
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

    BotDutyRowParts {
        id: parts
    }

    Repeater {
        model: BotVocabulary.dutyWires()
        delegate: GroupedRow {
            id: dutyRow
            required property string modelData
            required property int index
            readonly property bool active: BotVocabulary.holds(section.activeDuties, dutyRow.modelData)
            objectName: "bot-duty-" + dutyRow.modelData
            title: BotVocabulary.dutyLabel(dutyRow.modelData)
            subtitle: KitRules.textAt(section.subtitles, dutyRow.index)
            icon: dutyRow.modelData === "DISCUSSION_RECAP" ? "book" : dutyRow.modelData === "JOIN_REVIEW" ? "group" : "blocked"
            iconColor: dutyRow.active ? Tokens.palette.accent : Tokens.palette.textTertiary
            chevron: false
            tappable: section.sectionEnabled
            onClicked: section.configure(dutyRow.modelData)
            // The row keeps the switch's place; its own tap area sits over it.
            trailing: parts.switchSpace
            Pressable {
                objectName: "bot-duty-switch-" + dutyRow.modelData
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                label: dutyRow.title
                width: 42
                height: 30
                tappable: section.sectionEnabled
                onClicked: section.toggle(dutyRow.modelData, !dutyRow.active)
                BotMiniSwitch {
                    anchors.centerIn: parent
                    value: dutyRow.active
                    enabled: section.sectionEnabled
                }
            }
        }
    }
}
