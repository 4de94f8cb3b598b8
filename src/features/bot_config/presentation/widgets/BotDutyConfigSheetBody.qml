pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.BotConfig

// What BotDutyConfigSheet shows, for its sheet (`host`, and its `route`) and
// its controller (`duty`).
Item {
    id: dutyBody
    required property VurireSheet host
    // The sheet's route (read from the sheet itself, where it is exact).
    required property OrvaneModalRoute route
    required property BotDutyConfigSheetController duty
    width: dutyBody.host.width
    implicitHeight: content.implicitHeight

    function confirm() {
        if (dutyBody.duty.confirm() && dutyBody.route)
            dutyBody.route.close(true)
    }

    Column {
        id: content
        x: 16
        width: dutyBody.width - 32
        topPadding: 4
        bottomPadding: 16
        spacing: 0

        Repeater {
            model: dutyBody.duty.optionLabels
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
                    items: tray.index === 0 ? dutyBody.duty.firstTray : dutyBody.duty.secondTray
                    onActivated: function (index, value) { dutyBody.duty.choose(tray.index, value) }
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
            readonly property int count: dutyBody.duty.presetTitles.length
            Repeater {
                model: dutyBody.duty.presetTitles
                delegate: Pressable {
                    id: chip
                    required property int index
                    required property string modelData
                    objectName: "duty-preset-" + dutyBody.duty.duty + "-" + chip.index
                    width: chips.count > 0 ? (chips.width - 8 * (chips.count - 1)) / chips.count : 0
                    height: 36
                    shape: "rounded"
                    radius: 12
                    label: chip.modelData
                    onClicked: dutyBody.duty.applyPreset(chip.index)
                    RoundRect {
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
            objectName: "duty-rules-input-" + dutyBody.duty.duty
            width: parent.width
            label: dutyBody.duty.rulesLabel
            hint: dutyBody.duty.rulesHint
            minLines: 3
            maxLines: 6
            maxLength: 1000
            errorText: dutyBody.duty.rulesError
            Component.onCompleted: setText(dutyBody.duty.rules)
            onEdited: function (text) { dutyBody.duty.setRules(text) }
            Connections {
                target: dutyBody.duty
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
                    if (dutyBody.route)
                        dutyBody.route.dismiss()
                }
            }
            V2EditorPrimaryButton {
                objectName: "duty-config-confirm"
                label: dutyBody.duty.confirmLabel
                onTriggered: dutyBody.confirm()
            }
        }
    }
}
