// The floor: a bare Qt Quick window with Chinese text and a text field, run by
// the qml runtime (qml6), as small as a window of this kind can be.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window

Window {
    width: 1024
    height: 720
    visible: true
    title: "岚驿"
    color: "#F4F5F8"

    Column {
        anchors.centerIn: parent
        spacing: 16
        Text {
            text: "登录岚驿"
            font.pixelSize: 28
        }
        TextField {
            width: 320
            placeholderText: "邮箱"
        }
    }
}
