import QtQuick
import Orvane.Widgets

// The toast and snackbar slots of the window's root overlay: place it over
// every route, full size. While a banner host is attached, toasts go to the
// host instead and only the snackbar is drawn here.
Item {
    id: layer
    property real topInset: 0
    property real bottomInset: 0

    Component.onCompleted: {
        OrvaneToast.attachAsOverlay()
        OrvaneSnackbar.attachAsOverlay()
    }
    Component.onDestruction: {
        OrvaneToast.detachAsOverlay()
        OrvaneSnackbar.detachAsOverlay()
    }

    Loader {
        active: OrvaneToast.overlayVisible
        x: 16
        y: layer.topInset + 10
        width: layer.width - 32
        sourceComponent: OrvaneToastCard {
            sequence: OrvaneToast.overlaySequence
            message: OrvaneToast.overlayMessage
            detail: OrvaneToast.overlayDetail
            onDismissed: OrvaneToast.close()
        }
    }

    Loader {
        active: OrvaneSnackbar.visible
        x: 14
        width: layer.width - 28
        y: layer.height - layer.bottomInset - 92 - height
        sourceComponent: OrvaneSnackbarBar {
            sequence: OrvaneSnackbar.sequence
            message: OrvaneSnackbar.message
            onUndo: OrvaneSnackbar.pressUndo()
        }
    }
}
