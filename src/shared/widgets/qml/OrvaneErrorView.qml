import QtQuick
import Orvane.Design
import Orvane.Widgets

// The error block a page shows in place of its content: the sad mascot, the
// message, the code and trace line when there is one, and "重试".
PaperCard {
    id: view
    property string message: ""
    property string code: ""
    property string requestId: ""
    signal retry()

    // From an ErrorInfo (ErrorInfo.of in C++, StateRules.fromScriptError in QML).
    function showError(info: errorInfo) {
        view.message = info.message
        view.code = info.code
        view.requestId = info.requestId
    }

    readonly property string detailLine: StateRules.viewDetail(view.code, view.requestId)
    padding: 18
    cardRadius: 22
    borderColor: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.35)
    implicitHeight: Math.max(row.implicitHeight, 38) + 36
    Accessible.role: Accessible.AlertMessage
    Accessible.name: view.detailLine.length > 0 ? view.message + "，" + view.detailLine : view.message

    Row {
        id: row
        width: view.width - 36
        spacing: 12
        OrvaneSprite {
            width: 38
            height: 38
            size: 38
            mood: "sad"
            interactive: true
            intro: 2400
            blink: true
            Accessible.ignored: true
        }
        Column {
            width: row.width - 38 - 12 - retryButton.width - 10
            spacing: 4
            Text {
                width: parent.width
                text: view.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.textPrimary
                font: Tokens.labelFont(14, 500)
                lineHeight: 1.45
            }
            Text {
                width: parent.width
                visible: view.detailLine.length > 0
                text: view.detailLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Tokens.palette.textTertiary
                font: Tokens.numberFont(11.5, 500)
            }
        }
        QuietButton {
            id: retryButton
            text: "重试"
            icon: "refresh"
            tint: Tokens.palette.danger
            buttonHeight: 34
            onClicked: view.retry()
        }
    }
}
