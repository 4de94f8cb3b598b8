pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// Pro 液态光环: the avatar in the chosen ring with the look's name, the six
// looks three to a row, the error line, and 应用配色. Closes once applied.
VurireSheet {
    id: sheet
    objectName: "pro-ring-picker-sheet"
    property ProRingPickerController picker: null

    title: "Pro 液态光环"
    subtitle: "所有岚驿成员与好友都会看到你的流光配色。"
    maxHeightFactor: 0.8
    maxWidth: 560

    Connections {
        target: sheet.picker
        function onFinished() {
            if (sheet.route)
                sheet.route.close(true)
        }
    }

    body: Component {
        Flickable {
            id: scroller
            width: sheet.panelWidth
            implicitHeight: column.implicitHeight
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                x: 20
                width: scroller.width - 40
                topPadding: 4
                bottomPadding: 12
                spacing: 16

                VurireSurface {
                    objectName: "pro-ring-preview"
                    width: parent.width
                    height: previewColumn.implicitHeight + 36
                    Column {
                        id: previewColumn
                        anchors.centerIn: parent
                        spacing: 10
                        UserAvatar {
                            anchors.horizontalCenter: parent.horizontalCenter
                            size: 84
                            name: sheet.picker ? sheet.picker.displayName : ""
                            spec: sheet.picker ? sheet.picker.avatarSpec : ""
                            aura: true
                            auraPreset: sheet.picker ? sheet.picker.selectedId : ""
                        }
                        KitText {
                            objectName: "pro-ring-selected-name"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: sheet.picker ? sheet.picker.selectedName : ""
                            color: Tokens.palette.textPrimary
                            font: Tokens.labelFont(15, 600)
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                Grid {
                    id: grid
                    objectName: "pro-ring-grid"
                    width: parent.width
                    columns: 3
                    spacing: 10
                    readonly property real tileWidth: (grid.width - 2 * grid.spacing) / 3
                    Repeater {
                        model: sheet.picker ? sheet.picker.presets : null
                        delegate: ProRingPresetTile {
                            required property proRingPresetRow row
                            preset: row
                            width: grid.tileWidth
                            height: grid.tileWidth / 1.08
                            onClicked: {
                                if (sheet.picker)
                                    sheet.picker.choose(row.presetId)
                            }
                        }
                    }
                }

                KitText {
                    objectName: "pro-ring-error"
                    visible: text !== ""
                    width: parent.width
                    text: sheet.picker ? sheet.picker.error : ""
                    wrapMode: Text.Wrap
                    maximumLineCount: 4
                    color: Tokens.palette.warning
                    font: Tokens.labelFont(13, 500)
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                }
            }
        }
    }
    footer: Component {
        Item {
            width: sheet.panelWidth
            implicitHeight: save.height + 28
            V2EditorPrimaryButton {
                id: save
                objectName: "pro-ring-save-btn"
                x: 20
                y: 8
                width: parent.width - 40
                label: "应用配色"
                busyLabel: "处理中…"
                busy: sheet.picker ? sheet.picker.saving.busy : false
                onTriggered: {
                    if (sheet.picker)
                        sheet.picker.apply()
                }
            }
        }
    }
}
