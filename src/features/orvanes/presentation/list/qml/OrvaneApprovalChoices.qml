pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets

// Whether newcomers with a code need approval: two cards, then a note.
Column {
    id: form
    property OrvaneModalRoute route: null

    width: parent ? parent.width : 400
    spacing: 10

    Row {
        width: parent.width
        spacing: 10
        Repeater {
            model: [
                { key: "direct", title: "直接加入", description: "凭邀请码即可入驿", value: false },
                { key: "approval", title: "需要审批", description: "管理员批准后加入", value: true }
            ]
            delegate: Pressable {
                id: card
                required property var modelData
                readonly property bool highlighted: card.modelData.value === true
                objectName: "approval-choice-" + card.modelData.key
                width: (form.width - 10) / 2
                height: 92
                shape: "rounded"
                radius: 14
                label: card.modelData.title + "，" + card.modelData.description
                action: function () {
                    if (form.route)
                        form.route.close(card.modelData.value)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: card.highlighted ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, 0.07)
                                            : Tokens.palette.card
                    border.width: card.activeFocus ? 2 : 1
                    border.color: card.highlighted || card.activeFocus
                                  ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g, Tokens.palette.accent.b, card.activeFocus ? 1 : 0.4)
                                  : Tokens.palette.divider
                    Column {
                        anchors.fill: parent
                        anchors.margins: 14
                        spacing: 6
                        KitIcon {
                            width: 20
                            height: 20
                            size: 20
                            name: card.highlighted ? "check-circle" : "plus"
                            color: card.highlighted ? Tokens.palette.accent : Tokens.palette.textPrimary
                        }
                        KitText {
                            text: card.modelData.title
                            color: Tokens.palette.textPrimary
                            font: Tokens.v2.label(14, color, 600).font
                        }
                        KitText {
                            width: parent.width
                            text: card.modelData.description
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            color: Tokens.palette.textSecondary
                            font: Tokens.v2.label(12, color, 400).font
                        }
                    }
                }
            }
        }
    }
    KitText {
        text: "后续可在岚驿设置中随时修改。"
        color: Tokens.palette.textTertiary
        font: Tokens.v2.label(12, color, 400).font
    }
}
