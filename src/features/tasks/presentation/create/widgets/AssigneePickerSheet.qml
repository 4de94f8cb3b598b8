pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

// The assignee sheet: search, select all or clear, one row per member, and
// the confirm button. Its state lives in AssigneePickerState.
VurireSheet {
    id: sheet
    objectName: "assignee-picker"
    // Set by the opener once the sheet's loader has made it (a required
    // property would stop the loader from making it at all).
    property AssigneePickerState picker: null

    title: "选择指派成员"
    subtitle: sheet.picker ? sheet.picker.subtitle : ""
    maxHeightFactor: 0.82

    body: Component {
        Item {
            id: pickerBody
            implicitHeight: searchRow.height + list.contentHeight + confirmBar.height + 20

            Row {
                id: searchRow
                x: 16
                width: parent.width - 32
                height: 40
                spacing: 8
                OrvaneTextField {
                    id: search
                    objectName: "assignee-search"
                    width: parent.width - toggleAll.width - 8
                    height: 40
                    surface: "fill"
                    placeholderText: "搜索昵称或角色"
                    leftPadding: 12
                    onTextEdited: if (sheet.picker) sheet.picker.query = search.text
                }
                QuietButton {
                    id: toggleAll
                    objectName: "assignee-toggle-all"
                    text: sheet.picker ? sheet.picker.toggleAllLabel : ""
                    buttonHeight: 40
                    onClicked: { if (sheet.picker) sheet.picker.toggleAll() }
                }
            }
            Text {
                visible: sheet.picker ? sheet.picker.empty : false
                y: searchRow.height + 16
                x: 16
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                text: "没有匹配的成员"
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
                font.pixelSize: 14
            }
            ListView {
                id: list
                objectName: "assignee-rows"
                x: 16
                y: searchRow.height + 10
                width: parent.width - 32
                height: parent.height - y - confirmBar.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: sheet.picker ? sheet.picker.rows : null
                delegate: Pressable {
                    id: row
                    required property string userId
                    required property string displayName
                    required property string roleLabel
                    required property string avatarPreset
                    required property bool selected
                    objectName: "assignee-row-" + row.userId
                    width: ListView.view ? ListView.view.width : 300
                    height: 56
                    label: row.displayName + "，" + row.roleLabel + (row.selected ? "，已选" : "，未选")
                    onClicked: { if (sheet.picker) sheet.picker.toggle(row.userId) }
                    UserAvatar {
                        x: 4
                        anchors.verticalCenter: parent.verticalCenter
                        size: 38
                        name: row.displayName
                        spec: row.avatarPreset
                    }
                    Column {
                        x: 54
                        width: row.width - 54 - 36
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            width: parent.width
                            text: row.displayName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.palette.textPrimary
                            font.pixelSize: 15
                        }
                        Text {
                            text: row.roleLabel
                            textFormat: Text.PlainText
                            color: Tokens.palette.textTertiary
                            font.pixelSize: 12
                        }
                    }
                    RoundRect {
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        radius: 12
                        color: row.selected ? Tokens.palette.textPrimary : "transparent"
                        border.width: row.selected ? 0 : 1.5
                        border.color: Tokens.palette.divider
                        Behavior on color { ColorAnimation { duration: AmbientMotion.accents ? 160 : 0; easing.type: Easing.OutCubic } }
                        KitIcon {
                            anchors.centerIn: parent
                            visible: row.selected
                            width: 15
                            height: 15
                            name: "check"
                            color: Tokens.palette.card
                            Accessible.ignored: true
                        }
                    }
                }
            }
            Item {
                id: confirmBar
                anchors.bottom: parent.bottom
                width: parent.width
                height: 48 + 24
                Rectangle { width: parent.width; height: 1; color: Tokens.palette.divider }
                InkButton {
                    objectName: "assignee-confirm"
                    x: 16
                    y: 12
                    width: parent.width - 32
                    expand: true
                    text: sheet.picker ? sheet.picker.confirmLabel : ""
                    onClicked: {
                        if (!sheet.picker)
                            return
                        sheet.picker.confirm()
                        if (sheet.route)
                            sheet.route.close(true)
                    }
                }
            }
        }
    }
}
