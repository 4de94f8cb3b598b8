pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// The settings and rules of one duty: its option trays, three quick
// templates and the rules field. "取消" closes without a result; the confirm
// button closes with true once the page has taken the new settings.
VurireSheet {
    id: root
    required property BotDutyConfigSheetController sheet
    title: root.sheet.title
    maxHeightFactor: 0.86

    function segment(tray: int, option: dutySheetOption): var {
        return {
            key: option.key,
            label: option.label,
            selected: option.selected,
            tapAction: function () { root.sheet.choose(tray, option.wire) }
        }
    }
    function trayItems(tray: int): var {
        const options = tray === 0 ? root.sheet.firstOptions : root.sheet.secondOptions
        const items = []
        for (let i = 0; i < options.length; ++i)
            items.push(root.segment(tray, options[i]))
        return items
    }
    function confirm() {
        if (root.sheet.confirm() && root.route)
            root.route.close(true)
    }

    body: Component {
        Column {
            x: 16
            width: root.width - 32
            topPadding: 4
            bottomPadding: 16
            spacing: 0

            Repeater {
                model: root.sheet.optionLabels
                delegate: Column {
                    id: tray
                    required property int index
                    required property string modelData
                    width: parent ? parent.width : 0
                    spacing: 8
                    topPadding: tray.index > 0 ? 14 : 0
                    KitText {
                        text: tray.modelData
                        font.pixelSize: 13
                        color: Tokens.palette.textTertiary
                        Accessible.name: tray.modelData
                    }
                    VurireSegmentedTray {
                        width: parent.width
                        items: root.trayItems(tray.index)
                    }
                }
            }
            Item { width: 1; height: 16 }
            KitText {
                text: "快捷模板"
                font.pixelSize: 13
                color: Tokens.palette.textTertiary
                Accessible.name: "快捷模板"
            }
            Item { width: 1; height: 8 }
            Row {
                id: chips
                width: parent.width
                spacing: 8
                readonly property int count: root.sheet.presetTitles.length
                Repeater {
                    model: root.sheet.presetTitles
                    delegate: Pressable {
                        id: chip
                        required property int index
                        required property string modelData
                        objectName: "duty-preset-" + root.sheet.duty + "-" + chip.index
                        width: chips.count > 0 ? (chips.width - 8 * (chips.count - 1)) / chips.count : 0
                        height: 36
                        shape: "rounded"
                        radius: 12
                        label: chip.modelData
                        action: function () { root.sheet.applyPreset(chip.index) }
                        Rectangle {
                            width: chip.width
                            height: 36
                            radius: 12
                            color: Qt.alpha(Tokens.palette.accent, 0.12)
                            KitText {
                                anchors.fill: parent
                                anchors.leftMargin: 8
                                anchors.rightMargin: 8
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                text: chip.modelData
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Tokens.palette.accent
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 14 }
            V2EditorField {
                id: rulesField
                objectName: "duty-rules-input-" + root.sheet.duty
                width: parent.width
                label: root.sheet.rulesLabel
                hint: root.sheet.rulesHint
                minLines: 3
                maxLines: 6
                maxLength: 1000
                errorText: root.sheet.rulesError
                Component.onCompleted: setText(root.sheet.rules)
                onEdited: function (text) { root.sheet.setRules(text) }
                Connections {
                    target: root.sheet
                    function onRulesReplaced(text: string) {
                        rulesField.setText(text)
                        rulesField.revealCaret()
                    }
                }
            }
            Item { width: 1; height: 16 }
            Row {
                anchors.right: parent.right
                spacing: 8
                V2EditorSoftButton {
                    objectName: "duty-config-cancel"
                    label: "取消"
                    onTriggered: {
                        if (root.route)
                            root.route.dismiss()
                    }
                }
                V2EditorPrimaryButton {
                    objectName: "duty-config-confirm"
                    label: root.sheet.confirmLabel
                    onTriggered: root.confirm()
                }
            }
        }
    }
}
