pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

Item {
    id: body
    required property ChatSearchController controller
    property string conversationTitle: ""
    property ChatRoomController room: null

    Component.onCompleted: {
        if (body.room)
            body.controller.takeSendersFrom(body.room)
        field.forceActiveFocus()
    }
    function close(messageId: string) {
        if (OrvaneModals.routeOf(body))
            OrvaneModals.routeOf(body).maybePopWith(messageId)
    }
    function pickSender() {
        senderSheet.items = body.controller.senderSheetItems()
        senderSheet.open(body)
    }
    OrvaneActionSheet {
        id: senderSheet
        title: "按发送人筛选"
        onDecided: (value) => {
            if (typeof value === "number")
                body.controller.chooseSender(value)
        }
    }

    Column {
        id: top
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 1200) - 32
        topPadding: 12
        spacing: 10
        Row {
            width: parent.width
            spacing: 10
            CircleIconButton {
                icon: "back"
                Accessible.name: "返回"
                onClicked: body.close("")
            }
            OrvaneTextField {
                id: field
                objectName: "chat-search-input"
                width: parent.width - 50 - (clear.visible ? 50 : 0)
                height: 40
                surface: "fill"
                radius: 20
                maximumLength: 100
                placeholderText: "搜索「" + body.conversationTitle + "」"
                Accessible.name: "搜索消息"
                onTextChanged: body.controller.setQuery(field.text)
                onAccepted: body.controller.searchNow()
            }
            CircleIconButton {
                id: clear
                objectName: "chat-search-clear"
                visible: !StateRules.isBlank(field.text)
                icon: "close"
                Accessible.name: "清除"
                onClicked: {
                    field.text = ""
                    field.forceActiveFocus()
                }
            }
        }
        Row {
            width: parent.width
            Pressable {
                objectName: "chat-search-sender"
                width: chip.implicitWidth + 24
                height: 32
                radius: 16
                label: body.controller.senderLabel
                onClicked: body.pickSender()
                RoundRect {
                    anchors.fill: parent
                    radius: 16
                    color: body.controller.senderChosen ? Tokens.palette.accentSoft : Tokens.palette.fill
                    border.width: 1
                    border.color: body.controller.senderChosen ? Tokens.palette.accent : Tokens.palette.divider
                }
                Text {
                    id: chip
                    anchors.centerIn: parent
                    text: "👤 " + body.controller.senderLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: body.controller.senderChosen ? Tokens.palette.accent : Tokens.palette.textSecondary
                }
            }
            Item { width: parent.width - countText.width - 140; height: 1 }
            Text {
                id: countText
                visible: body.controller.view === ChatSearchController.Results
                anchors.verticalCenter: parent.verticalCenter
                text: body.controller.count + " 条"
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Tokens.palette.textTertiary
            }
        }
    }

    Item {
        anchors.top: top.bottom
        anchors.topMargin: 10
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 1200)
        V2EmptyState {
            visible: body.controller.view === ChatSearchController.Prompt
            y: 40
            width: parent.width
            title: "搜索消息"
            icon: "🔍"
        }
        V2LoadingList {
            visible: body.controller.view === ChatSearchController.Loading
            x: 16
            width: parent.width - 32
            itemCount: 4
            minCardHeight: 56
        }
        V2ErrorState {
            visible: body.controller.view === ChatSearchController.Failed
            x: 16
            width: parent.width - 32
            title: "没有加载出来"
            error: body.controller.failureInfo
            onRetry: body.controller.searchNow()
        }
        V2EmptyState {
            visible: body.controller.view === ChatSearchController.NoMatch
            y: 40
            width: parent.width
            title: "无匹配结果"
            icon: "🔍"
        }
        ListView {
            id: results
            objectName: "chat-search-results"
            visible: body.controller.view === ChatSearchController.Results
            anchors.fill: parent
            clip: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            Accessible.role: Accessible.List
            Accessible.name: "搜索结果"
            model: body.controller.results
            onMovementStarted: field.focus = false
            delegate: Pressable {
                id: hitRow
                required property chatSearchRow hit
                objectName: "chat-search-result-" + hitRow.hit.messageId
                width: ListView.view.width
                height: 64
                label: hitRow.hit.senderName + " " + hitRow.hit.before + hitRow.hit.match + hitRow.hit.after
                onClicked: body.close(hitRow.hit.messageId)
                Row {
                    x: 16
                    y: 10
                    width: parent.width - 32
                    spacing: 10
                    UserAvatar {
                        name: hitRow.hit.avatarName
                        spec: hitRow.hit.avatarPreset
                        size: 34
                    }
                    Column {
                        width: parent.width - 44
                        Row {
                            width: parent.width
                            Text {
                                width: parent.width - time.width
                                text: hitRow.hit.senderName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Tokens.palette.textPrimary
                            }
                            Text {
                                id: time
                                text: hitRow.hit.time
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Tokens.palette.textTertiary
                            }
                        }
                        Text {
                            width: parent.width
                            // The match in the accent, bold; the rest as plain text.
                            text: SearchSnippets.styled(hitRow.hit.before, hitRow.hit.match, hitRow.hit.after,
                                                        Tokens.palette.accent)
                            textFormat: Text.StyledText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 14
                            color: Tokens.palette.textSecondary
                        }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    x: 60
                    width: parent.width - 76
                    height: 1
                    color: Tokens.palette.divider
                }
            }
            footer: moreFooter.footer
        }
        ChatSearchMoreFooter {
            id: moreFooter
            controller: body.controller
        }
    }
}
