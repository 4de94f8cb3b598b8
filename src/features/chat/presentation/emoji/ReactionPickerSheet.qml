pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "贴一个表情": every emoji in a grid; a pick closes the sheet with the
// emoji's key. "设置常用" closes it with "" (no emoji), which asks the
// opener for the quick reactions page.
VurireSheet {
    id: sheet
    objectName: "reaction-picker"

    title: "贴一个表情"
    heightFactor: 0.72

    body: Component {
        Item {
            id: pickerBody
            implicitHeight: 600

            Item {
                id: customizeRow
                width: parent.width
                height: 32 + 4
                // The kit's quiet pill, with the chat's tuning glyph.
                Pressable {
                    id: customize
                    objectName: "reaction-picker-customize"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    width: customizeContent.implicitWidth + 28
                    height: 32
                    shape: "stadium"
                    pressedScale: 0.96
                    label: "设置常用"
                    onClicked: {
                        if (sheet.route)
                            sheet.route.close("")
                    }
                    RoundRect {
                        anchors.fill: parent
                        radius: height / 2
                        color: Tokens.palette.fill
                        Row {
                            id: customizeContent
                            anchors.centerIn: parent
                            spacing: 6
                            ChatGlyph {
                                width: 16
                                height: 16
                                name: "tune"
                                color: Tokens.palette.textPrimary
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            KitText {
                                text: "设置常用"
                                color: Tokens.palette.textPrimary
                                font: Tokens.labelFont(13.5, 600)
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
                    }
                }
            }
            EmojiSectionGrid {
                objectName: "reaction-picker-grid"
                y: customizeRow.height
                width: parent.width
                height: parent.height - y
                columns: 7
                bottomPadding: 16
                onPicked: function (key) {
                    if (sheet.route)
                        sheet.route.close(key)
                }
            }
        }
    }
}
