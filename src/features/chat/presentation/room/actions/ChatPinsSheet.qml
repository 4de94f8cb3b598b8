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
            property VurireSheet sheet: null
            readonly property ChatPinsSheet pins: pinsBody.sheet as ChatPinsSheet
            width: parent ? parent.width : 400
            implicitHeight: pinGroup.implicitHeight + 16

            GroupedSection {
                id: pinGroup
                x: 16
                width: pinsBody.width - 32
                Repeater {
                    model: pinsBody.pins && pinsBody.pins.actions ? pinsBody.pins.actions.pinRows : null
                    delegate: GroupedRow {
                        id: pinRow
                        required property string messageId
                        required property int index
                        // Named apart from the row's own title and subtitle, which they feed.
                        required property string pinTitle
                        required property string pinSubtitle
                        objectName: "pin-list-" + pinRow.messageId
                        width: pinGroup.width // qmllint disable unqualified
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
                            if (pinsBody.pins && pinsBody.pins.route) // qmllint disable unqualified
                                pinsBody.pins.route.close(pinRow.index)
                        }
                    }
                }
            }
        }
    }
}
