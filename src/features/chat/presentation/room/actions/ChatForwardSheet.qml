pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "转发到": the conversations the user may write in; a tap closes the sheet
// with the conversation's id (the room's own conversation may be chosen).
VurireSheet {
    id: sheet
    objectName: "chat-forward-sheet"
    property ForwardPickerController picker: null

    title: "转发到"
    heightFactor: 0.7

    body: Component {
        Item {
            id: forwardBody
            readonly property ForwardPickerController picker: sheet.picker
            readonly property int phase: forwardBody.picker ? forwardBody.picker.phase : ForwardPickerController.Loading
            implicitHeight: 480

            OrvaneTextField {
                id: search
                objectName: "forward-search"
                visible: !!forwardBody.picker && forwardBody.picker.searchShown
                x: 16
                width: forwardBody.width - 32
                height: forwardBody.picker && forwardBody.picker.searchShown ? 42 : 0
                surface: "fill"
                placeholderText: "搜索会话"
                leftPadding: 40
                KitIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    size: 18
                    name: "search"
                    color: Tokens.palette.textTertiary
                }
                onTextEdited: {
                    if (forwardBody.picker)
                        forwardBody.picker.query = search.text
                }
            }
            Item {
                id: content
                y: search.visible ? search.height + 10 : 0
                width: forwardBody.width
                height: forwardBody.height - content.y

                Item {
                    visible: forwardBody.phase === ForwardPickerController.Loading
                    anchors.fill: parent
                    KitSpinner {
                        anchors.centerIn: parent
                    }
                }
                V2ErrorState {
                    visible: forwardBody.phase === ForwardPickerController.Error
                    anchors.fill: parent
                    anchors.margins: 16
                    title: "没有加载出来"
                    error.message: forwardBody.picker ? forwardBody.picker.error : ""
                    onRetry: {
                        if (forwardBody.picker)
                            forwardBody.picker.retry()
                    }
                }
                V2EmptyState {
                    visible: forwardBody.phase === ForwardPickerController.Empty
                    y: 24
                    x: 16
                    width: content.width - 32
                    title: "暂无可转发会话"
                    icon: "↗"
                }
                KitText {
                    visible: forwardBody.phase === ForwardPickerController.NoMatch
                    anchors.centerIn: parent
                    text: forwardBody.picker ? forwardBody.picker.noMatch : ""
                    textFormat: Text.PlainText
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(14, 500)
                }
                ListView {
                    id: targets
                    objectName: "forward-targets"
                    visible: forwardBody.phase === ForwardPickerController.List
                    anchors.fill: parent
                    clip: true
                    bottomMargin: 16
                    activeFocusOnTab: true
                    keyNavigationEnabled: true
                    Accessible.role: Accessible.List
                    Accessible.name: "转发到"
                    model: forwardBody.picker ? forwardBody.picker.rows : null
                    delegate: Pressable {
                        id: target
                        required property string conversationId
                        required property string title
                        required property string line
                        required property bool current
                        required property bool hall
                        required property string avatarSpec
                        required property int index
                        objectName: "forward-to-" + target.conversationId
                        width: targets.width
                        height: 62
                        pressedScale: 0.98
                        label: target.title + "，" + target.line
                        activeFocusOnTab: true
                        Keys.onReturnPressed: target.choose()
                        Keys.onSpacePressed: target.choose()
                        onClicked: target.choose()
                        function choose() {
                            if (sheet.route)
                                sheet.route.close(target.conversationId)
                        }
                        ConversationAvatar {
                            id: avatar
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            hall: target.hall
                            name: target.title
                            spec: target.avatarSpec
                            size: 38
                        }
                        Column {
                            x: 62
                            anchors.verticalCenter: parent.verticalCenter
                            width: target.width - 62 - 16 - 40 - (target.current ? 36 : 0)
                            spacing: 2
                            KitText {
                                width: parent.width
                                text: target.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Tokens.palette.textPrimary
                                font: Tokens.labelFont(15, 600)
                            }
                            KitText {
                                width: parent.width
                                text: target.line
                                color: Tokens.palette.textTertiary
                                font: Tokens.labelFont(12, 500)
                            }
                        }
                        KitText {
                            visible: target.current
                            anchors.right: chevron.left
                            anchors.rightMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: "当前"
                            color: Tokens.palette.accent
                            font: Tokens.labelFont(12, 600)
                        }
                        KitText {
                            id: chevron
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            text: "›"
                            color: Tokens.palette.textTertiary
                            font: Tokens.labelFont(18, 500)
                        }
                        Rectangle {
                            visible: target.index > 0
                            x: 62
                            width: target.width - 62 - 16
                            height: 0.5
                            color: Tokens.palette.divider
                        }
                    }
                }
            }
        }
    }
}
