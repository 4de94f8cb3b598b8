import QtQuick
import Orvane.Design
import Orvane.Widgets

// The content of a modal bottom sheet: the grab handle and the header form
// the drag zone (down follows the finger and closes past 30 % or on a fling,
// up stretches with resistance); the body and footer scroll normally.
//
// The body and footer are components made in the file that declares them
// (a page host, not a loader), so a sheet file with `pragma
// ComponentBehavior: Bound` reaches the sheet and its own ids from them.
Item {
    id: sheet
    property OrvaneModalRoute route: null
    property string title: ""
    property string subtitle: ""
    // Drawn left of the title (an icon on a tinted square), or none.
    property Component leading: null
    // One line at the right of the title, elided: whom or what the sheet is about.
    property string note: ""
    property Component body: null
    property Component footer: null
    // A fraction of the window height, or 0 for as tall as the content.
    property real heightFactor: 0
    property real maxHeightFactor: 0.8
    property real topInset: 0
    // The panel's widest (0: as wide as the sheet's host makes it), centred.
    property real maxWidth: 0

    readonly property real windowHeight: route ? route.height : 800
    readonly property real keyboard: KitRules.keyboardHeight
    readonly property real limit: KitRules.sheetPanelLimit(windowHeight, keyboard, topInset,
                                                           heightFactor > 0 ? heightFactor : maxHeightFactor)
    readonly property real naturalHeight: zone.height + bodyLoader.implicitHeight + footerLoader.implicitHeight + 8
    readonly property alias controller: zone
    readonly property real panelWidth: panel.width

    width: parent ? parent.width : 400
    height: (heightFactor > 0 ? limit : Math.min(limit, naturalHeight)) + keyboard
    Accessible.role: Accessible.Dialog
    Accessible.name: title

    Item {
        id: panel
        objectName: "vurire-sheet-panel"
        width: sheet.maxWidth > 0 ? Math.min(parent.width, sheet.maxWidth) : parent.width
        x: (parent.width - width) / 2
        height: parent.height - sheet.keyboard
        y: zone.displacement

        ContinuousRect {
            anchors.fill: parent
            radius: 28
            squareBottom: true
            color: Tokens.palette.card
        }
        Rectangle {
            // Fills the gap below a sheet stretched upwards.
            y: panel.height
            width: panel.width
            height: zone.displacement < 0 ? -zone.displacement + 1 : 0
            color: Tokens.palette.card
        }
        MouseArea {
            anchors.fill: parent
        }

        ElasticSheetController {
            id: zone
            objectName: "vurire-sheet-drag-zone"
            width: parent.width
            height: 8 + 5 + headerRow.height
            panelHeight: panel.height
            route: sheet.route
            RoundRect {
                y: 8
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 5
                radius: 2.5
                color: Tokens.palette.border
            }
            Item {
                id: headerRow
                y: 13
                width: parent.width
                height: Math.max(titleColumn.implicitHeight, 40) + 26
                KitPageHost {
                    id: leadingHost
                    x: 20
                    y: 14 + (Math.max(titleColumn.implicitHeight, 40) - height) / 2
                    ready: !!sheet.leading
                    followsBody: true
                    body: sheet.leading
                }
                Column {
                    id: titleColumn
                    x: leadingHost.ready ? leadingHost.x + leadingHost.width + 12 : 20
                    y: 14
                    width: parent.width - x - 14 - 40 - 8
                    spacing: 3
                    KitText {
                        id: titleText
                        width: sheet.note !== "" ? Math.min(implicitWidth, parent.width * 0.6) : parent.width
                        text: sheet.title
                        elide: Text.ElideRight
                        color: Tokens.palette.textPrimary
                        font: Tokens.titleFont(22, 600)
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    KitText {
                        visible: sheet.subtitle !== ""
                        width: parent.width
                        text: sheet.subtitle
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        color: Tokens.palette.textSecondary
                        font: Tokens.labelFont(14, 400)
                    }
                }
                KitText {
                    objectName: "vurire-sheet-note"
                    visible: sheet.note !== ""
                    x: titleColumn.x + titleText.width + 10
                    y: titleColumn.y + (titleText.height - height) / 2
                    width: titleColumn.x + titleColumn.width - x
                    text: sheet.note
                    horizontalAlignment: Text.AlignRight
                    maximumLineCount: 1
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(13, 500)
                    Accessible.name: text
                }
                CircleIconButton {
                    objectName: "vurire-sheet-close"
                    x: parent.width - 14 - width
                    y: 14
                    icon: "close"
                    label: "关闭"
                    diameter: 40
                    onClicked: {
                        if (sheet.route)
                            sheet.route.maybePop()
                    }
                }
            }
        }
        KitPageHost {
            id: bodyLoader
            objectName: "vurire-sheet-body"
            anchors.top: zone.bottom
            width: parent.width
            height: sheet.heightFactor > 0 || implicitHeight > available ? available : implicitHeight
            readonly property real available: panel.height - zone.height - footerLoader.height
            ready: !!sheet.body
            body: sheet.body
            onItemChanged: KitRules.offerProperty(bodyLoader.item, "sheet", sheet)
        }
        KitPageHost {
            id: footerLoader
            anchors.top: bodyLoader.bottom
            width: parent.width
            height: implicitHeight
            ready: !!sheet.footer
            body: sheet.footer
        }
    }
}
