pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.CharacterCards

// The picker sheet's body: a spinner while the library loads, the error
// view with its retry, or the two sections of rows. With no cards and no
// templates it is empty, without a message.
Item {
    id: root
    required property CharacterCardPickerController controller
    // A row was chosen.
    signal picked(characterCardImportPayload payload)

    readonly property bool loaded: root.controller.mode === CharacterCardPickerController.Loaded
    readonly property bool failed: root.controller.mode === CharacterCardPickerController.Failed
    implicitHeight: root.loaded ? lists.implicitHeight + 8 : (root.failed ? failure.implicitHeight + 32 : 96)

    KitSpinner {
        objectName: "character-card-picker-loading"
        visible: !root.loaded && !root.failed
        anchors.centerIn: parent
        width: 24
        height: 24
        color: Tokens.palette.textSecondary
        Accessible.name: "正在加载角色卡库"
    }
    V2ErrorState {
        id: failure
        objectName: "character-card-picker-error"
        visible: root.failed
        x: 16
        y: 16
        width: root.width - 32
        title: "没有加载出来"
        error: root.controller.errorInfo
        onRetry: root.controller.retry()
    }
    Column {
        id: lists
        objectName: "character-card-picker-lists"
        visible: root.loaded
        x: 16
        width: root.width - 32
        spacing: 16

        GroupedSection {
            objectName: "character-card-picker-cards"
            visible: root.controller.cards.count > 0
            width: lists.width
            header: "我的角色卡"
            Accessible.name: "我的角色卡"
            Repeater {
                model: root.controller.cards
                delegate: GroupedRow {
                    id: cardRow
                    required property characterCardPickerRow row
                    objectName: cardRow.row.key
                    title: cardRow.row.title
                    subtitle: cardRow.row.subtitle
                    Accessible.name: cardRow.row.title
                    chevron: false
                    tappable: true
                    trailingIcon: "check"
                    leading: cardRow.row.coverId !== "" ? coverThumb : cardAvatar
                    onClicked: root.picked(cardRow.row.payload)
                    Component {
                        id: cardAvatar
                        UserAvatar {
                            name: cardRow.row.name
                            spec: cardRow.row.avatarPreset
                            size: 34
                        }
                    }
                    Component {
                        id: coverThumb
                        CharacterCardCoverImage {
                            objectName: "pick-character-card-cover-" + cardRow.row.coverId
                            width: 28
                            height: 42
                            coverId: cardRow.row.coverId
                            coverUrl: cardRow.row.coverUrl
                            fallback: cardAvatar
                            cornerRadius: 6
                            cornerColor: Tokens.palette.card
                        }
                    }
                }
            }
        }
        GroupedSection {
            objectName: "character-card-picker-templates"
            visible: root.controller.templates.count > 0
            width: lists.width
            header: "内置预设模板"
            Accessible.name: "内置预设模板"
            Repeater {
                model: root.controller.templates
                delegate: GroupedRow {
                    id: templateRow
                    required property characterCardPickerRow row
                    objectName: templateRow.row.key
                    title: templateRow.row.title
                    subtitle: templateRow.row.subtitle
                    Accessible.name: templateRow.row.title
                    chevron: false
                    tappable: true
                    trailingIcon: "sparkle"
                    leading: Component {
                        UserAvatar {
                            name: templateRow.row.name
                            spec: templateRow.row.avatarPreset
                            size: 34
                        }
                    }
                    onClicked: root.picked(templateRow.row.payload)
                }
            }
        }
    }
}
