pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "提到成员": the hall's members but me, with 全体成员 first for owners and
// admins; a tap closes the sheet with [userId, name, isBot].
VurireSheet {
    id: sheet
    objectName: "chat-mention-sheet"
    property MentionPickerController picker: null

    title: "提到成员"
    subtitle: "可搭配文字、图片、语音、文件或表情发送"
    heightFactor: 0.72

    body: Component {
        Item {
            id: mentionBody
            readonly property MentionPickerController picker: sheet.picker
            readonly property int phase: mentionBody.picker ? mentionBody.picker.phase : MentionPickerController.Loading
            implicitHeight: 480

            function pick(userId: string, name: string, isBot: bool) {
                if (sheet.route && mentionBody.picker)
                    sheet.route.close(mentionBody.picker.choice(userId, name, isBot))
            }

            OrvaneTextField {
                id: search
                objectName: "mention-search"
                visible: !!mentionBody.picker && mentionBody.picker.searchShown
                x: 16
                width: mentionBody.width - 32
                height: search.visible ? 42 : 0
                surface: "fill"
                placeholderText: "搜索成员"
                leftPadding: 40
                KitIcon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    size: 18
                    name: "search"
                    color: Tokens.palette.textTertiary
                }
                onTextEdited: {
                    if (mentionBody.picker)
                        mentionBody.picker.query = search.text
                }
            }
            Item {
                id: content
                y: search.visible ? search.height + 10 : 0
                width: mentionBody.width
                height: mentionBody.height - content.y

                Item {
                    visible: mentionBody.phase === MentionPickerController.Loading
                    anchors.fill: parent
                    KitSpinner {
                        anchors.centerIn: parent
                    }
                }
                V2ErrorState {
                    visible: mentionBody.phase === MentionPickerController.Error
                    anchors.fill: parent
                    anchors.margins: 16
                    title: "没有加载出来"
                    error.message: mentionBody.picker ? mentionBody.picker.error : ""
                    onRetry: {
                        if (mentionBody.picker)
                            mentionBody.picker.retry()
                    }
                }
                KitText {
                    visible: mentionBody.phase === MentionPickerController.NoMatch
                    anchors.centerIn: parent
                    text: mentionBody.picker ? mentionBody.picker.noMatch : ""
                    textFormat: Text.PlainText
                    color: Tokens.palette.textSecondary
                    font: Tokens.labelFont(14, 500)
                }
                Flickable {
                    id: scroller
                    visible: mentionBody.phase === MentionPickerController.List
                    anchors.fill: parent
                    clip: true
                    contentWidth: width
                    contentHeight: column.implicitHeight + 16
                    boundsBehavior: Flickable.StopAtBounds
                    Column {
                        id: column
                        x: 16
                        width: scroller.width - 32
                        spacing: 8
                        GroupedSection {
                            visible: !!mentionBody.picker && mentionBody.picker.allShown
                            width: column.width
                            GroupedRow {
                                objectName: "mention-all"
                                width: column.width
                                title: "全体成员"
                                subtitle: "所有成员都会收到推送"
                                icon: "📣"
                                Accessible.name: "全体成员，所有成员都会收到推送"
                                tappable: true
                                onClicked: mentionBody.pick("__all__", "全体成员", false)
                            }
                        }
                        GroupedSection {
                            id: members
                            width: column.width
                            visible: memberRows.count > 0
                            Repeater {
                                id: memberRows
                                model: mentionBody.picker ? mentionBody.picker.rows : null
                                delegate: GroupedRow {
                                    id: memberRow
                                    required property string userId
                                    required property string name
                                    required property string avatarPreset
                                    required property string roleLabel
                                    required property bool isBot
                                    objectName: "mention-" + memberRow.userId
                                    width: members.width
                                    title: memberRow.name
                                    value: memberRow.roleLabel
                                    Accessible.name: memberRow.roleLabel.length > 0 ? memberRow.name + "，" + memberRow.roleLabel : memberRow.name
                                    leading: Component {
                                        UserAvatar {
                                            name: memberRow.name
                                            spec: memberRow.avatarPreset
                                            size: 28
                                        }
                                    }
                                    tappable: true
                                    onClicked: {
                                        mentionBody.pick(memberRow.userId, memberRow.name, memberRow.isBot)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
