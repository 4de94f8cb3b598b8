pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Orvane.Design
import Orvane.Widgets

// Text fields and the popover for the kit gallery: search fields on a card,
// a field on the fill colour as sheets use it, a disabled one,
// a multi-line one, and a button that opens a time popover.
Column {
    id: section
    width: 460
    spacing: 10
    Accessible.role: Accessible.Grouping
    Accessible.name: "输入框与浮层"

    property string picked: "09:30"

    function openPopover() {
        popover.open()
    }

    OrvaneTextField {
        width: parent.width
        placeholderText: "搜索成员名字"
    }
    OrvaneTextField {
        width: parent.width
        radius: 14
        topPadding: 14
        bottomPadding: 14
        leftPadding: 14
        font.pixelSize: 15
        text: "周报"
    }
    Row {
        width: parent.width
        spacing: 8
        OrvaneTextField {
            width: parent.width - more.width - 8
            height: 40
            leftPadding: 12
            surface: "fill"
            placeholderText: "搜索昵称或角色"
        }
        QuietButton {
            id: more
            text: "全选"
            buttonHeight: 40
        }
    }
    OrvaneTextField {
        width: parent.width
        enabled: false
        text: "不可编辑"
    }
    OrvaneTextArea {
        width: parent.width
        height: 84
        placeholderText: "例如：需求取消 / 重复创建"
    }
    Row {
        spacing: 12
        QuietButton {
            text: "选择时刻"
            icon: "clock"
            onClicked: section.openPopover()
        }
        GalleryCaption {
            anchors.verticalCenter: parent.verticalCenter
            text: "已选 " + section.picked
        }
    }

    OrvanePopover {
        id: popover
        objectName: "gallery-popover"
        parent: T.Overlay.overlay
        width: 300
        onOpened: {
            hours.currentIndex = 9
            minutes.currentIndex = 30
        }
        Column {
            width: parent.width
            spacing: 14
            KitText {
                text: "发布时刻"
                color: Tokens.palette.textPrimary
                font: Tokens.titleFont(16, 600)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                Basic.Tumbler {
                    id: hours
                    model: 24
                    visibleItemCount: 5
                    Accessible.name: "小时"
                    delegate: TumblerDigit {}
                }
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ":"
                    color: Tokens.palette.textPrimary
                    font: Tokens.numberFont(20, 600)
                }
                Basic.Tumbler {
                    id: minutes
                    model: 60
                    visibleItemCount: 5
                    Accessible.name: "分钟"
                    delegate: TumblerDigit {}
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                QuietButton {
                    text: "取消"
                    onClicked: popover.close()
                }
                InkButton {
                    text: "确定"
                    buttonHeight: 40
                    onClicked: {
                        section.picked = (hours.currentIndex < 10 ? "0" : "") + hours.currentIndex + ":"
                                         + (minutes.currentIndex < 10 ? "0" : "") + minutes.currentIndex
                        popover.close()
                    }
                }
            }
        }
    }

    component TumblerDigit: KitText {
        required property int modelData
        text: (modelData < 10 ? "0" : "") + modelData
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Tokens.palette.textPrimary
        font: Tokens.numberFont(20, 500)
    }
}
