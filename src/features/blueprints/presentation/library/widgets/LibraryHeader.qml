import QtQuick
import Orvane.Widgets

// The library's title with the 新建蓝图 button beside it.
VurirePageTitle {
    id: header
    property bool canCreate: false
    property bool online: false
    signal createRequested()
    title: "蓝图"
    compact: true
    CircleIconButton {
        objectName: "blueprint-create"
        visible: header.canCreate
        enabled: header.online
        icon: "plus"
        label: "新建蓝图"
        diameter: 40
        onClicked: header.createRequested()
    }
}
