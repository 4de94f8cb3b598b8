import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Orvanes

// The transcription rows of a space's settings with their sheet open.
OrvaneNavigator {
    id: nav
    required property string orvaneId
    initialPage: Component {
        Item {
            Rectangle {
                anchors.fill: parent
                color: Tokens.palette.background
            }
            GroupedSection {
                x: 20
                y: 24
                width: parent.width - 40
                header: "设置"
                VoiceTranscriptionRow {
                    id: rows
                    orvaneId: nav.orvaneId
                    property bool opened: false
                    function openOnce() {
                        if (rows.controller && !rows.opened) {
                            rows.opened = true
                            rows.controller.openSheet()
                        }
                    }
                    onControllerChanged: rows.openOnce()
                    Component.onCompleted: rows.openOnce()
                }
            }
        }
    }
}
