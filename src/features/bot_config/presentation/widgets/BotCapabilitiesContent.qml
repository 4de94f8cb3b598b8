pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The tool categories a bot may use and the permission scopes it holds.
// While the content is disabled every category reads as not ready.
Column {
    id: capabilities
    property bool contentEnabled: true
    property bool showScopes: true
    property var scopes: []
    property var selectedScopes: []
    property var categories: []
    property var selectedCategories: []
    // The ids of the categories whose prerequisites are met.
    property var readyCategories: []
    property string scopeError: ""
    property string categoryError: ""
    signal scopeToggled(string scope)
    signal categoryTapped(string categoryId)

    spacing: 0
    width: parent ? parent.width : 320

    GroupedSection {
        width: parent.width
        header: "工具类别（至少选 1 项）"
        Repeater {
            model: capabilities.categories
            delegate: ToolCategoryRow {
                required property string modelData
                categoryId: modelData
                selected: BotVocabulary.holds(capabilities.selectedCategories, modelData)
                ready: capabilities.contentEnabled && BotVocabulary.holds(capabilities.readyCategories, modelData)
                onTapped: capabilities.categoryTapped(modelData)
            }
        }
    }
    KitText {
        visible: capabilities.categoryError !== ""
        topPadding: 8
        leftPadding: 6
        rightPadding: 6
        text: capabilities.categoryError
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Tokens.palette.danger
    }
    Item { width: 1; height: capabilities.showScopes ? 20 : 0 }
    GroupedSection {
        visible: capabilities.showScopes
        width: parent.width
        header: "能力权限"
        Repeater {
            model: capabilities.scopes
            delegate: BotScopeRow {
                required property string modelData
                scope: modelData
                selected: BotVocabulary.holds(capabilities.selectedScopes, modelData)
                rowEnabled: capabilities.contentEnabled
                onToggled: capabilities.scopeToggled(modelData)
            }
        }
    }
    KitText {
        visible: capabilities.showScopes && capabilities.scopeError !== ""
        topPadding: 8
        leftPadding: 6
        rightPadding: 6
        text: capabilities.scopeError
        font.pixelSize: 13
        font.weight: Font.Medium
        color: Tokens.palette.danger
    }
}
