import QtQuick
import Orvane.Design

// The frame over a list row whose item is the one open in the wide detail
// pane: an accent border over a faint accent fill, in the row's shape.
Rectangle {
    color: Qt.alpha(Tokens.palette.accent, 0.05)
    border.width: 1.8
    border.color: Qt.alpha(Tokens.palette.accent, 0.72)
}
