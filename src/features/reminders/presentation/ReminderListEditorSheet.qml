pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Reminders

// A reminder list's name, one of six colours and one of eight icons; "保存"
// is filled with the chosen colour. The sheet closes with the saved list's
// id; "取消", the barrier and a drag close it without saving.
Item {
    id: sheet
    objectName: "reminder-list-editor-sheet"
    property OrvaneModalRoute route: null
    property ReminderListEditorController editor: null

    readonly property bool busy: sheet.editor ? sheet.editor.saving.busy : false
    readonly property color chosen: sheet.editor ? sheet.editor.chosenColor : Tokens.palette.accent

    width: parent ? parent.width : 400
    height: card.height + KitRules.keyboardHeight + 10
    Accessible.role: Accessible.Dialog
    Accessible.name: sheet.editor ? sheet.editor.title : ""

    Connections {
        target: sheet.editor
        function onSaved(listId: string) {
            if (sheet.route)
                sheet.route.close(listId)
        }
    }

    ContinuousRect {
        id: card
        x: 10
        y: zone.displacement
        width: parent.width - 20
        height: column.implicitHeight
        radius: 28
        color: Tokens.palette.card
        MouseArea {
            anchors.fill: parent
        }

        Column {
            id: column
            width: parent.width
            bottomPadding: 20
            spacing: 0

            ElasticSheetController {
                id: zone
                objectName: "list-editor-drag-zone"
                width: parent.width
                height: 8 + 4 + header.height
                panelHeight: card.height
                route: sheet.route
                RoundRect {
                    objectName: "list-editor-handle"
                    y: 8
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 40
                    height: 4
                    radius: 2
                    color: Tokens.palette.border
                }
                Item {
                    id: header
                    y: 12
                    width: parent.width
                    height: 56
                    QuietButton {
                        objectName: "list-editor-cancel"
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: "取消"
                        Accessible.name: "取消"
                        enabled: !sheet.busy
                        onClicked: {
                            if (sheet.route)
                                sheet.route.maybePop()
                        }
                    }
                    KitText {
                        anchors.centerIn: parent
                        text: sheet.editor ? sheet.editor.title : ""
                        color: Tokens.palette.textPrimary
                        font: Tokens.titleFont(17, 600)
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    InkButton {
                        objectName: "list-editor-save"
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        buttonHeight: 36
                        text: sheet.editor ? sheet.editor.saveLabel : "保存"
                        Accessible.name: text
                        fillColor: sheet.chosen
                        // The light haptic follows a save that went through, not the tap.
                        tapHaptic: ""
                        opacity: sheet.busy ? 0.5 : 1
                        enabled: !sheet.busy
                        onClicked: {
                            if (sheet.editor)
                                sheet.editor.save()
                        }
                    }
                }
            }

            Item { width: 1; height: 8 }
            OrvaneTextField {
                id: nameField
                objectName: "list-editor-name"
                x: 20
                width: parent.width - 40
                height: 46
                surface: "fill"
                placeholderText: "如：工作、购物清单"
                maximumLength: 40
                focus: false
                text: sheet.editor ? sheet.editor.name : ""
                onTextEdited: {
                    if (sheet.editor)
                        sheet.editor.name = nameField.text
                }
                onAccepted: {
                    if (sheet.editor && !sheet.busy)
                        sheet.editor.save()
                }
            }

            KitText {
                x: 20
                topPadding: 20
                bottomPadding: 10
                text: "颜色"
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(13, 600)
                Accessible.role: Accessible.Heading
                Accessible.name: "颜色"
            }
            Row {
                x: 20
                spacing: 14
                Repeater {
                    model: sheet.editor ? sheet.editor.colors : null
                    delegate: Pressable {
                        id: swatch
                        required property reminderListStyleOption option
                        objectName: "list-color-" + swatch.option.key
                        width: 30
                        height: 30
                        shape: "circle"
                        label: swatch.option.label
                        enabled: !sheet.busy
                        Accessible.role: Accessible.RadioButton
                        Accessible.checked: swatch.option.chosen
                        onClicked: sheet.editor.chooseColor(swatch.option.key)
                        RoundRect {
                            objectName: "list-color-fill"
                            anchors.fill: parent
                            radius: width / 2
                            color: swatch.option.color
                            border.width: swatch.option.chosen ? 2.5 : 0
                            border.color: Tokens.palette.textPrimary
                        }
                    }
                }
            }

            KitText {
                x: 20
                topPadding: 20
                bottomPadding: 10
                text: "图标"
                color: Tokens.palette.textSecondary
                font: Tokens.labelFont(13, 600)
                Accessible.role: Accessible.Heading
                Accessible.name: "图标"
            }
            Flow {
                x: 20
                width: parent.width - 40
                spacing: 10
                Repeater {
                    model: sheet.editor ? sheet.editor.icons : null
                    delegate: Pressable {
                        id: iconTile
                        required property reminderListStyleOption option
                        objectName: "list-icon-" + iconTile.option.key
                        width: 38
                        height: 38
                        shape: "rect"
                        radius: 11
                        label: iconTile.option.label
                        enabled: !sheet.busy
                        Accessible.role: Accessible.RadioButton
                        Accessible.checked: iconTile.option.chosen
                        onClicked: sheet.editor.chooseIcon(iconTile.option.key)
                        ContinuousRect {
                            anchors.fill: parent
                            radius: 11
                            color: iconTile.option.chosen
                                   ? Qt.rgba(iconTile.option.color.r, iconTile.option.color.g, iconTile.option.color.b, 0.16)
                                   : Tokens.palette.fill
                            borderWidth: iconTile.option.chosen ? 1.5 : 1
                            borderColor: iconTile.option.chosen ? iconTile.option.color : Tokens.palette.divider
                        }
                        KitIcon {
                            anchors.centerIn: parent
                            size: 19
                            name: iconTile.option.icon
                            color: iconTile.option.chosen ? iconTile.option.color : Tokens.palette.textTertiary
                        }
                    }
                }
            }
        }
    }
}
