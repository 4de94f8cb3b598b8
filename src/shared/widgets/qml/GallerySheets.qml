import QtQuick
import Orvane.Widgets

GallerySection {
    id: section
    title: "弹性底部面板"
    property string answer: "—"

    GalleryDemo { name: "sheet"; onOpened: section.openSheet() }

    function openSheet() {
        settingsRequest.open(section)
    }

    OrvaneBottomSheet {
        id: settingsRequest
        content: settingsSheet
        onDecided: (value) => { section.answer = String(value) }
        onDismissed: section.answer = "未决定"
    }

    Component {
        id: settingsSheet
        GallerySettingsSheet {}
    }

    Row {
        spacing: 10
        QuietButton {
            text: "打开底部面板"
            onClicked: section.openSheet()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "结果：" + section.answer
        }
    }
}
