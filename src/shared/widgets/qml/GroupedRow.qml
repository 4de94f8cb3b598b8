import QtQuick
import Orvane.Design
import Orvane.Widgets

// One row of a grouped section: leading icon or view, title and subtitle,
// value text, trailing view and chevron; pressable (clicked()) when `tappable`.
// The leading, after-title and trailing views are made in the file that
// declares them (page hosts that follow their size, not loaders), so a file
// with `pragma ComponentBehavior: Bound` may hand its own components in.
Pressable {
    id: root
    property string title: ""
    property string subtitle: ""
    property int titleLines: 1
    property int subtitleLines: 2
    property Component afterTitle: null
    property string icon: ""
    property color iconColor: "transparent"
    property color iconTile: "transparent"
    property Component leading: null
    property string value: ""
    property Component trailing: null
    // A trailing icon by name (drawn in the accent colour), for rows whose
    // trailing view is just a mark.
    property string trailingIcon: ""
    property bool destructive: false
    // undefined: decided from the row; true or false: as told
    property var chevron: undefined

    readonly property bool showsChevron: KitRules.groupedRowShowsChevron(chevron, root.interactive,
                                                                         !!root.trailing, destructive)
    readonly property bool hasLeading: !!root.leading || icon !== ""

    label: title
    shape: "rect"
    pressedScale: 0.99
    tappable: false
    width: parent ? parent.width : 320
    implicitHeight: Math.max(54, middle.implicitHeight + 20)
    height: implicitHeight

    Item {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 12
        anchors.topMargin: 10
        anchors.bottomMargin: 10

        Item {
            id: leadSlot
            visible: root.hasLeading
            width: visible ? (root.leading ? leadHost.width : (root.iconTile.a > 0 ? 30 : 26)) : 0
            height: parent.height
            KitPageHost {
                id: leadHost
                anchors.verticalCenter: parent.verticalCenter
                followsBody: true
                ready: !!root.leading
                body: root.leading
            }
            ContinuousRect {
                visible: !root.leading && root.iconTile.a > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 30
                height: 30
                radius: 9
                color: root.iconTile
                KitIcon {
                    anchors.centerIn: parent
                    name: root.icon
                    size: 17
                    color: "white"
                }
            }
            KitIcon {
                visible: !root.leading && root.iconTile.a === 0
                anchors.centerIn: parent
                name: root.icon
                size: 20
                color: root.destructive ? Tokens.palette.danger
                                        : (root.iconColor.a > 0 ? root.iconColor : Tokens.palette.textSecondary)
            }
        }

        Column {
            id: middle
            anchors.left: leadSlot.right
            anchors.leftMargin: root.hasLeading ? 12 : 0
            anchors.right: valueText.visible ? valueText.left : (trailSlot.visible ? trailSlot.left : (trailIcon.visible ? trailIcon.left : (chevronIcon.visible ? chevronIcon.left : parent.right)))
            anchors.rightMargin: valueText.visible || trailSlot.visible || trailIcon.visible ? 8 : (chevronIcon.visible ? 4 : 0)
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Row {
                width: parent.width
                spacing: 6
                KitText {
                    id: titleText
                    width: Math.min(implicitWidth, parent.width - (afterHost.item ? afterHost.width + 6 : 0))
                    text: root.title
                    maximumLineCount: root.titleLines
                    wrapMode: root.titleLines > 1 ? Text.Wrap : Text.NoWrap
                    color: root.destructive ? Tokens.palette.danger : Tokens.palette.textPrimary
                    font: Tokens.labelFont(15, 500)
                }
                KitPageHost {
                    id: afterHost
                    anchors.verticalCenter: titleText.verticalCenter
                    followsBody: true
                    ready: !!root.afterTitle
                    body: root.afterTitle
                }
            }
            KitText {
                visible: root.subtitle !== ""
                width: parent.width
                text: root.subtitle
                maximumLineCount: root.subtitleLines
                wrapMode: Text.Wrap
                lineHeight: 1.35
                color: Tokens.palette.textTertiary
                font: Tokens.labelFont(12.5, 400)
            }
        }

        KitText {
            id: valueText
            objectName: "grouped-row-value"
            visible: root.value !== ""
            anchors.right: trailSlot.visible ? trailSlot.left : (trailIcon.visible ? trailIcon.left : (chevronIcon.visible ? chevronIcon.left : parent.right))
            anchors.rightMargin: trailSlot.visible || trailIcon.visible ? 8 : (chevronIcon.visible ? 4 : 0)
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, KitRules.groupedRowValueWidth(root.width - 26, !!root.trailing))
            horizontalAlignment: Text.AlignRight
            text: root.value
            color: Tokens.palette.textTertiary
            font: Tokens.labelFont(13.5, 400)
        }

        KitIcon {
            id: trailIcon
            visible: root.trailingIcon !== "" && !root.trailing
            anchors.right: chevronIcon.visible ? chevronIcon.left : parent.right
            anchors.rightMargin: chevronIcon.visible ? 4 : 0
            anchors.verticalCenter: parent.verticalCenter
            size: 18
            name: root.trailingIcon
            color: Tokens.palette.accent
        }
        KitPageHost {
            id: trailSlot
            visible: !!root.trailing
            anchors.right: chevronIcon.visible ? chevronIcon.left : parent.right
            anchors.rightMargin: chevronIcon.visible ? 4 : 0
            anchors.verticalCenter: parent.verticalCenter
            followsBody: true
            ready: !!root.trailing
            body: root.trailing
        }

        KitIcon {
            id: chevronIcon
            objectName: "grouped-row-chevron"
            visible: root.showsChevron
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 20 : 0
            height: 20
            size: 20
            name: "chevron-right"
            color: Tokens.palette.textTertiary
        }
    }
}
