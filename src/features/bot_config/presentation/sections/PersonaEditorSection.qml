pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "角色人设": the import from the character-card library and the persona
// field (6 lines on the create page; 16 to 18 when tall, as the detail
// page's persona subpage shows it).
GroupedSection {
    id: section
    property bool sectionEnabled: true
    property string persona: ""
    property bool tall: false
    property string errorText: ""
    signal personaEdited(string text)
    signal importRequested()
    header: "角色人设"

    GroupedRow {
        objectName: "import-character-card-button"
        title: "从角色卡库导入"
        icon: "badge"
        iconColor: Tokens.palette.accent
        tappable: section.sectionEnabled
        onClicked: section.importRequested()
    }
    Column {
        width: section.width
        padding: 16
        spacing: 6
        SyncedEditorField {
            objectName: "byok-prompt-input"
            width: section.width - 32
            label: "人设内容"
            hint: "选填，角色性格与口吻"
            minLines: section.tall ? 16 : 6
            maxLines: section.tall ? 18 : 6
            maxLength: 32000
            value: section.persona
            fieldEnabled: section.sectionEnabled
            onEdited: function (text) { section.personaEdited(text) }
        }
        BotCreateErrorLine {
            width: section.width - 32
            text: section.errorText
        }
    }
}
