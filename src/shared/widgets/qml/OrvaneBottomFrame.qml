import QtQuick

// Places a glass bar at the bottom edge: 12 px at the sides, 8 px below.
Item {
    id: root
    property real bottomInset: 0
    default property alias bar: holder.data
    width: parent ? parent.width : 360
    height: 60 + 8 + bottomInset
    Item {
        id: holder
        x: 12
        width: parent.width - 24
        height: 60
    }
}
