pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Attachments

// The annotation page's content: draw over the picture with a pen, undo or
// clear, and finish with an annotated PNG (the route's result: {path, name,
// mimeType}); closing without finishing gives none.
Item {
    id: root
    property string fileName: ""
    property string path: ""

    AttachmentServicesHandle { id: servicesHandle }
    AnnotationSheet {
        id: sheet
        fileName: root.fileName
        imagePath: root.path
        services: servicesHandle.controller
        onExported: (result) => root.close(result)
    }

    function close(result: var) {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).popWith(result)
    }

    Keys.onEscapePressed: root.close(undefined)

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Item {
        id: stage
        anchors.fill: parent
        anchors.topMargin: 64
        anchors.bottomMargin: 72
        readonly property real scale: sheet.imageSize.width > 0
            ? Math.min(width / sheet.imageSize.width, height / sheet.imageSize.height) : 1
        Item {
            id: paper
            width: sheet.imageSize.width * stage.scale
            height: sheet.imageSize.height * stage.scale
            anchors.centerIn: parent
            Image {
                anchors.fill: parent
                source: sheet.imageUrl
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                // Shown once per page: not kept in the picture cache after it.
                cache: false
                Accessible.role: Accessible.Graphic
                Accessible.name: root.fileName
            }
            Canvas {
                id: ink
                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.clearRect(0, 0, width, height)
                    ctx.lineCap = "round"
                    ctx.lineJoin = "round"
                    for (const s of sheet.strokesAt(stage.scale)) {
                        ctx.strokeStyle = s.color
                        ctx.lineWidth = s.width
                        ctx.beginPath()
                        ctx.moveTo(s.points[0], s.points[1])
                        for (let i = 2; i + 1 < s.points.length; i += 2)
                            ctx.lineTo(s.points[i], s.points[i + 1])
                        if (s.points.length === 2)
                            ctx.lineTo(s.points[0] + 0.1, s.points[1])
                        ctx.stroke()
                    }
                }
                Connections {
                    target: sheet
                    function onStrokesChanged() { ink.requestPaint() }
                }
            }
            DragHandler {
                target: null
                dragThreshold: 0
                onActiveChanged: if (active) sheet.beginStroke(centroid.pressPosition.x, centroid.pressPosition.y, stage.scale)
                onCentroidChanged: if (active) sheet.extendStroke(centroid.position.x, centroid.position.y, stage.scale)
            }
        }
    }

    Row {
        x: 12
        y: 12
        spacing: 10
        ViewerButton {
            objectName: "annotate-close"
            icon: "close"
            label: "关闭"
            onTapped: root.close(undefined)
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.fileName
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            width: Math.max(0, root.width - 200)
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        spacing: 10
        Repeater {
            model: sheet.penColors
            delegate: Pressable {
                id: swatch
                required property string modelData
                width: 32
                height: 32
                shape: "circle"
                label: "画笔颜色 " + modelData
                activeFocusOnTab: true
                Accessible.checkable: true
                Accessible.checked: Qt.colorEqual(sheet.penColor, modelData)
                onClicked: sheet.penColor = swatch.modelData
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: swatch.modelData
                    border.width: Qt.colorEqual(sheet.penColor, swatch.modelData) ? 3 : 1
                    border.color: Qt.colorEqual(sheet.penColor, swatch.modelData) ? "white" : Qt.rgba(1, 1, 1, 0.4)
                }
            }
        }
        QuietButton {
            objectName: "annotate-undo"
            text: "撤销"
            activeFocusOnTab: true
            enabled: sheet.strokeCount > 0
            onClicked: sheet.undo()
        }
        QuietButton {
            objectName: "annotate-clear"
            text: "清除"
            activeFocusOnTab: true
            enabled: sheet.strokeCount > 0
            onClicked: sheet.clear()
        }
        OrvaneButton {
            objectName: "annotate-done"
            text: "完成"
            activeFocusOnTab: true
            onClicked: sheet.finish()
        }
    }
}
