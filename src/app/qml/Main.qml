import QtQuick
import QtQuick.Window

Window {
    id: root
    width: 1100
    height: 760
    minimumWidth: 420
    minimumHeight: 560
    visible: true
    title: "岚驿"
    color: "#FFF7F6FB"
}
