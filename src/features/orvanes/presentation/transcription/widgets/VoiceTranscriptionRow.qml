import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The owner's 语音转写 rows of a space's settings: the state of the space's
// transcription configuration, the sheet that edits it, and a reload row
// while the last load failed.
Column {
    id: root
    objectName: "orvane-voice-transcription-rows"
    required property string orvaneId
    property bool pageBusy: false
    readonly property VoiceTranscriptionController controller: handle.controller

    width: parent ? parent.width : 360

    VoiceTranscriptionHandle {
        id: handle
        key: root.orvaneId
    }
    // The sheet opens once the controller has a configuration to show.
    property bool sheetShown: false
    readonly property bool wantSheet: root.controller ? root.controller.sheetOpen : false
    onWantSheetChanged: {
        if (root.wantSheet && !root.sheetShown) {
            root.sheetShown = true
            sheetRequest.open(root)
        }
    }
    OrvaneBottomSheet {
        id: sheetRequest
        content: sheet
        ModalProperty { name: "controller"; value: root.controller }
        onClosed: {
            root.sheetShown = false
            if (root.controller)
                root.controller.closeSheet()
        }
    }

    GroupedRow {
        objectName: "orvane-voice-transcription"
        title: "语音转写"
        subtitle: root.controller ? root.controller.rowSubtitle : ""
        value: root.controller ? root.controller.rowValue : ""
        icon: "play"
        iconColor: root.controller && root.controller.rowActive ? Tokens.palette.success : Tokens.palette.textTertiary
        chevron: true
        tappable: root.controller && !root.pageBusy && !root.controller.loading
        onClicked: root.controller.openSheet()
    }
    GroupedRow {
        objectName: "orvane-asr-load-error"
        visible: root.controller ? root.controller.loadFailed : false
        title: root.controller && root.controller.loading ? "正在重新加载…" : "重新加载语音转写配置"
        subtitle: root.controller ? root.controller.loadError : ""
        icon: "refresh"
        iconColor: Tokens.palette.danger
        chevron: false
        tappable: root.controller && !root.controller.loading
        onClicked: root.controller.reload()
    }

    Component {
        id: sheet
        VoiceTranscriptionSheet {}
    }
}
