pragma ComponentBehavior: Bound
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
    title: "选择模型"
    maxHeightFactor: 0.72

    ModelPickerList {
        id: pickerList
        options: sheet.options
        filter: sheet.filter
    }

    body: Component {
        Column {
            id: pickerBody
            width: sheet.width
            spacing: 12
            V2EditorField {
                objectName: "byok-model-search-input"
                visible: pickerList.filterable
                x: 16
                width: pickerBody.width - 32
                label: "筛选模型"
                hint: "输入模型名称关键词"
                onEdited: function (text) {
                    sheet.filter = text
                }
            }
            GroupedSection {
                id: modelGroup
                x: 16
                width: pickerBody.width - 32
                Repeater {
                    model: pickerList.rows
                    delegate: GroupedRow {
                        id: modelRow
                        required property string modelId
                        required property string displayName
                        readonly property bool chosen: modelRow.modelId === sheet.selectedModel
                        objectName: "byok-model-option-" + modelRow.modelId
                        title: modelRow.displayName
                        subtitle: modelRow.displayName !== modelRow.modelId ? modelRow.modelId : ""
                        icon: "checklist"
                        iconColor: modelRow.chosen ? Tokens.palette.accent : Tokens.palette.muted
                        trailingIcon: modelRow.chosen ? "check" : ""
                        chevron: false
                        tappable: true
                        onClicked: {
                            if (sheet.route)
                                sheet.route.close(modelRow.modelId)
                        }
                    }
                }
            }
        }
    }
}
