import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Settings

// One stored file: the kind badge (a lock when locked), the name, the
// detail line and the selection mark. It reacts only when `selectable`.
Pressable {
    id: row
    required property cloudFileRow file
    property bool selectable: false

    objectName: row.file.key
    shape: "rect"
    tappable: row.selectable
    label: row.file.name
    width: parent ? parent.width : 320
    height: 64
    Accessible.role: Accessible.CheckBox
    Accessible.checkable: !row.file.locked
    Accessible.checked: row.file.selected
    Accessible.name: row.file.name + "，" + row.file.detail

    ContinuousRect {
        id: badge
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        radius: 10
        readonly property color tone: row.file.locked ? Tokens.palette.textTertiary : Tokens.palette.accent
        color: Qt.rgba(badge.tone.r, badge.tone.g, badge.tone.b, Tokens.isDark ? 0.20 : 0.12)
        StorageSpaceGlyph {
            anchors.centerIn: parent
            size: 19
            name: row.file.icon
            color: badge.tone
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: mark.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        KitText {
            width: parent.width
            text: row.file.name
            color: row.file.locked ? Tokens.palette.textSecondary : Tokens.palette.textPrimary
            font: Tokens.labelFont(14.5, 500)
        }
        KitText {
            objectName: "cloud-file-detail"
            width: parent.width
            text: row.file.detail
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(12, 400)
        }
    }
    Item {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        KitIcon {
            anchors.fill: parent
            visible: row.file.locked
            name: "lock"
            color: Tokens.palette.textTertiary
        }
        RoundRect {
            anchors.fill: parent
            visible: !row.file.locked
            radius: width / 2
            color: row.file.selected ? Tokens.palette.accent : "transparent"
            border.width: row.file.selected ? 0 : 1.5
            border.color: Tokens.palette.textTertiary
            KitIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                visible: row.file.selected
                name: "check"
                color: Tokens.palette.onAccent
            }
        }
    }
}
