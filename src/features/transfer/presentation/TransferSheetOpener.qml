pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Transfer

// Opens 隔空快传 over the window: one sheet in the whole app at a time, so an
// opening while it is open (from here or from another opener) does nothing.
Item {
    id: opener
    visible: false

    function open(context: Item, orvaneId: string): void {
        if (!TransferSheetGate.tryOpen())
            return
        space.value = orvaneId
        if (!request.open(context))
            TransferSheetGate.release()
    }

    // Compiled, with what the sheet shows, when it first opens.
    TransferSheetComponent {
        id: sheet
    }
    OrvaneBottomSheet {
        id: request
        lazyContent: sheet
        ModalProperty { id: space; name: "orvaneId" }
        onClosed: TransferSheetGate.release()
    }
    // An opener torn down with its sheet open (the shell signing out) frees the gate.
    Component.onDestruction: {
        if (request.active)
            TransferSheetGate.release()
    }
}
