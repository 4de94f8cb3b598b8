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
            property VurireSheet sheet: null
            readonly property ChatSettingsSheet host: settingsBody.sheet as ChatSettingsSheet
            readonly property list<settingsRow> rows: settingsBody.host && settingsBody.host.actions
                                                     ? settingsBody.host.actions.settingsRows(settingsBody.host.pinned) : []
            width: parent ? parent.width : 400
            implicitHeight: sections.implicitHeight + 16

            function tap(key: string) {
                const host = settingsBody.host
                if (!host || !host.actions)
                    return
                if (key === "chat-mute-toggle") {
                    host.actions.setMutedNow(!settingsBody.rowOf(key).on)
                } else if (key === "chat-clear-history") {
                    clearConfirm.message = host.actions.clearHistoryMessage()
                    clearConfirm.open(settingsBody)
                } else if (host.route) {
                    host.route.close(key)
                }
            }
            OrvaneConfirm {
                id: clearConfirm
                title: "清空聊天记录？"
                confirmLabel: "清空"
                onConfirmed: {
                    if (settingsBody.host && settingsBody.host.actions && settingsBody.host.actions.clearHistoryNow()
                            && settingsBody.host.route)
                        settingsBody.host.route.close("")
                }
            }
            function rowOf(key: string): settingsRow {
                for (let i = 0; i < settingsBody.rows.length; ++i) {
                    if (settingsBody.rows[i].key === key)
                        return settingsBody.rows[i]
                }
                return settingsBody.rows[0]
            }

            // 14 px between the first two sections, 12 px before the third.
            Column {
                id: sections
                x: 16
                width: settingsBody.width - 32
                Repeater {
                    model: [1, 2, 3]
                    delegate: Column {
                        id: sectionSlot
                        required property int modelData
                        width: sections.width // qmllint disable unqualified
                        visible: sectionRows.count > 0
                        topPadding: sectionSlot.modelData === 1 ? 0 : (sectionSlot.modelData === 2 ? 14 : 12)
                    GroupedSection {
                        id: section
                        readonly property int modelData: sectionSlot.modelData
                        width: sectionSlot.width
                        Repeater {
                            id: sectionRows
                            model: settingsBody.rows.filter(function (r) { return r.section === section.modelData }) // qmllint disable unqualified
                            delegate: GroupedRow {
                                id: row
                                required property settingsRow modelData
                                objectName: row.modelData.key
                                width: section.width // qmllint disable unqualified
                                title: row.modelData.title
                                subtitle: row.modelData.subtitle
                                destructive: row.modelData.destructive
                                Accessible.name: row.modelData.title
                                Accessible.role: row.modelData.hasSwitch ? Accessible.CheckBox : Accessible.Button
                                Accessible.checkable: row.modelData.hasSwitch
                                Accessible.checked: row.modelData.on
                                tappable: true
                                onClicked: settingsBody.tap(row.modelData.key) // qmllint disable unqualified
                                // The pin row's glyph is filled while the conversation is pinned.
                                leading: row.modelData.key === "chat-pin-toggle" ? pinGlyph : null
                                Component {
                                    id: pinGlyph
                                    RoomGlyph {
                                        width: 22
                                        height: 22
                                        name: row.modelData.on ? "pin-filled" : "pin" // qmllint disable unqualified
                                        color: Tokens.palette.accent
                                    }
                                }
                                // Display only: the row's tap changes the value.
                                trailing: row.modelData.hasSwitch ? switchView : null
                                Component {
                                    id: switchView
                                    ChatSwitch {
                                        value: row.modelData.on // qmllint disable unqualified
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
