import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The reaction picker's entry points, for the message menu and the
// appearance settings:
//   showReactionPicker(forKey): the picker sheet; `picked` follows with the
//     chosen emoji's key and `forKey`; nothing follows when the sheet is
//     dismissed or left through "设置常用" (which then opens the quick
//     reactions page).
//   openQuickReactionsPage(): pushes the quick reactions page
//     ("quick-reactions").
Item {
    id: root
    // The item whose window and navigator carry the sheet and the page.
    property Item context: parent

    signal picked(string key, string forKey)

    function showReactionPicker(forKey: string): bool {
        pickerRequest.key = forKey
        return pickerRequest.open(root.context)
    }
    OrvaneBottomSheet {
        id: pickerRequest
        lazyContent: pickerSheet
        // The sheet decides an emoji's key, or "" for "设置常用".
        onDecided: (key) => {
            if (typeof key !== "string")
                return
            if (key.length > 0)
                root.picked(key, pickerRequest.key)
            else
                root.openQuickReactionsPage()
        }
    }

    function openQuickReactionsPage(): bool {
        if (!OrvaneModals.navigatorOf(root.context))
            return false
        return quickRoute.push(root.context)
    }
    OrvanePush {
        id: quickRoute
        lazyPage: quickPage
        name: "quick-reactions"
    }

    ChatRoomSheet { id: pickerSheet; sheet: ChatRoomSheet.ReactionPicker }
    ChatRoomSheet { id: quickPage; sheet: ChatRoomSheet.QuickReactions }
}
