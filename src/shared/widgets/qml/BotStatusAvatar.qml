import QtQuick
import Orvane.Design
import Orvane.Widgets

// A bot's avatar with the context ring, the status dot and the cache pill.
Item {
    id: root
    property string name: ""
    property string spec: ""
    property real size: 40
    // {contextUsedTokens, contextWindowTokens, …} (BotStatusState.metrics), or empty.
    property alias metrics: state.metrics
    property bool showStatus: false
    property bool botEnabled: true
    property bool live: false
    property string bridgeMode: ""
    property bool showCache: false
    property color outlineColor: Tokens.palette.card

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.name: state.accessibleLabel

    BotStatusState {
        id: state
        name: root.name
        size: root.size
        bridgeMode: root.bridgeMode
        showStatus: root.showStatus
        enabled: root.botEnabled
        live: root.live
        showCache: root.showCache
    }

    BotContextRing {
        objectName: "bot-status-context-ring"
        visible: state.hasMetrics
        anchors.fill: parent
        measure: state.measure
        ringWidth: state.ringWidth
        arcColor: state.measureColor
        trackColor: Qt.rgba(Tokens.palette.border.r, Tokens.palette.border.g, Tokens.palette.border.b,
                            Tokens.isDark ? 0.48 : 0.36)
    }
    UserAvatar {
        anchors.centerIn: parent
        size: state.innerSize
        name: root.name
        spec: root.spec
        Accessible.ignored: true
    }
    RoundRect {
        objectName: "bot-status-online-dot"
        visible: root.showStatus
        width: state.dotSize
        height: state.dotSize
        radius: width / 2
        x: root.size - width + 1
        y: -1
        color: state.dotColor
        border.width: 1.8
        border.color: root.outlineColor
    }
    RoundRect {
        objectName: "bot-status-cache-pill"
        visible: state.cachePillShown
        readonly property real side: root.size < 48 ? 3.5 : 4.5
        width: pillText.implicitWidth + side * 2
        height: pillText.implicitHeight + 2
        radius: height / 2
        x: root.size + 5 - width
        y: root.size + 3 - height
        color: state.cachePillColor
        border.width: 1.4
        border.color: root.outlineColor
        Text {
            id: pillText
            anchors.centerIn: parent
            text: state.cachePillText
            textFormat: Text.PlainText
            color: "white"
            font: Tokens.numberFont(root.size < 48 ? 8.2 : 9.5, 700)
            lineHeight: 1.15
            Accessible.ignored: true
        }
    }
}
