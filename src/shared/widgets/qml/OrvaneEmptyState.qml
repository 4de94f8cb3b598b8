import QtQuick

// The page's empty block: the empty state with the inbox badge, 16 px of
// space at the sides and 24 above and below.
Item {
    id: root
    property string title: ""
    property string body: ""
    property Component actionView: null
    implicitHeight: inner.height + 48

    V2EmptyState {
        id: inner
        x: 16
        y: 24
        width: root.width - 32
        height: Math.max(0, root.height - 48)
        title: root.title
        body: root.body
        actionView: root.actionView
        icon: "envelope"
        badgeText: "·"
    }
}
