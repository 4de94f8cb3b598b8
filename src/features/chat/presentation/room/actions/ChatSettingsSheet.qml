pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat

// "大厅设置" / "聊天设置": pin, mute, the peer's profile, clearing the
// history and, for a hall's owners and admins, the mute list. Pin, profile
// and the mute list close the sheet with their key for the page to carry out.
VurireSheet {
    id: sheet
    objectName: "chat-settings-sheet"
    property ChatRoomActionsController actions: null
    property bool pinned: false

    title: sheet.actions ? sheet.actions.settingsTitle() : ""
    maxHeightFactor: 0.7

    body: Component {
        Item {
            id: settingsBody
            implicitHeight: sections.implicitHeight + 16

            // A row's tap; `on` is the switch the row shows.
            function tap(key: string, on: bool) {
                if (!sheet.actions)
                    return
                if (key === "chat-mute-toggle") {
                    sheet.actions.setMutedNow(!on)
                } else if (key === "chat-clear-history") {
                    clearConfirm.message = sheet.actions.clearHistoryMessage()
                    clearConfirm.open(settingsBody)
                } else {
                    settingsBody.closeWith(key)
                }
            }
            function closeWith(key: string) {
                if (sheet.route)
                    sheet.route.close(key)
            }
            OrvaneConfirm {
                id: clearConfirm
                title: "清空聊天记录？"
                confirmLabel: "清空"
                onConfirmed: {
                    if (sheet.actions && sheet.actions.clearHistoryNow() && sheet.route)
                        sheet.route.close("")
                }
            }

            // 14 px between the first two sections, 12 px before the third.
            Column {
                id: sections
                x: 16
                width: settingsBody.width - 32
                Repeater {
                    model: 3
                    delegate: Column {
                        id: sectionSlot
                        required property int index
                        readonly property int sectionNumber: sectionSlot.index + 1
                        width: sections.width
                        visible: sectionRows.count > 0
                        topPadding: sectionSlot.sectionNumber === 1 ? 0 : (sectionSlot.sectionNumber === 2 ? 14 : 12)
                    GroupedSection {
                        id: section
                        width: sectionSlot.width
                        Repeater {
                            id: sectionRows
                            model: sheet.actions ? sheet.actions.settingsSection(sheet.pinned, sectionSlot.sectionNumber) : 0
                            delegate: GroupedRow {
                                id: row
                                required property settingsRow modelData
                                objectName: row.modelData.key
                                width: section.width
                                title: row.modelData.title
                                subtitle: row.modelData.subtitle
                                destructive: row.modelData.destructive
                                Accessible.name: row.modelData.title
                                Accessible.role: row.modelData.hasSwitch ? Accessible.CheckBox : Accessible.Button
                                Accessible.checkable: row.modelData.hasSwitch
                                Accessible.checked: row.modelData.on
                                tappable: true
                                onClicked: settingsBody.tap(row.modelData.key, row.modelData.on)
                                // The pin row's glyph is filled while the conversation is pinned.
                                leading: row.modelData.key === "chat-pin-toggle" ? pinGlyph : null
                                Component {
                                    id: pinGlyph
                                    RoomGlyph {
                                        width: 22
                                        height: 22
                                        name: row.modelData.on ? "pin-filled" : "pin"
                                        color: Tokens.palette.accent
                                    }
                                }
                                // Display only: the row's tap changes the value.
                                trailing: row.modelData.hasSwitch ? switchView : null
                                Component {
                                    id: switchView
                                    ChatSwitch {
                                        value: row.modelData.on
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
}
