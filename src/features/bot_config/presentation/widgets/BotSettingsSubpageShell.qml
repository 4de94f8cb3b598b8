import QtQuick
import QtQuick.Controls.Basic
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor

// The frame of every bot settings subpage: its title over the host page's
// name, the content, and "完成", which closes it like the back button.
// Nothing here holds state: the content reads the host page's state, which
// rebinds after each of its changes.
Item {
    id: shell
    property string title: ""
    property string subtitle: ""
    default property alias content: body.data

    function close() {
        if (OrvaneModals.navigatorOf(shell))
            OrvaneModals.navigatorOf(shell).maybePop()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        anchors.bottomMargin: bar.height
        contentWidth: width
        contentHeight: column.implicitHeight + 16 + 32
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 16
            VurirePageTitle {
                width: parent.width
                compact: true
                title: shell.title
                subtitle: shell.subtitle
                Accessible.name: shell.title
            }
            Column {
                id: body
                width: parent.width
                spacing: 20
            }
        }
    }
    V2EditorActions {
        id: bar
        anchors.bottom: parent.bottom
        width: parent.width
        hasBack: true
        onBack: shell.close()

        V2EditorPrimaryButton {
            objectName: "bot-subpage-done-button"
            label: "完成"
            onTriggered: shell.close()
        }
    }
}
