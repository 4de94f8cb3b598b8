import QtQuick
import Orvane.Design

// A 12 px circle of a skin tone with a faint 0.9 px edge.
RoundRect {
    id: root
    width: 12
    height: 12
    radius: 6
    border.width: 0.9
    border.color: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.24) : Qt.rgba(0, 0, 0, 0.14)
    Accessible.ignored: true
}
