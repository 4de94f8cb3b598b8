import QtQuick
import Orvane.Widgets
import Orvane.Design

// The frosted panel behind floating surfaces: the elevated colour at 72–74 %
// over a blurred backdrop (98 % in high contrast), a 1 px outer and a 0.5 px
// inner border. Where nothing blurs the backdrop (KitRules.backdropBlur), the
// fill is opaque: the panel's text stays clear of the rows and bubbles that
// pass under it.
Item {
    id: root
    property real radius: 28
    property real blur: 14
    property color tint: "transparent"
    property bool highContrast: false
    // Whether what lies behind the panel is blurred.
    readonly property bool backdropBlurred: KitRules.backdropBlur
    property real padding: 0
    default property alias content: inner.data

    readonly property color fillColor: tint.a > 0 ? tint
        : Qt.rgba(Tokens.palette.elevated.r, Tokens.palette.elevated.g, Tokens.palette.elevated.b,
                  KitRules.glassFillOpacity(Tokens.isDark, root.highContrast, root.backdropBlurred))
    layer.enabled: true

    ContinuousRect {
        anchors.fill: parent
        radius: root.radius
        color: root.fillColor
        borderWidth: 1
        borderColor: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.10) : Qt.rgba(1, 1, 1, 0.70)
    }
    ContinuousRect {
        anchors.fill: parent
        anchors.margins: 1
        radius: root.radius - 1
        color: "transparent"
        borderWidth: 0.5
        borderColor: Tokens.palette.divider
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: root.padding
    }
}
