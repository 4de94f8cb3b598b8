import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "选择模型": the fetched models, with a filter from seven models on; a tap
// closes the sheet with the model's id (a dismissal with nothing). Either
// page opens it over its own list.
VurireSheet {
    id: sheet
    // Set by the sheet's route once loaded (so not a required property).
    property modelPickerOptions options
    property string selectedModel: ""
    property string filter: ""
    readonly property var rows: sheet.options.filtered(sheet.filter)
    readonly property bool filterable: sheet.options.count() > 6
    title: "选择模型"
    maxHeightFactor: 0.72

    body: Component {
        Column {
            width: sheet.width
            spacing: 12
            V2EditorField {
                objectName: "byok-model-search-input"
                visible: sheet.filterable
                x: 16
                width: sheet.width - 32
                label: "筛选模型"
                hint: "输入模型名称关键词"
                onEdited: function (text) { sheet.filter = text }
            }
            GroupedSection {
                x: 16
                width: sheet.width - 32
                Repeater {
                    model: sheet.rows
                    delegate: GroupedRow {
                        required property int modelData
                        readonly property string modelId: sheet.options.id(modelData)
                        readonly property string displayName: sheet.options.displayName(modelData)
                        objectName: "byok-model-option-" + modelId
                        title: displayName
                        subtitle: displayName !== modelId ? modelId : ""
                        icon: "checklist"
                        iconColor: modelId === sheet.selectedModel ? Tokens.palette.accent : Tokens.palette.muted
                        trailingIcon: modelId === sheet.selectedModel ? "check" : ""
                        chevron: false
                        tapAction: function () {
                            if (sheet.route)
                                sheet.route.close(modelId)
                        }
                    }
                }
            }
        }
    }
}
