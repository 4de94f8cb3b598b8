import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.AppUpdate

// The prompt's content: the notes (scrolling, at most 220 high), the size of
// the package, where "下载安装包" leads, an error line and the buttons.
Column {
    id: root
    objectName: "update-prompt"
    width: parent ? parent.width : 400
    spacing: 12

    AppUpdateHandle { id: handle }
    readonly property AppUpdateController controller: handle.controller

    UnsavedChangesGuard {
        locked: !!root.controller && root.controller.mandatory
    }

    Connections {
        target: root.controller
        function onCloseRequested() {
            if (OrvaneModals.routeOf(root))
                OrvaneModals.routeOf(root).dismiss()
        }
    }

    Flickable {
        id: notes
        visible: !!root.controller && root.controller.notes.length > 0
        width: parent.width
        height: visible ? Math.min(220, notesText.implicitHeight) : 0
        contentHeight: notesText.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        KitText {
            id: notesText
            width: notes.width
            text: root.controller ? root.controller.notes : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 1000
            elide: Text.ElideNone
            lineHeight: 1.6
            font: Tokens.labelFont(14, 400)
            color: Tokens.palette.textSecondary
            Accessible.name: text
        }
    }

    KitText {
        visible: text.length > 0
        text: root.controller ? root.controller.sizeLine : ""
        font: Tokens.labelFont(13, 500)
        color: Tokens.palette.textTertiary
        Accessible.name: text
    }

    KitText {
        objectName: "update-download-host"
        visible: text.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 40
        text: root.controller && root.controller.downloadHost.length > 0
              ? "将在浏览器中打开 " + root.controller.downloadHost : ""
        textFormat: Text.PlainText
        font: Tokens.labelFont(13, 400)
        color: Tokens.palette.textTertiary
        Accessible.name: text
    }

    KitText {
        objectName: "update-error"
        visible: text.length > 0
        width: parent.width
        wrapMode: Text.Wrap
        maximumLineCount: 40
        text: root.controller ? root.controller.errorText : ""
        textFormat: Text.PlainText
        font: Tokens.labelFont(13, 500)
        color: Tokens.palette.danger
        Accessible.name: text
    }

    Row {
        anchors.right: parent.right
        spacing: 10
        OrvaneButton {
            objectName: "update-later"
            visible: !!root.controller && !root.controller.mandatory
            variant: "ghost"
            text: "稍后"
            Accessible.name: text
            onClicked: root.controller.later()
        }
        OrvaneButton {
            objectName: "update-download"
            text: "下载安装包"
            Accessible.name: text
            onClicked: root.controller.download()
        }
    }
}
