pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The anchored menu: an optional header strip, an optional live preview that
// springs from the anchored item into place, and the list with the
// destructive entries grouped last behind a band, sections parted by bands
// and chosen entries checked.
OrvaneModalRoute {
    id: route
    property var items: []
    property rect anchor: Qt.rect(0, 0, 0, 0)
    property bool hasAnchor: false
    property bool alignRight: false
    property Component header: null
    property Component preview: null
    property real topInset: 0
    property real bottomInset: 0

    readonly property var ordinaryEntries: KitRules.menuGroup(items, false)
    readonly property var destructiveEntries: KitRules.menuGroup(items, true)
    readonly property anchoredMenuFrame layout: KitRules.anchoredMenuLayout(width, height, topInset, bottomInset, anchor, hasAnchor,
                                                                           alignRight, KitRules.entryCount(ordinaryEntries),
                                                                           KitRules.entryCount(destructiveEntries),
                                                                           !!header, !!preview, KitRules.menuSectionBreaks(items),
                                                                           route.headerNaturalWidth)
    // The header's own width, which the layout makes room for.
    readonly property real headerNaturalWidth: headerLoader.item ? (headerLoader.item as Item).implicitWidth : 0
    readonly property real headerShownWidth: !!header ? layout.headerWidth : 0
    // The three curves over the route's animation.
    readonly property real enter: KitRules.curve(popping ? "easeOutCubic" : "snap", position)
    readonly property real fade: KitRules.curve("easeOutCubic", position)
    readonly property real slide: KitRules.curve(popping ? "easeOutCubic" : "entrance", position)

    transitionMs: 260
    reverseTransitionMs: 260
    barrierLabel: "关闭菜单"
    objectName: "orvane-anchored-menu"

    MouseArea {
        anchors.fill: parent
        onClicked: route.barrierTapped()
        Accessible.role: Accessible.Button
        Accessible.name: "关闭菜单"
        Rectangle {
            anchors.fill: parent
            color: "black"
            opacity: (Tokens.isDark ? 0.38 : 0.22) * route.fade
        }
    }

    Column {
        id: column
        x: route.layout.alignRight ? route.width - route.layout.sideInset - width : route.layout.sideInset
        y: route.layout.top
        width: Math.min(route.layout.columnWidthLimit, Math.max(route.layout.listWidth, Math.max(route.headerShownWidth, previewBox.width)))
        spacing: 0

        Item {
            visible: !!route.header
            width: parent.width
            height: route.layout.headerHeight + route.layout.headerGap
            RoundRect {
                objectName: "anchored-menu-header"
                width: route.layout.headerWidth
                height: route.layout.headerHeight
                // At the aligned side, moved inwards when a wide header would leave the window.
                x: route.layout.headerX - column.x
                radius: 27
                color: Tokens.palette.card
                border.width: 0.5
                border.color: Tokens.palette.divider
                clip: true
                opacity: route.fade
                transform: Scale {
                    origin.x: route.layout.alignRight ? route.layout.headerWidth : 0
                    origin.y: route.layout.headerHeight
                    xScale: 0.88 + 0.12 * route.enter
                    yScale: 0.88 + 0.12 * route.enter
                }
                Loader {
                    id: headerLoader
                    anchors.centerIn: parent
                    sourceComponent: route.header
                }
            }
        }

        Item {
            id: previewBox
            visible: !!route.preview
            width: Math.min(previewLoader.implicitWidth, route.layout.columnWidthLimit)
            height: visible ? route.layout.previewHeight + route.layout.previewGap : 0
            x: route.layout.alignRight ? column.width - width : 0
            Flickable {
                objectName: "anchored-menu-preview"
                width: parent.width
                height: route.layout.previewHeight
                contentHeight: previewLoader.implicitHeight
                interactive: route.layout.previewScrolls
                clip: route.layout.previewScrolls
                readonly property bool springs: route.hasAnchor && !route.layout.previewScrolls
                                                && (Math.abs(route.layout.previewDx) > 0.5 || Math.abs(route.layout.previewDy) > 0.5)
                opacity: springs ? 1 : route.fade
                transform: Translate {
                    x: route.hasAnchor && !route.layout.previewScrolls ? route.layout.previewDx * (1 - route.slide) : 0
                    y: route.hasAnchor && !route.layout.previewScrolls ? route.layout.previewDy * (1 - route.slide) : 0
                }
                Loader {
                    id: previewLoader
                    enabled: false
                    sourceComponent: route.preview
                }
            }
        }

        ContinuousRect {
            objectName: "anchored-menu-list"
            width: route.layout.listWidth
            height: route.layout.listHeight
            x: route.layout.alignRight ? column.width - width : 0
            radius: 18
            color: Tokens.palette.card
            borderWidth: 0.5
            borderColor: Tokens.palette.divider
            clip: true
            opacity: route.fade
            transform: Scale {
                origin.x: route.layout.alignRight ? route.layout.listWidth : 0
                origin.y: 0
                xScale: 0.88 + 0.12 * route.enter
                yScale: 0.88 + 0.12 * route.enter
            }
            Flickable {
                id: entries
                anchors.fill: parent
                anchors.margins: 1
                contentHeight: listColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                interactive: route.layout.listScrolls
                clip: true
                Column {
                    id: listColumn
                    width: parent.width
                    Repeater {
                        model: route.ordinaryEntries
                        delegate: MenuRow {
                            divided: index > 0
                        }
                    }
                    Rectangle {
                        objectName: "anchored-menu-group-divider"
                        visible: route.layout.groupBand
                        width: parent.width
                        height: 7
                        color: Tokens.palette.fill
                    }
                    Repeater {
                        model: route.destructiveEntries
                        delegate: MenuRow {
                            divided: index > 0
                        }
                    }
                }
            }
            // A list that does not fit says so: a scroll bar stays in view at its right edge.
            RoundRect {
                id: scrollCue
                objectName: "anchored-menu-scrollbar"
                visible: route.layout.listScrolls
                x: parent.width - 5
                readonly property real span: parent.height - 6
                readonly property real total: Math.max(1, entries.contentHeight)
                y: 3 + entries.contentY / scrollCue.total * scrollCue.span
                width: 3
                height: Math.max(12, entries.height / scrollCue.total * scrollCue.span)
                radius: 1.5
                color: Tokens.palette.textTertiary
                opacity: 0.6
            }
        }
    }

    component MenuRow: Column {
        id: menuRow
        required property kitEntry modelData
        required property int index
        property bool divided: false
        readonly property bool bandBefore: menuRow.modelData.bandBefore
        readonly property bool checked: menuRow.modelData.checked
        width: listColumn.width
        Rectangle {
            objectName: "anchored-menu-section-band"
            visible: menuRow.bandBefore
            width: parent.width
            height: 7
            color: Tokens.palette.fill
        }
        Pressable {
            objectName: menuRow.modelData.name !== "" ? menuRow.modelData.name : "anchored-menu-row"
            width: parent.width
            height: 44
            label: menuRow.modelData.label
            shape: "rect"
            Accessible.checkable: menuRow.modelData.checkable
            Accessible.checked: menuRow.modelData.checked
            onClicked: {
                KitRules.haptic("light")
                route.close(menuRow.modelData.value)
            }
            KitText {
                x: 16
                width: parent.width - 32 - (menuIcon.visible ? 31 : 0)
                anchors.verticalCenter: parent.verticalCenter
                text: menuRow.modelData.label
                color: menuRow.modelData.destructive ? Tokens.palette.danger : Tokens.palette.textPrimary
                font: Tokens.labelFont(14.5, menuRow.modelData.destructive ? 600 : 500)
            }
            // The divider lies over the row's top edge: the rows keep their
            // 44 px, so the list's height holds them all.
            Rectangle {
                visible: menuRow.divided && !menuRow.bandBefore
                width: parent.width
                height: 0.5
                color: Tokens.palette.divider
            }
            KitIcon {
                id: menuIcon
                visible: menuRow.checked || menuRow.modelData.icon !== ""
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                size: 19
                name: menuRow.checked ? "check" : menuRow.modelData.icon
                color: menuRow.modelData.destructive ? Tokens.palette.danger
                       : (menuRow.checked ? Tokens.palette.accent : Tokens.palette.textSecondary)
            }
        }
    }
}
