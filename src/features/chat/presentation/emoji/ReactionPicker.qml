import QtQuick
import Orvane.Widgets
import Orvane.Chat

// The reaction picker's entry points, for the message menu and the
// appearance settings:
//   showReactionPicker(): the picker sheet; its promise completes with the
//     chosen emoji's key, or with nothing when the sheet is dismissed or left
//     through "设置常用" (which then opens the quick reactions page).
//   openQuickReactionsPage(): pushes the quick reactions page
//     ("quick-reactions"); its promise completes when the page is popped.
Item {
    id: root
    // The item whose window and navigator carry the sheet and the page.
    property Item context: parent

    function showReactionPicker(): var {
        return OrvaneModals.showOrvaneBottomSheet(root.context, pickerSheet, {
            customize: function () { root.openQuickReactionsPage() }
        })
    }

    function openQuickReactionsPage(): var {
        const nav = OrvaneModals.navigatorOf(root.context)
        if (!nav)
            return null
        return nav.orvaneRoute(quickPage, "quick-reactions", {})
    }

    Component {
        id: pickerSheet
        ReactionPickerSheet {}
    }
    Component {
        id: quickPage
        QuickReactionsPage {}
    }
}
