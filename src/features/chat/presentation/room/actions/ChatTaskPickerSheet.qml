pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "引用任务": the space's tasks that are not cancelled, with a title search
// (letter case counts); a tap closes the sheet with the task's id.
VurireSheet {
    id: sheet
    objectName: "chat-task-picker-sheet"
    property TaskPickerController picker: null

    title: "引用任务"
    heightFactor: 0.78

    body: Component {
        Item {
            id: pickerBody
            readonly property TaskPickerController picker: sheet.picker
            readonly property int phase: pickerBody.picker ? pickerBody.picker.phase : TaskPickerController.Loading
            implicitHeight: 520

            OrvaneTextField {
                id: search
                objectName: "task-picker-search"
                x: 16
                width: pickerBody.width - 32
                height: 44
                surface: "fill"
                radius: 14
                placeholderText: "搜索任务名称"
                leftPadding: 40
                KitIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    size: 18
                    name: "search"
                    color: Tokens.palette.textTertiary
                }
                onTextEdited: {
                    if (pickerBody.picker)
                        pickerBody.picker.query = search.text
                }
            }
            Item {
                id: content
                y: search.height + 10
                width: pickerBody.width
                height: pickerBody.height - content.y

                V2LoadingList {
                    visible: pickerBody.phase === TaskPickerController.Loading
                    x: 16
                    width: content.width - 32
                    itemCount: 4
                    minCardHeight: 56
                }
                V2ErrorState {
                    visible: pickerBody.phase === TaskPickerController.Error
                    anchors.fill: parent
                    anchors.margins: 16
                    title: "没有加载出来"
                    error.message: pickerBody.picker ? pickerBody.picker.error : ""
                    onRetry: {
                        if (pickerBody.picker)
                            pickerBody.picker.retry()
                    }
                }
                V2EmptyState {
                    visible: pickerBody.phase === TaskPickerController.Empty
                    y: 24
                    x: 16
                    width: content.width - 32
                    title: pickerBody.picker ? pickerBody.picker.emptyTitle : ""
                    icon: "⌕"
                }
                ListView {
                    id: tasks
                    objectName: "task-picker-list"
                    visible: pickerBody.phase === TaskPickerController.List
                    anchors.fill: parent
                    leftMargin: 16
                    rightMargin: 16
                    bottomMargin: 16
                    spacing: 8
                    clip: true
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    Accessible.role: Accessible.List
                    Accessible.name: "引用任务"
                    model: pickerBody.picker ? pickerBody.picker.rows : null
                    delegate: EntranceSlide {
                        id: slide
                        required property string taskId
                        required property string title
                        required property string line
                        required property int tint
                        required property bool urgent
                        required property int position
                        // TaskPickerRow.Tint: 0 accent, 1 success, 2 danger.
                        readonly property color tintColor: slide.tint === 1 ? Tokens.palette.success
                                                         : slide.tint === 2 ? Tokens.palette.danger
                                                         : Tokens.palette.accent
                        width: tasks.width - 32
                        height: Math.max(58, texts.implicitHeight + 24)
                        offset: Qt.point(0, 12)
                        duration: 220 + 40 * Math.min(slide.position, 8)
                        function choose() {
                            if (sheet.route)
                                sheet.route.close(slide.taskId)
                        }

                        PaperCard {
                            id: card
                            objectName: "task-picker-" + slide.taskId
                            anchors.fill: parent
                            cardRadius: 22
                            padding: 0
                            label: slide.title + "，" + slide.line
                            activeFocusOnTab: true
                            Keys.onReturnPressed: slide.choose()
                            Keys.onSpacePressed: slide.choose()
                            tappable: true
                            onClicked: slide.choose()
                        }
                        RoundRect {
                            x: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 34
                            height: 34
                            radius: 17
                            color: Qt.rgba(slide.tintColor.r, slide.tintColor.g, slide.tintColor.b, 0.12)
                            KitIcon {
                                anchors.centerIn: parent
                                width: 17
                                height: 17
                                name: slide.urgent ? "bolt" : "tag"
                                color: slide.tintColor
                            }
                        }
                        Column {
                            id: texts
                            x: 14 + 34 + 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: slide.width - x - 12 - 18 - 8
                            spacing: 2
                            KitText {
                                width: parent.width
                                text: slide.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Tokens.palette.textPrimary
                                font: Tokens.labelFont(15, 600)
                            }
                            KitText {
                                width: parent.width
                                text: slide.line
                                color: Tokens.palette.textTertiary
                                font: Tokens.labelFont(12, 500)
                            }
                        }
                        KitIcon {
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 18
                            height: 18
                            name: "arrow-up-right"
                            color: Tokens.palette.textTertiary
                        }
                    }
                }
            }
        }
    }
}
