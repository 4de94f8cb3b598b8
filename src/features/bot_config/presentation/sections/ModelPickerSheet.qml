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

    // The body reaches the sheet through the property the sheet offers it
    // (it is loaded in the sheet's context, not this file's).
    body: Component {
        Column {
            id: pickerBody
            property VurireSheet sheet: null
            readonly property ModelPickerSheet picker: pickerBody.sheet as ModelPickerSheet
            width: pickerBody.picker ? pickerBody.picker.width : 400
            spacing: 12
            V2EditorField {
                objectName: "byok-model-search-input"
                visible: pickerBody.picker ? pickerBody.picker.filterable : false
                x: 16
                width: pickerBody.width - 32
                label: "筛选模型"
                hint: "输入模型名称关键词"
                onEdited: function (text) {
                    if (pickerBody.picker)
                        pickerBody.picker.filter = text
                }
            }
            GroupedSection {
                id: modelGroup
                x: 16
                width: pickerBody.width - 32
                Repeater {
                    model: pickerBody.picker ? pickerBody.picker.rows : []
                    delegate: GroupedRow {
                        id: modelRow
                        required property int modelData
                        // qmllint disable unqualified
                        readonly property ModelPickerSheet picker: pickerBody.picker
                        // qmllint enable unqualified
                        readonly property string modelId: modelRow.picker ? modelRow.picker.options.id(modelRow.modelData) : ""
                        readonly property string displayName: modelRow.picker ? modelRow.picker.options.displayName(modelRow.modelData) : ""
                        readonly property bool chosen: !!modelRow.picker && modelRow.modelId === modelRow.picker.selectedModel
                        objectName: "byok-model-option-" + modelRow.modelId
                        title: modelRow.displayName
                        subtitle: modelRow.displayName !== modelRow.modelId ? modelRow.modelId : ""
                        icon: "checklist"
                        iconColor: modelRow.chosen ? Tokens.palette.accent : Tokens.palette.muted
                        trailingIcon: modelRow.chosen ? "check" : ""
                        chevron: false
                        tappable: true
                        onClicked: {
                            if (modelRow.picker && modelRow.picker.route)
                                modelRow.picker.route.close(modelRow.modelId)
                        }
                    }
                }
            }
        }
    }
}
