import QtQuick
import Orvane.Design

// The step line of one item: "第 n 步", the sentence of what it waits for
// (custom mode) and, when it may be changed, "调整".
Item {
    id: root
    property int step: 1
    property string sentence: ""
    property bool adjustable: false
    signal adjust()

    implicitHeight: Math.max(24, line.implicitHeight)
    height: implicitHeight
    activeFocusOnTab: root.adjustable
    Accessible.role: root.adjustable ? Accessible.Button : Accessible.StaticText
    Accessible.name: root.adjustable ? "调整需要先完成的条目" : pill.text + " " + root.sentence
    Accessible.description: pill.text + " " + root.sentence
    Accessible.onPressAction: if (root.adjustable) root.adjust()
    Keys.onReturnPressed: if (root.adjustable) root.adjust()
    Keys.onSpacePressed: if (root.adjustable) root.adjust()

    RoundRect {
        anchors.fill: parent
        anchors.margins: -3
        radius: 8
        color: "transparent"
        border.width: root.activeFocus ? 2 : 0
        border.color: Tokens.palette.accent
    }
    Row {
        id: line
        width: root.width
        spacing: 8
        RoundRect {
            width: pill.implicitWidth + 16
            height: 22
            radius: 11
            color: Qt.alpha(Tokens.palette.accent, 0.12)
            Text {
                id: pill
                anchors.centerIn: parent
                text: "第 " + root.step + " 步"
                textFormat: Text.PlainText
                color: Tokens.palette.accent
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
        Text {
            visible: root.sentence.length > 0
            width: root.width - pill.implicitWidth - 16 - 8 - (adjustText.visible ? adjustText.implicitWidth + 8 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: root.sentence
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            color: Tokens.palette.textSecondary
            font.pixelSize: 12
        }
        Text {
            id: adjustText
            visible: root.adjustable
            anchors.verticalCenter: parent.verticalCenter
            text: "调整"
            textFormat: Text.PlainText
            color: Tokens.palette.accent
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
    TapHandler {
        enabled: root.adjustable
        onTapped: root.adjust()
    }
}
