import QtQuick
import Orvane.Design
import Orvane.Widgets

// One space in the list page or the all-spaces page: the mark, the name and
// the user's role, a check on the current space and the button to manage it.
GroupedRow {
    id: row
    required property string orvaneId
    required property string name
    required property string roleLabel
    required property string monogram
    required property string avatar
    required property bool avatarIsImage
    required property bool current
    property bool allPage: false
    signal picked()
    signal manage()

    objectName: (row.allPage ? "all-orvane-row-" : "orvane-row-") + row.orvaneId
    title: row.name
    subtitle: row.allPage && row.current ? row.roleLabel + " · 当前岚驿" : row.roleLabel
    label: row.current ? row.name + "，" + row.subtitle + "，当前岚驿" : row.name + "，" + row.subtitle
    chevron: false
    tapAction: function () { row.picked() }
    leading: Component {
        OrvaneMonogram {
            name: row.name
            letter: row.monogram
            avatar: row.avatar
            avatarIsImage: row.avatarIsImage
            current: row.current
        }
    }
    trailing: Component {
        Row {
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
                pressAction: function () { row.manage() }
            }
        }
    }
}
