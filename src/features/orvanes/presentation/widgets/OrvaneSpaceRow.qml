import QtQuick
import Orvane.Design
import Orvane.Widgets

// One space in the list page or the all-spaces page: the mark, the name and
// the user's role, a check on the current space and the button to manage it.
Pressable {
    id: row
    required property string orvaneId
    required property string name
    required property string roleLabel
    required property string monogram
    required property string avatar
    required property bool avatarIsImage
    required property bool current
    property bool allPage: false
    readonly property string title: row.name
    readonly property string subtitle: row.allPage && row.current ? row.roleLabel + " · 当前岚驿" : row.roleLabel
    signal picked()
    signal manage()

    objectName: (row.allPage ? "all-orvane-row-" : "orvane-row-") + row.orvaneId
    width: parent ? parent.width : 360
    height: 58
    label: row.current && !row.allPage ? row.name + "，" + row.subtitle + "，当前岚驿" : row.name + "，" + row.subtitle
    onClicked: row.picked()

    OrvaneMonogram {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: row.name
        letter: row.monogram
        avatar: row.avatar
        avatarIsImage: row.avatarIsImage
        current: row.current
    }
    Column {
        x: 56
        width: trailing.x - x - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        KitText {
            width: parent.width
            text: row.name
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Tokens.palette.textPrimary
            font.pixelSize: 15
            font.weight: Font.Medium
        }
        KitText {
            width: parent.width
            text: row.subtitle
            elide: Text.ElideRight
            color: Tokens.palette.textSecondary
            font.pixelSize: 13
            font.weight: Font.Normal
        }
    }
    Row {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: row.current
            width: 20
            height: 20
            size: 20
            name: "check"
            color: Tokens.palette.accent
            Accessible.role: Accessible.StaticText
            Accessible.name: row.allPage ? "" : "当前岚驿"
        }
        CircleIconButton {
            objectName: "manage-" + row.orvaneId
            anchors.verticalCenter: parent.verticalCenter
            diameter: 34
            icon: "more"
            label: "管理 " + row.name
            onClicked: row.manage()
        }
    }
}
