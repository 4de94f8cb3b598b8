pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Attachments
import Orvane.PhotoAnnotate

// The continuous page, always dark: the bar (完成, the counter with the
// queue's line, 还原缩放, 撤销, 清空标注), the filmstrip, the photo and the
// toolbar. Right or Enter moves on, Left back, Escape closes, Ctrl+Z undoes.
Item {
    id: root
    required property ContinuousAnnotatePageController controller
    // The counter asks for the export queue's sheet.
    signal queueSheetRequested()

    function close(): void {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).popWith(true)
    }
    function scrollFilmstrip(): void {
        if (!strip.visible || strip.width <= 0)
            return
        stripScroll.to = Math.max(0, Math.min(root.controller.filmstripOffset, strip.contentWidth - strip.width))
        stripScroll.restart()
    }

    focus: true
    Keys.onPressed: (event) => {
        event.accepted = root.controller.handleKey(event.key, event.modifiers, event.isAutoRepeat)
    }

    Connections {
        target: root.controller
        function onCloseRequested() { root.close() }
        function onIndexChanged() { root.scrollFilmstrip() }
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
    ContinuousAnnotateModals { id: modals }
    OrvaneBottomSheet {
        id: watermarkSheet
        content: modals.watermarkSheet
        ModalProperty { name: "controller"; value: root.controller }
        onDecided: (answer) => {
            if (typeof answer === "number")
                root.controller.applyWatermarkAnswer(answer)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#0B0E16"
    }

    Item {
        id: topBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: 60
        DarkPillButton {
            objectName: "continuous-done"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon: "close"
            text: "完成"
            onClicked: root.controller.closePage()
        }
        Pressable {
            id: counter
            objectName: "continuous-counter"
            anchors.centerIn: parent
            label: root.controller.queueText === "" ? root.controller.counterText
                                                    : root.controller.counterText + "，" + root.controller.queueText
            implicitWidth: Math.max(counterColumn.implicitWidth, 64) + 16
            implicitHeight: counterColumn.implicitHeight + 8
            onClicked: root.queueSheetRequested()
            Column {
                id: counterColumn
                anchors.centerIn: parent
                spacing: 2
                KitText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.controller.counterText
                    color: "white"
                    font: Tokens.numberFont(16, 600)
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 4
                    visible: root.controller.queueStatus !== ContinuousAnnotatePageController.QueueNone
                    KitSpinner {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        visible: root.controller.queueStatus === ContinuousAnnotatePageController.QueueSaving
                        color: "#4ADE80"
                    }
                    KitText {
                        text: root.controller.queueText
                        textFormat: Text.PlainText
                        font: Tokens.labelFont(11, 500)
                        color: root.controller.queueStatus === ContinuousAnnotatePageController.QueueSaving ? "#4ADE80"
                             : root.controller.queueStatus === ContinuousAnnotatePageController.QueueFailed ? "#F87171"
                             : Qt.rgba(1, 1, 1, 0.55)
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            DarkRoundIcon {
                objectName: "continuous-fit"
                visible: root.controller.zoomed
                icon: "fit-screen"
                tooltip: "还原缩放"
                onClicked: root.controller.resetZoom()
            }
            DarkRoundIcon {
                objectName: "continuous-undo"
                icon: "undo"
                tooltip: "撤销"
                enabled: root.controller.canUndo
                onClicked: root.controller.undo()
            }
            DarkRoundIcon {
                objectName: "continuous-clear"
                icon: "sweep"
                tooltip: "清空标注"
                enabled: root.controller.canUndo
                onClicked: root.controller.clear()
            }
        }
    }

    ListView {
        id: strip
        objectName: "continuous-filmstrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        height: root.controller.showFilmstrip ? 54 : 0
        visible: root.controller.showFilmstrip
        orientation: ListView.Horizontal
        spacing: 6
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.controller.filmstrip
        Accessible.role: Accessible.List
        Accessible.name: "照片"
        delegate: Item {
            id: slot
            required property string itemId
            required property int position
            required property string fileName
            required property string source
            required property bool selected
            required property bool done
            width: 44
            height: 54
            FilmstripThumb {
                anchors.verticalCenter: parent.verticalCenter
                objectName: "continuous-thumb-" + slot.position
                itemId: slot.itemId
                position: slot.position
                fileName: slot.fileName
                source: slot.source
                selected: slot.selected
                done: slot.done
                onClicked: root.controller.jumpTo(slot.position)
            }
        }
        NumberAnimation {
            id: stripScroll
            target: strip
            property: "contentX"
            duration: 180
            easing.type: Easing.OutCubic
        }
    }

    Item {
        id: stage
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: strip.bottom
        anchors.bottom: toolbar.top
        anchors.bottomMargin: 8
        clip: true
        ZoomableAnnotateCanvas {
            objectName: "continuous-canvas"
            anchors.fill: parent
            visible: root.controller.bodyState === ContinuousAnnotatePageController.Ready
            controller: root.controller.painter
            imageSize: root.controller.imageSize
            viewTransform: root.controller.viewTransform
            Accessible.role: Accessible.Graphic
            Accessible.name: root.controller.currentFileName
            onTransformRequested: (matrix, zoomed) => root.controller.setView(matrix, zoomed)
            onPlaceTextRequested: (point) => root.controller.askPlaceText(point)
            onEditTextRequested: (index) => root.controller.askEditText(index)
        }
        KitSpinner {
            anchors.centerIn: parent
            width: 28
            height: 28
            visible: root.controller.bodyState === ContinuousAnnotatePageController.Loading
            color: "white"
        }
        Column {
            anchors.centerIn: parent
            spacing: 12
            visible: root.controller.bodyState === ContinuousAnnotatePageController.Failed
            KitText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "图片加载失败"
                color: Qt.rgba(1, 1, 1, 0.7)
                font: Tokens.labelFont(15, 500)
                Accessible.role: Accessible.StaticText
                Accessible.name: "图片加载失败"
            }
            DarkPillButton {
                objectName: "continuous-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                icon: "refresh"
                text: "重试"
                onClicked: root.controller.retry()
            }
        }
    }

    ContinuousToolbar {
        id: toolbar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        controller: root.controller
    }
}
