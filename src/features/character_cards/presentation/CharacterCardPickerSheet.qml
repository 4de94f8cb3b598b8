pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets
import Orvane.CharacterCards

// The library picker of the bot editors: the user's own cards and the
// service's templates. A tapped row closes the sheet with its persona (a
// characterCardImportPayload); the close button and a dismissal with nothing.
// The library shows what its state holds: opening the sheet loads nothing.
VurireSheet {
    id: sheet
    title: "从角色卡库导入"
    subtitle: "仅填入人设，不改头像"
    maxHeightFactor: 0.78

    CharacterCardPickerHandle {
        id: picker
    }

    body: Component {
        KitPageHost {
            width: sheet.width
            followsBody: true
            ready: !!picker.controller
            CharacterCardPickerBody {
                width: sheet.width
                controller: picker.controller
                onPicked: (payload) => {
                    if (sheet.route)
                        sheet.route.close(payload)
                }
            }
        }
    }
}
