pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// The choices of a section in rows of `columns` equal cells, 44 high and 6
// apart; the one at `selected` (an index into `options`) is tinted with the
// accent. `options` are {key, value, label}; a tap emits activated(index).
Column {
    id: root
    property var options: []
    property int selected: -1
    property int columns: 5
    signal activated(int index)
    readonly property int rows: KitRules.optionGridRows(KitRules.entryCount(root.options), root.columns)
    readonly property real cellWidth: (width - 6 * (root.columns - 1)) / Math.max(1, root.columns)
    spacing: 6

    Repeater {
        model: root.rows
        Row {
            id: gridRow
            required property int index
            spacing: 6
            Repeater {
                model: root.columns
                Item {
                    id: place
                    required property int index
                    readonly property kitEntry option: KitRules.entryAt(root.options, gridRow.index * root.columns + place.index)
                    readonly property bool present: place.option.index >= 0
                    readonly property bool isSelected: place.present && place.option.index === root.selected
                    width: root.cellWidth
                    height: 44
                    Pressable {
                        anchors.fill: parent
                        visible: place.present
                        enabled: place.present
                        objectName: place.option.key
                        label: place.option.label
                        shape: "rounded"
                        radius: 10
                        tapHaptic: "selection"
                        Accessible.checkable: true
                        Accessible.checked: place.isSelected
                        onClicked: root.activated(place.option.index)
                        RoundRect {
                            anchors.fill: parent
                            radius: 10
                            color: place.isSelected ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, Tokens.isDark ? 0.24 : 0.12)
                                                    : Tokens.palette.fill
                            border.width: place.isSelected ? 1.2 : 0
                            border.color: Tokens.palette.accent
                            KitText {
                                anchors.fill: parent
                                anchors.leftMargin: 4
                                anchors.rightMargin: 4
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                text: place.option.label
                                color: place.isSelected ? Tokens.palette.accent : Tokens.palette.textSecondary
                                font: Tokens.labelFont(13, place.isSelected ? 600 : 500)
                            }
                        }
                    }
                }
            }
        }
    }
}
