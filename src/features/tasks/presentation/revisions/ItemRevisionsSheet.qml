// The revisions of one item, newest first, older ones on demand. Opened as a
// modal bottom sheet:
//   OrvaneModals.showOrvaneBottomSheet(context, revisionsSheet,
//                                      { taskId: id, itemId: item.id, itemTitle: item.summary })
// with `Component { id: revisionsSheet; ItemRevisionsSheet {} }`.
import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Tasks

VurireSheet {
    id: sheet

    property string taskId: ""
    property string itemId: ""
    property string itemTitle: ""

    title: "修订历史"
    subtitle: revisions.subtitle
    heightFactor: 0.72

    ItemRevisionsController {
        id: revisions
        taskId: sheet.taskId
        itemId: sheet.itemId
        title: sheet.itemTitle
    }

    body: Component {
        Item {
            implicitHeight: sheet.limit - 80

            Column {
                id: skeleton
                objectName: "revisions-loading"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 4
                spacing: 10
                opacity: revisions.body === "loading" ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Repeater {
                    model: 3
                    Rectangle { width: skeleton.width; height: 104; radius: 16; color: Tokens.palette.fill }
                }
            }

            Column {
                objectName: "revisions-error"
                x: 24
                y: 26
                width: parent.width - 48
                spacing: 12
                opacity: revisions.body === "error" ? 1 : 0
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                KitIcon { name: "clock"; size: 28; color: Tokens.palette.textTertiary; anchors.horizontalCenter: parent.horizontalCenter }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: revisions.error
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Tokens.palette.textSecondary
                    font.pixelSize: 14
                    Accessible.name: text
                }
                InkButton {
                    objectName: "revisions-retry"
                    text: "重试"
                    expand: true
                    pressAction: () => revisions.load()
                }
            }

            Text {
                x: 20
                y: 32
                width: parent.width - 40
                visible: revisions.body === "content" && revisions.empty
                text: "这一项还没有被修改过"
                textFormat: Text.PlainText
                color: Tokens.palette.textSecondary
                font.pixelSize: 14
                Accessible.name: text
            }

            ListView {
                id: list
                objectName: "revisions-list"
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                topMargin: 4
                bottomMargin: 24
                spacing: 10
                clip: true
                opacity: revisions.body === "content" ? 1 : 0
                visible: opacity > 0 && !revisions.empty
                Behavior on opacity { NumberAnimation { duration: 200 } }
                model: revisions.revisions
                activeFocusOnTab: true
                Accessible.role: Accessible.List
                Accessible.name: "修订历史"

                delegate: Rectangle {
                    id: row
                    required property string versionLabel
                    required property string title
                    required property string text
                    required property string authorName
                    required property string authorPreset
                    required property string authorLine
                    required property string changedAt
                    required property bool isCurrent

                    width: list.width
                    height: rowColumn.implicitHeight + 28
                    radius: 16
                    color: isCurrent ? Tokens.palette.card : Tokens.palette.fill
                    border.width: isCurrent ? 1.5 : 1
                    border.color: isCurrent ? Qt.alpha(Tokens.palette.accent, 0.45) : "transparent"
                    Accessible.role: Accessible.ListItem
                    Accessible.name: versionLabel + " " + (title.length > 0 ? title : text)

                    Column {
                        id: rowColumn
                        x: 16
                        y: 14
                        width: row.width - 32
                        spacing: 0
                        Row {
                            width: parent.width
                            spacing: 8
                            Text {
                                text: row.versionLabel
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: row.isCurrent ? Tokens.palette.accent : Tokens.palette.textSecondary
                            }
                            StatusTag { visible: row.isCurrent; text: "当前"; tone: Tokens.palette.accent }
                            Text {
                                width: parent.width - x
                                horizontalAlignment: Text.AlignRight
                                text: row.changedAt
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 12.5
                                font.weight: Font.Medium
                                color: Tokens.palette.textTertiary
                            }
                        }
                        Item { width: 1; height: 8 }
                        Text {
                            visible: row.title.length > 0
                            width: parent.width
                            bottomPadding: 4
                            text: row.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: Tokens.palette.textPrimary
                        }
                        Text {
                            width: parent.width
                            text: row.text
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: row.title.length > 0 ? 15 : 16
                            color: row.title.length > 0 ? Tokens.palette.textSecondary : Tokens.palette.textPrimary
                        }
                        Item { width: 1; height: 10 }
                        Row {
                            spacing: 8
                            UserAvatar { name: row.authorName; spec: row.authorPreset; size: 22 }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.authorLine
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                color: Tokens.palette.textSecondary
                            }
                        }
                    }
                }

                footer: Item {
                    width: list.width
                    height: revisions.hasMore ? 50 : 0
                    QuietButton {
                        objectName: "revisions-more"
                        visible: revisions.hasMore
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: 5
                        enabled: !revisions.loadingMore
                        text: revisions.loadingMore ? "正在加载…" : "加载更早修订"
                        pressAction: revisions.loadingMore ? null : () => revisions.loadMore()
                    }
                }
            }
        }
    }
}
