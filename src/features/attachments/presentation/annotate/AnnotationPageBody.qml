pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments

// The annotation page: the bar (取消, 还原缩放, 撤销, 清空标注, 完成), the
// canvas, and the toolbar (tools, 水印, colours and widths, the text hint).
// Always dark, whatever the theme.
Item {
    id: root
    required property AnnotationPageController controller

    readonly property color ink: "#F4F6FA"
    readonly property color inkDim: Qt.rgba(0.96, 0.97, 0.98, 0.55)
    readonly property color chipFill: Qt.rgba(1, 1, 1, 0.08)
    readonly property color blueAccent: "#6E8DFF"
    readonly property color goldAccent: "#D9A441"

    function close(result: annotationPageResult): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).popWith(result)
    }

    focus: true
    Keys.onEscapePressed: root.controller.cancel()

    Connections {
        target: root.controller
        function onCloseRequested(result: annotationPageResult) { root.close(result) }
        function onWatermarkAsked() { watermarkSheet.open(root) }
        function onPlaceTextAsked() { addText.open(root) }
        function onEditTextAsked(text: string) {
            editText.initialValue = text
            editText.open(root)
        }
    }

    OrvaneTextInput {
        id: addText
        title: "添加文字"
        hint: "例如：此处漏水"
        maxLength: 60
        onDecided: (text) => root.controller.answerPlaceText(text)
    }
    OrvaneTextInput {
        id: editText
        title: "修改文字"
        hint: "清空后确定即删除这段文字"
        maxLength: 60
        allowEmpty: true
        onDecided: (text) => root.controller.answerEditText(text)
    }
    AnnotationPageModals { id: modals }
    OrvaneBottomSheet {
        id: watermarkSheet
        content: modals.watermarkSheet
        ModalProperty { name: "controller"; value: root.controller }
        onDecided: (answer) => {
            if (typeof answer === "number")
                root.controller.confirmWatermarkAnswer(answer)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#0C0E12"
    }

    // A text pill of the bar: the primary one filled white with dark text.
    component BarButton: Pressable {
        id: bar
        property string text: ""
        property bool primary: false
        label: bar.text
        shape: "stadium"
        pressedScale: 0.99
        implicitWidth: barText.implicitWidth + 28
        implicitHeight: 36
        opacity: bar.enabled ? 1 : 0.6
        RoundRect {
            anchors.fill: parent
            radius: height / 2
            color: bar.primary ? "white" : "transparent"
            KitText {
                id: barText
                anchors.centerIn: parent
                text: bar.text
                color: bar.primary ? "#111317" : root.ink
                font.pixelSize: 15
                font.weight: bar.primary ? Font.DemiBold : Font.Normal
            }
        }
    }

    // A round icon of the bar: its label is its tooltip; dimmed when disabled.
    component RoundTool: Pressable {
        id: tool
        property string icon: ""
        shape: "circle"
        pressedScale: 0.99
        implicitWidth: 40
        implicitHeight: 40
        RoundRect {
            anchors.fill: parent
            radius: width / 2
            color: root.chipFill
            KitIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                name: tool.icon
                color: tool.enabled ? root.ink : Qt.rgba(1, 1, 1, 0.3)
            }
        }
        OrvaneToolTip {
            target: tool
            text: tool.label
        }
    }

    // A chip of the toolbar: icon and label in a pill, tinted and outlined
    // in its accent while selected.
    component ToolChip: Pressable {
        id: chip
        property string icon: ""
        property string text: ""
        property bool selected: false
        property color accent: root.blueAccent
        label: chip.text
        shape: "stadium"
        pressedScale: 0.96
        implicitWidth: chipRow.implicitWidth + 24
        implicitHeight: 36
        Accessible.checkable: true
        Accessible.checked: chip.selected
        RoundRect {
            anchors.fill: parent
            radius: height / 2
            color: chip.selected ? Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.22) : root.chipFill
            border.width: chip.selected ? 1.5 : 0
            border.color: chip.accent
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 6
                KitIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: chip.icon
                    color: chip.selected ? chip.accent : root.ink
                }
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: chip.text
                    color: chip.selected ? chip.accent : root.ink
                    font.pixelSize: 14
                }
            }
        }
    }

    Item {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 60
        BarButton {
            objectName: "annotation-cancel"
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "取消"
            onClicked: root.controller.cancel()
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10
            RoundTool {
                objectName: "annotation-reset-zoom"
                visible: root.controller.zoomed
                icon: "fit-screen"
                label: "还原缩放"
                onClicked: root.controller.resetZoom()
            }
            RoundTool {
                objectName: "annotation-undo"
                icon: "undo"
                label: "撤销"
                enabled: root.controller.canUndo
                onClicked: root.controller.undo()
            }
            RoundTool {
                objectName: "annotation-clear"
                icon: "sweep"
                label: "清空标注"
                enabled: root.controller.canClear
                onClicked: root.controller.clear()
            }
            BarButton {
                objectName: "annotation-done"
                anchors.verticalCenter: parent.verticalCenter
                primary: true
                text: root.controller.doneLabel
                enabled: !root.controller.exporting
                onClicked: root.controller.finish()
            }
        }
    }

    Item {
        id: stage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: toolbar.top
        clip: true
        ZoomableAnnotateCanvas {
            objectName: "annotation-canvas"
            anchors.fill: parent
            visible: root.controller.loaded
            controller: root.controller.painter
            imageSize: root.controller.imageSize
            viewTransform: root.controller.transform
            Accessible.role: Accessible.Graphic
            Accessible.name: root.controller.fileName
            onTransformRequested: (matrix, zoomed) => root.controller.setTransform(matrix, zoomed)
            onPlaceTextRequested: (imagePoint) => root.controller.askPlaceText(imagePoint)
            onEditTextRequested: (index) => root.controller.askEditText(index)
        }
        KitSpinner {
            anchors.centerIn: parent
            visible: root.controller.loading
            color: root.ink
        }
        KitText {
            objectName: "annotation-load-error"
            anchors.centerIn: parent
            visible: root.controller.loadError !== ""
            text: root.controller.loadError
            color: root.inkDim
            font.pixelSize: 15
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    Column {
        id: toolbar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topPadding: 10
        bottomPadding: 14
        spacing: 10

        Flickable {
            id: toolScroll
            width: toolbar.width
            height: 36
            contentWidth: toolRow.implicitWidth + 24
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // Scrolls a chip that gets the focus or the selection into view.
            function reveal(chip: Item) {
                const left = toolRow.x + chip.x - 12
                const right = toolRow.x + chip.x + chip.width + 12
                const limit = Math.max(0, contentWidth - width)
                if (left < contentX)
                    contentX = Math.max(0, left)
                else if (right > contentX + width)
                    contentX = Math.min(limit, right - width)
            }
            Row {
                id: toolRow
                x: 12
                spacing: 8
                Repeater {
                    model: root.controller.tools
                    delegate: ToolChip {
                        id: chip
                        required property annotationToolRow row
                        objectName: row.key
                        icon: row.icon
                        text: row.label
                        selected: row.selected
                        onClicked: root.controller.selectTool(row.mode)
                        onSelectedChanged: if (chip.selected) toolScroll.reveal(chip)
                        onActiveFocusChanged: if (chip.activeFocus) toolScroll.reveal(chip)
                    }
                }
                ToolChip {
                    id: watermarkChip
                    objectName: "annotation-tool-watermark"
                    icon: "watermark"
                    text: "水印"
                    accent: root.goldAccent
                    selected: root.controller.watermarkChosen
                    onClicked: root.controller.askWatermark()
                    onActiveFocusChanged: if (watermarkChip.activeFocus) toolScroll.reveal(watermarkChip)
                }
            }
        }

        Item {
            id: settingsRow
            visible: root.controller.settingsShown
            x: 16
            width: toolbar.width - 32
            height: 32
            Row {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: root.controller.paletteShown
                spacing: 10
                Repeater {
                    model: root.controller.palette
                    delegate: Pressable {
                        id: swatch
                        required property annotationSettingRow row
                        objectName: row.key
                        width: 28
                        height: 28
                        shape: "circle"
                        pressedScale: 0.99
                        label: "颜色"
                        Accessible.checkable: true
                        Accessible.checked: swatch.row.selected
                        onClicked: root.controller.selectColor(swatch.row.index)
                        RoundRect {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            radius: width / 2
                            color: swatch.row.color
                            border.width: swatch.row.selected ? 3 : 1
                            border.color: swatch.row.selected ? "white" : Qt.rgba(1, 1, 1, 0.35)
                        }
                    }
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Repeater {
                    model: root.controller.widths
                    delegate: Pressable {
                        id: dot
                        required property annotationSettingRow row
                        objectName: row.key
                        width: 32
                        height: 32
                        shape: "circle"
                        pressedScale: 0.99
                        label: "粗细"
                        Accessible.checkable: true
                        Accessible.checked: dot.row.selected
                        onClicked: root.controller.selectWidth(dot.row.index)
                        RoundRect {
                            anchors.fill: parent
                            radius: width / 2
                            color: dot.row.selected ? Qt.rgba(1, 1, 1, 0.22) : "transparent"
                            RoundRect {
                                anchors.centerIn: parent
                                width: dot.row.diameter
                                height: dot.row.diameter
                                radius: width / 2
                                color: root.ink
                            }
                        }
                    }
                }
            }
        }

        KitText {
            objectName: "annotation-text-hint"
            visible: root.controller.textHintShown
            x: 16
            width: toolbar.width - 32
            text: "点按空白处放置文字；拖动文字可移动，点按文字可修改"
            color: root.inkDim
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}
