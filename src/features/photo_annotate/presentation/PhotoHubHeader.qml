pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.PhotoAnnotate

// Above the grid: the title, the queue banner, the four chips, and the
// spinner or the empty state while there is no tile to show.
Column {
    id: header
    required property PhotoAnnotateHubController controller

    // The view is one tile gap wider than the tiles.
    width: parent ? parent.width - 6 : 0
    topPadding: Tokens.pageTop(header.width)
    bottomPadding: 14
    spacing: 14

    VurirePageTitle {
        width: header.width
        compact: true
        title: "相册标注"
        Accessible.role: Accessible.Heading
        Accessible.name: "相册标注"
    }
    PhotoHubQueueBanner {
        objectName: "photo-hub-queue-banner"
        visible: header.controller.bannerVisible
        width: header.width
        controller: header.controller
    }
    Flow {
        width: header.width
        spacing: 8
        PhotoHubChip {
            objectName: "photo-hub-multi-select-chip"
            icon: ""
            checkbox: true
            text: header.controller.multiSelectLabel
            selected: header.controller.multiSelect
            onClicked: header.controller.toggleMultiSelect()
        }
        PhotoHubChip {
            objectName: "photo-hub-filter-chip"
            icon: header.controller.hideAnnotated ? "eye-off" : "eye"
            text: "未标注"
            selected: header.controller.hideAnnotated
            onClicked: header.controller.toggleHideAnnotated()
        }
        PhotoHubChip {
            objectName: "photo-hub-folder-chip"
            icon: "folder"
            text: header.controller.folderLabel
            onClicked: header.controller.pickFolder()
        }
        PhotoHubChip {
            objectName: "photo-hub-pick-chip"
            icon: ""
            glyph: "photo-library"
            text: "选图片"
            onClicked: header.controller.pickFiles()
        }
    }
    Item {
        visible: header.controller.mode === PhotoAnnotateHubController.Loading
        width: header.width
        height: 160
        KitSpinner {
            objectName: "photo-hub-loading"
            anchors.centerIn: parent
            width: 26
            height: 26
            stroke: 2.5
            turning: parent.visible
            color: Tokens.palette.accent
            Accessible.role: Accessible.Indicator
            Accessible.name: "加载中"
        }
    }
    Column {
        objectName: "photo-hub-empty"
        visible: header.controller.mode === PhotoAnnotateHubController.Empty
        width: header.width
        topPadding: 40
        spacing: 10
        KitIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            name: "sparkle"
            color: Tokens.palette.accent
        }
        KitText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "选择文件夹或图片"
            textFormat: Text.PlainText
            color: Tokens.palette.textPrimary
            font: Tokens.titleFont(18, 700)
            Accessible.role: Accessible.Heading
            Accessible.name: "选择文件夹或图片"
        }
        KitText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "保存至「岚驿标注」"
            textFormat: Text.PlainText
            color: Tokens.palette.textSecondary
            font: Tokens.labelFont(13.5, 500)
        }
        Item { width: 1; height: 6 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            QuietButton {
                objectName: "photo-hub-empty-folder"
                text: "打开文件夹"
                icon: "folder"
                Accessible.name: "打开文件夹"
                onClicked: header.controller.pickFolder()
            }
            QuietButton {
                objectName: "photo-hub-empty-pick"
                text: "选图片"
                icon: "portrait"
                Accessible.name: "选图片"
                onClicked: header.controller.pickFiles()
            }
        }
    }
}
