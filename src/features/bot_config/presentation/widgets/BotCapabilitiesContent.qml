import QtQuick
import Orvane.Design
import Orvane.Widgets

// The tool categories a bot may use and the permission scopes it holds.
// While the content is disabled every category reads as not ready.
Column {
    id: content
    property bool contentEnabled: true
    property bool showScopes: true
    property var scopes: []
    property var selectedScopes: []
    property var categories: []
    property var selectedCategories: []
    // Given a category id: whether its prerequisites are met.
    property var readiness: null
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
            model: content.categories
            delegate: ToolCategoryRow {
                required property string modelData
                categoryId: modelData
                selected: content.selectedCategories.indexOf(modelData) >= 0
                ready: content.contentEnabled && (typeof content.readiness !== "function" || content.readiness(modelData))
                onTapped: content.categoryTapped(modelData)
            }
        }
    }
    KitText {
        visible: content.categoryError !== ""
        topPadding: 8
        leftPadding: 6
        rightPadding: 6
        text: content.categoryError
        font.pixelSize: 12.5
        font.weight: Font.Medium
        color: Tokens.palette.danger
    }
    Item { width: 1; height: content.showScopes ? 20 : 0 }
    GroupedSection {
        visible: content.showScopes
        width: parent.width
        header: "能力权限"
        Repeater {
            model: content.scopes
            delegate: BotScopeRow {
                required property string modelData
                scope: modelData
                selected: content.selectedScopes.indexOf(modelData) >= 0
                rowEnabled: content.contentEnabled
                onToggled: content.scopeToggled(modelData)
            }
        }
    }
    KitText {
        visible: content.showScopes && content.scopeError !== ""
        topPadding: 8
        leftPadding: 6
        rightPadding: 6
        text: content.scopeError
        font.pixelSize: 12.5
        font.weight: Font.Medium
        color: Tokens.palette.danger
    }
}
