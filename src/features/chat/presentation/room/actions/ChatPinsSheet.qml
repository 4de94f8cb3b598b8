pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "置顶消息": every pin of the room; a tap closes the sheet with the pin's index.
VurireSheet {
    id: sheet
    objectName: "chat-pins-sheet"
    property ChatRoomActionsController actions: null

    title: "置顶消息"
    subtitle: sheet.actions ? "共 " + sheet.actions.pinCount + " 条" : ""
    maxHeightFactor: 0.7

    body: Component {
        Item {
            id: pinsBody
            implicitHeight: pinGroup.implicitHeight + 16

            GroupedSection {
                id: pinGroup
                x: 16
                width: pinsBody.width - 32
                Repeater {
                    model: sheet.actions ? sheet.actions.pinRows : null
                    delegate: GroupedRow {
                        id: pinRow
                        required property string messageId
                        required property int index
                        // Named apart from the row's own title and subtitle, which they feed.
                        required property string pinTitle
                        required property string pinSubtitle
                        objectName: "pin-list-" + pinRow.messageId
                        width: pinGroup.width
                        title: pinRow.pinTitle
                        subtitle: pinRow.pinSubtitle
                        leading: Component {
                            RoomGlyph {
                                width: 20
                                height: 20
                                name: "pin"
                                color: Tokens.palette.accent
                            }
                        }
                        Accessible.name: pinRow.pinTitle + "，" + pinRow.pinSubtitle
                        tappable: true
                        onClicked: {
                            if (sheet.route)
                                sheet.route.close(pinRow.index)
                        }
                    }
                }
            }
        }
    }
}
