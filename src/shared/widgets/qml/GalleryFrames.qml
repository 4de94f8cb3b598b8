import QtQuick
import Orvane.Design
import Orvane.Widgets

GallerySection {
    id: section
    title: "框架与玻璃"

    Flow {
        width: parent.width
        spacing: 16
        RoundRect {
            width: 320
            height: 200
            radius: 20
            clip: true
            color: Tokens.palette.background
            border.width: 1
            border.color: Tokens.palette.divider
            OrvaneScaffold {
                anchors.fill: parent
                topInset: 24
                maxBodyWidth: 760
                body: Component {
                    Column {
                        spacing: 6
                        Repeater {
                            model: 5
                            RoundRect {
                                id: listRow
                                required property int index
                                width: 280
                                height: 26
                                x: 20
                                radius: 8
                                color: Tokens.palette.fill
                                KitText {
                                    anchors.centerIn: parent
                                    text: "列表项 " + (listRow.index + 1)
                                    color: Tokens.palette.textSecondary
                                    font: Tokens.labelFont(12, 500)
                                }
                            }
                        }
                    }
                }
                bottomBar: Component {
                    OrvaneBottomFrame {
                        OrvaneGlass {
                            anchors.fill: parent
                            radius: 28
                            Row {
                                anchors.centerIn: parent
                                spacing: 10
                                QuietButton {
                                    text: "取消"
                                    buttonHeight: 36
                                }
                                InkButton {
                                    text: "保存"
                                    buttonHeight: 36
                                }
                            }
                        }
                    }
                }
            }
        }
        Column {
            spacing: 10
            Row {
                spacing: 10
                Repeater {
                    model: GalleryDemos.badgeCounts
                    Column {
                        id: badgeCell
                        required property int modelData
                        spacing: 4
                        Item {
                            width: 40
                            height: 20
                            OrvaneBadge {
                                count: badgeCell.modelData
                                size: 18
                                maxShown: badgeCell.modelData === 12 ? 9 : 99
                            }
                        }
                        GalleryCaption {
                            text: "" + badgeCell.modelData
                        }
                    }
                }
            }
            OrvaneGlass {
                width: 260
                height: 56
                radius: 18
                KitText {
                    anchors.centerIn: parent
                    text: "玻璃面板"
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(14, 600)
                }
            }
            OrvaneGlass {
                width: 260
                height: 56
                radius: 18
                highContrast: true
                KitText {
                    anchors.centerIn: parent
                    text: "高对比度玻璃"
                    color: Tokens.palette.textPrimary
                    font: Tokens.labelFont(14, 600)
                }
            }
        }
    }
}
