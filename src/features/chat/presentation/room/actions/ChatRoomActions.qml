pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Chat
import Orvane.Report

// The room's actions over the page: the message menu, the pins sheet, the
// settings sheet with the hall's mute list, and the multi-select bar over
// the composer.
Item {
    id: host
    required property ChatPageController controller
    readonly property ChatRoomActionsController actions: host.controller.actions
    readonly property ChatMessageMenu menu: messageMenu

    function openPins() {
        host.actions.refreshPinRows()
        if (host.actions.pinCount === 0)
            return
        OrvaneModals.showOrvaneBottomSheet(host, pinsSheet, { actions: host.actions }).then(function (index) {
            if (typeof index === "number")
                host.actions.jumpToPinnedNow(index)
        })
    }
    function openSettings() {
        OrvaneModals.showOrvaneBottomSheet(host, settingsSheet, { actions: host.actions }).then(function (key) {
            if (key === "hall-mutes-entry")
                host.openHallMutes()
        })
    }
    function openHallMutes() {
        const mutes = host.actions.openHallMutes()
        if (!mutes)
            return
        OrvaneModals.showOrvaneBottomSheet(host, mutesSheet, { mutes: mutes }).then(function () {
            host.actions.closeHallMutes()
        })
    }

    ChatMessageMenu {
        id: messageMenu
        actions: host.actions
        onReportRequested: function (messageId) {
            reports.showReportSheet("MESSAGE", messageId, host.actions.reminderTitleOf(messageId))
        }
    }
    ReportSheetOpener {
        id: reports
        context: host
    }
    ChatMultiSelectBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        actions: host.actions
    }
    Connections {
        target: host.controller
        function onPinListRequested(conversationId: string) {
            host.openPins()
        }
        function onSettingsRequested(conversationId: string) {
            host.openSettings()
        }
    }
    Component {
        id: pinsSheet
        ChatPinsSheet {}
    }
    Component {
        id: settingsSheet
        ChatSettingsSheet {}
    }
    Component {
        id: mutesSheet
        ChatHallMutesSheet {}
    }
}
