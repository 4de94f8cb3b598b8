import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Identity

// Behind the signed-out screens: the palette background (where no backdrop
// above paints it) and the two drifting glows. Not interactive, not in the
// accessibility tree.
OrvaneBackdrop {
    id: root
    ocean: false
    Accessible.ignored: true

    AuthAtmosphere {
        objectName: "auth-atmosphere"
        anchors.fill: parent
        accent: Tokens.palette.accent
        green: Tokens.palette.success
        dark: Tokens.isDark
    }
}
