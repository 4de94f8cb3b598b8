pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.PhotoAnnotate

// The dark toolbar under the photo: the tools and 水印, then the colours and
// widths of the current tool, 上一张 and the next button.
RoundRect {
    id: bar
    required property ContinuousAnnotatePageController controller

    implicitHeight: column.implicitHeight + 20
    radius: 18
    color: "#161A24"
    border.width: 1
    border.color: Qt.rgba(1, 1, 1, 0.08)

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 10
        spacing: 10

        Flickable {
            id: toolStrip
            objectName: "continuous-tool-strip"
            width: parent.width
            height: 36
            contentWidth: toolRow.implicitWidth
            contentHeight: 36
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.ToolBar
            Accessible.name: "标注工具"
            Row {
                id: toolRow
                spacing: 8
                Repeater {
                    model: bar.controller.tools
                    delegate: Item {
                        id: toolSlot
                        required property string key
                        required property int value
                        required property string label
                        required property string icon
                        required property bool selected
                        implicitWidth: toolChip.implicitWidth
                        implicitHeight: toolChip.implicitHeight
                        DarkToolChip {
                            id: toolChip
                            objectName: toolSlot.key
                            text: toolSlot.label
                            icon: toolSlot.icon
                            selected: toolSlot.selected
                            onClicked: bar.controller.setTool(toolSlot.value)
                        }
                    }
                }
                DarkToolChip {
                    objectName: "continuous-tool-watermark"
                    text: "水印"
                    icon: "watermark"
                    accent: "#D9A441"
                    selected: bar.controller.watermarkOn
                    onClicked: bar.controller.editWatermark()
                }
            }
        }

        Item {
            width: parent.width
            height: 38
            Flickable {
                id: settingsStrip
                objectName: "continuous-settings-strip"
                anchors.left: parent.left
                anchors.right: stepRow.left
                anchors.rightMargin: 8
                height: parent.height
                contentWidth: settingsRow.implicitWidth
                contentHeight: height
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Row {
                    id: settingsRow
                    anchors.verticalCenter: parent.verticalCenter
                    // The dots' own slots space them; widths follow 4 after the colours.
                    spacing: 0
                    Repeater {
                        model: bar.controller.showColors ? bar.controller.colors : null
                        delegate: Item {
                            id: dotSlot
                            required property string key
                            required property int value
                            required property string label
                            required property color color
                            required property bool selected
                            implicitWidth: 26
                            implicitHeight: 28
                            Pressable {
                                objectName: dotSlot.key
                                anchors.fill: parent
                                label: dotSlot.label
                                shape: "circle"
                                Accessible.checkable: true
                                Accessible.checked: dotSlot.selected
                                onClicked: bar.controller.setColorAt(dotSlot.value)
                                RoundRect {
                                    anchors.centerIn: parent
                                    width: 22
                                    height: 22
                                    radius: 11
                                    color: dotSlot.color
                                    border.width: dotSlot.selected ? 2.5 : 1
                                    border.color: dotSlot.selected ? "white" : Qt.rgba(1, 1, 1, 0.24)
                                }
                            }
                        }
                    }
                    Item {
                        width: 4
                        height: 1
                        visible: bar.controller.showWidths
                    }
                    Repeater {
                        model: bar.controller.showWidths ? bar.controller.widths : null
                        delegate: Item {
                            id: widthSlot
                            required property string key
                            required property int value
                            required property string label
                            required property real dotSize
                            required property bool selected
                            implicitWidth: 28
                            implicitHeight: 28
                            Pressable {
                                objectName: widthSlot.key
                                anchors.fill: parent
                                label: widthSlot.label
                                shape: "circle"
                                Accessible.checkable: true
                                Accessible.checked: widthSlot.selected
                                onClicked: bar.controller.setWidthAt(widthSlot.value)
                                RoundRect {
                                    anchors.fill: parent
                                    radius: 14
                                    color: widthSlot.selected ? Qt.rgba(1, 1, 1, 0.14) : "transparent"
                                    RoundRect {
                                        anchors.centerIn: parent
                                        width: widthSlot.dotSize
                                        height: widthSlot.dotSize
                                        radius: widthSlot.dotSize / 2
                                        color: "white"
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Row {
                id: stepRow
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10
                DarkRoundIcon {
                    objectName: "continuous-prev"
                    visible: bar.controller.hasPrev
                    icon: "back"
                    tooltip: "上一张"
                    onClicked: bar.controller.goPrev()
                }
                Pressable {
                    id: next
                    objectName: "continuous-next"
                    label: nextText.text
                    shape: "stadium"
                    implicitWidth: nextRow.implicitWidth + 28
                    implicitHeight: 38
                    onClicked: bar.controller.goNext()
                    RoundRect {
                        anchors.fill: parent
                        radius: height / 2
                        color: bar.controller.hasEdits ? "#4ADE80" : "white"
                        Row {
                            id: nextRow
                            anchors.centerIn: parent
                            spacing: 6
                            KitText {
                                id: nextText
                                anchors.verticalCenter: parent.verticalCenter
                                text: bar.controller.nextLabel
                                color: "#0B0E16"
                                font: Tokens.labelFont(14, 700)
                            }
                            KitIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 18
                                height: 18
                                name: bar.controller.nextIcon
                                color: "#0B0E16"
                            }
                        }
                    }
                }
            }
        }
    }
}
