pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// One choice out of a short list as a grid of equal cells; the caller keeps
// the selection: a tap on a cell emits activated(value). `options` are
// {key, value, label, description}.
Column {
    id: root
    property var options: []
    property var selected: undefined
    signal activated(var value)
    property int columns: 3
    property bool enabled: true
    readonly property int rows: KitRules.optionGridRows(KitRules.entryCount(options), columns)
    readonly property real cellWidth: (width - 8 * (columns - 1)) / Math.max(1, columns)

    width: parent ? parent.width : 320
    spacing: 8

    Repeater {
        model: root.rows
        Row {
            id: gridRow
            required property int index
            spacing: 8
            Repeater {
                model: root.columns
                Item {
                    id: place
                    required property int index
                    readonly property int optionIndex: gridRow.index * root.columns + index
                    readonly property kitEntry option: KitRules.entryAt(root.options, optionIndex)
                    readonly property bool present: place.option.index >= 0
                    readonly property bool isSelected: KitRules.isChosen(place.option, root.selected)
                    width: root.cellWidth
                    height: 36
                    Pressable {
                        anchors.fill: parent
                        visible: place.present
                        objectName: place.option.key
                        label: place.option.label
                        shape: "rounded"
                        radius: 10
                        pressedScale: 0.99
                        enabled: root.enabled && place.present
                        tapHaptic: "selection"
                        onClicked: root.activated(place.option.value)
                        Accessible.checkable: true
                        Accessible.checked: place.isSelected
                        ContinuousRect {
                            anchors.fill: parent
                            radius: 10
                            color: place.isSelected ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, Tokens.isDark ? 0.24 : 0.12)
                                                    : Tokens.palette.fill
                            borderWidth: place.isSelected ? 1.2 : 0
                            borderColor: Tokens.palette.accent
                            Behavior on color {
                                ColorAnimation {
                                    duration: 160
                                }
                            }
                            KitText {
                                anchors.fill: parent
                                anchors.leftMargin: 8
                                anchors.rightMargin: 8
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                text: place.option.label
                                color: place.isSelected ? Tokens.palette.accent : (root.enabled ? Tokens.palette.textSecondary : Tokens.palette.textTertiary)
                                font: Tokens.labelFont(12.5, place.isSelected ? 600 : 500)
                            }
                        }
                    }
                }
            }
        }
    }
}
