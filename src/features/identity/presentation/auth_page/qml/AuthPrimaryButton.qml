import QtQuick
import Orvane.Design
import Orvane.Widgets

// The page's main button: accent bar, a spinner and the loading label while busy.
Item {
    id: root

    property string label: ""
    property string loadingLabel: ""
    property bool loading: false
    // Without an action the button is drawn faint and ignores taps.
    property bool hasAction: true
    readonly property bool interactive: root.hasAction && !root.loading
    readonly property string shownText: root.loading ? root.loadingLabel : root.label

    signal tapped()

    function activate() {
        if (root.interactive)
            root.tapped()
    }

    implicitWidth: 320
    implicitHeight: 50
    opacity: root.interactive || root.loading ? 1 : 0.4
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.shownText
    Accessible.onPressAction: root.activate()
    Keys.onReturnPressed: root.activate()
    Keys.onEnterPressed: root.activate()
    Keys.onSpacePressed: root.activate()

    Behavior on opacity {
        NumberAnimation { duration: 160 }
    }

    CardShadowBox {
        anchors.fill: parent
        radius: 14
        visible: root.interactive
    }
    RoundRect {
        anchors.fill: parent
        radius: 14
        color: Tokens.palette.accent
        border.width: root.activeFocus ? 2 : 0
        border.color: Tokens.palette.textPrimary
    }
    Row {
        anchors.centerIn: parent
        spacing: 8
        KitSpinner {
            visible: root.loading
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: root.shownText
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    MouseArea {
        anchors.fill: parent
        enabled: root.interactive
        cursorShape: root.interactive ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.activate()
    }
}
