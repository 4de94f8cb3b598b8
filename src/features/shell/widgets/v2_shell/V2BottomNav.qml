pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Shell

// The narrow layout's floating bar: the entries in two halves around the
// raised publish crest, with the accent pill sliding under the selected one.
Item {
    id: bar
    objectName: "v2-bottom-nav"
    property int selectedIndex: 0
    property QtObject items: null
    property int count: 4
    property bool offline: false
    signal selected(int index)
    signal publish()

    readonly property int half: Math.floor(count / 2)
    readonly property real slot: NavRules.slotWidth(width, count)
    readonly property int clampedIndex: Math.max(0, Math.min(count - 1, selectedIndex))
    readonly property real targetCentre: NavRules.slotCentre(clampedIndex, slot, count)

    height: 70

    OrvaneGlass {
        x: 0
        y: parent.height - 66
        width: parent.width
        height: 66
        radius: 26
        blur: 14
        enabled: false
    }

    // The jelly indicator: a spring move with a stretch in its middle.
    Item {
        id: indicator
        objectName: "bottom-nav-indicator"
        property real from: bar.targetCentre
        property real to: bar.targetCentre
        property real t: 1
        readonly property real shownCentre: from + (to - from) * NavRules.spring(t)
        readonly property rect pill: NavRules.pillRect(shownCentre, NavRules.pillBaseWidth(bar.slot),
                                                       NavRules.pillStretch(from, to, t), bar.width)
        y: bar.height - 66
        width: bar.width
        height: 66
        enabled: false
        RoundRect {
            x: indicator.pill.x
            y: indicator.pill.y
            width: indicator.pill.width
            height: indicator.pill.height
            radius: height / 2
            color: Tokens.palette.accent
        }
        NumberAnimation {
            id: move
            target: indicator
            property: "t"
            from: 0
            to: 1
            duration: 300
        }
        Connections {
            target: bar
            function onTargetCentreChanged() {
                indicator.from = move.running ? indicator.shownCentre : indicator.to
                indicator.to = bar.targetCentre
                move.stop()
                if (!AmbientMotion.enabled) {
                    indicator.t = 1
                } else {
                    indicator.t = 0
                    move.start()
                }
            }
        }
    }

    Row {
        y: bar.height - 66
        Repeater {
            model: bar.items
            delegate: Item {
                id: entry
                required property string label
                required property string icon
                required property string tourKey
                required property int badge
                required property int index
                readonly property bool isSelected: index === bar.selectedIndex
                objectName: "bottom-entry-" + index
                width: bar.slot + (index === bar.half - 1 ? 72 : 0)
                height: 66
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: label
                Accessible.selected: isSelected
                Accessible.onPressAction: entry.tap()
                Keys.onReturnPressed: entry.tap()
                Keys.onSpacePressed: entry.tap()
                function tap() {
                    if (entry.index !== bar.selectedIndex)
                        NavRules.selectionClick()
                    bar.selected(entry.index)
                }
                Item {
                    width: bar.slot
                    height: parent.height
                    RoundRect {
                        anchors.fill: parent
                        anchors.margins: 4
                        radius: 14
                        color: "transparent"
                        border.width: entry.activeFocus ? 2 : 0
                        border.color: Tokens.palette.accent
                    }
                    NavGlyph {
                        id: glyph
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 8 + (32 - height) / 2
                        icon: entry.icon
                        size: 21
                        selected: entry.isSelected
                        selectedColor: "white"
                    }
                    // Pops in again whenever the count changes.
                    PopIn {
                        id: badgePop
                        objectName: "bottom-entry-badge-" + entry.index
                        readonly property rect box: NavRules.entryBadgeRect(Qt.rect(glyph.x, glyph.y, glyph.width,
                                                                                    glyph.height),
                                                                            badge.width, badge.height)
                        visible: entry.badge > 0
                        x: box.x
                        y: box.y
                        width: box.width
                        height: box.height
                        from: 0.6
                        trigger: entry.badge
                        OrvaneBadge {
                            id: badge
                            count: entry.badge
                            size: 16
                            maxShown: 9
                        }
                    }
                    Text {
                        y: 8 + 32 + 3
                        width: parent.width
                        height: 18
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        text: entry.label
                        textFormat: Text.PlainText
                        color: entry.isSelected ? Tokens.palette.accent : Tokens.palette.muted
                        font.pixelSize: 12
                        font.weight: entry.isSelected ? 700 : 500
                        Behavior on color { ColorAnimation { duration: 220; easing.type: Easing.OutCubic } }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: entry.tap()
                    }
                }
            }
        }
    }

    // The crest over the gap between the halves.
    Item {
        id: crest
        objectName: "publish-button"
        readonly property string tourKey: "tour-publish"
        property bool pressed: false
        x: bar.slot * bar.half
        y: 0
        width: 72
        height: 70
        opacity: NavRules.publishOpacity(bar.offline)
        Behavior on opacity { NumberAnimation { duration: 200 } }
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: "创建任务"
        Accessible.onPressAction: crest.tap()
        Keys.onReturnPressed: crest.tap()
        Keys.onSpacePressed: crest.tap()
        function tap() {
            if (bar.offline)
                return
            NavRules.mediumImpact()
            bar.publish()
        }
        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 46
            height: 52
            scale: crest.pressed ? 0.92 : 1
            transform: Translate { y: crest.pressed ? 52 * 0.06 : 0 }
            Behavior on scale { NumberAnimation { duration: crest.pressed ? 80 : 340; easing.type: crest.pressed ? Easing.OutCubic : Easing.OutBack } }
            // The shadow needs room around the 46 × 52 shield.
            ShieldBorder {
                x: -shadowBlur
                y: -shadowBlur
                width: parent.width + 2 * shadowBlur
                height: parent.height + 2 * shadowBlur + shadowOffset.y
                color: Tokens.palette.accent
                shadowColor: Qt.alpha(Tokens.palette.accent, crest.pressed ? 0.22 : 0.34)
                shadowBlur: crest.pressed ? 6 : 14
                shadowOffset: Qt.point(0, crest.pressed ? 2 : 5)
            }
            KitIcon {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -7
                width: 25
                height: 25
                name: "plus-bold"
                color: "white"
                rotation: crest.pressed ? 45 : 0
                Behavior on rotation { NumberAnimation { duration: 200 } }
            }
            RoundRect {
                anchors.fill: parent
                anchors.margins: -3
                radius: 14
                color: "transparent"
                border.width: crest.activeFocus ? 2 : 0
                border.color: Tokens.palette.textPrimary
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: bar.offline ? Qt.ArrowCursor : Qt.PointingHandCursor
            onPressed: crest.pressed = !bar.offline
            onReleased: crest.pressed = false
            onCanceled: crest.pressed = false
            onClicked: crest.tap()
        }
    }
}
