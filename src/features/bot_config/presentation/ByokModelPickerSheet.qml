pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// "选择模型": the fetched models, with a filter from seven models on; a tap
// picks the model and closes the sheet.
VurireSheet {
    id: sheet
    required property CreateOrvaneBotPageController controller
    property string selectedModel: ""
    property string filter: ""
    readonly property var rows: sheet.controller.filteredModels(sheet.filter)
    readonly property bool filterable: sheet.controller.pickerModelCount() > 6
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
                        readonly property string modelId: sheet.controller.modelId(modelData)
                        readonly property string displayName: sheet.controller.modelDisplayName(modelData)
                        objectName: "byok-model-option-" + modelId
                        title: displayName
                        subtitle: displayName !== modelId ? modelId : ""
                        icon: "hub"
                        iconColor: modelId === sheet.selectedModel ? Tokens.palette.accent : Tokens.palette.muted
                        trailingIcon: modelId === sheet.selectedModel ? "check" : ""
                        chevron: false
                        tapAction: function () {
                            if (sheet.controller.view.mode === CreateOrvaneBotPageController.Mode.localDirect)
                                sheet.controller.pickDirectModel(modelId)
                            else
                                sheet.controller.pickModel(modelId)
                            if (sheet.route)
                                sheet.route.close(modelId)
                        }
                    }
                }
            }
        }
    }
}
