pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// 导出 PNG 角色卡: which picture the exported card is drawn on. Closes with
// the chosen CharacterCardEditorController.ExportPicture; dismissed, with nothing.
VurireSheet {
    id: sheet
    // Whether the card has a picture to offer ("使用当前卡面导出").
    property bool offerCurrent: false
    title: "导出 PNG 角色卡"
    maxHeightFactor: 0.8

    function choose(picture: int): void {
        if (sheet.route)
            sheet.route.close(picture)
    }

    body: Component {
        Column {
            width: sheet.width
            leftPadding: 16
            rightPadding: 16
            topPadding: 4
            bottomPadding: 16
            GroupedSection {
                id: group
                width: sheet.width - 32
                GroupedRow {
                    objectName: "export-card-existing-row"
                    visible: sheet.offerCurrent
                    title: "使用当前卡面导出"
                    icon: "badge"
                    tappable: true
                    Accessible.name: "使用当前卡面导出"
                    onClicked: sheet.choose(CharacterCardEditorController.Existing)
                }
                GroupedRow {
                    objectName: "export-card-pick-row"
                    title: "选择图片作为卡面"
                    icon: "folder"
                    tappable: true
                    Accessible.name: "选择图片作为卡面"
                    onClicked: sheet.choose(CharacterCardEditorController.Pick)
                }
                GroupedRow {
                    objectName: "export-card-default-row"
                    title: "使用默认卡面导出"
                    icon: "palette"
                    tappable: true
                    Accessible.name: "使用默认卡面导出"
                    onClicked: sheet.choose(CharacterCardEditorController.Default)
                }
            }
        }
    }
}
