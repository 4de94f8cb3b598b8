pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Settings

// The fun lab over its controller: the title, the chart's section with its
// looks, the ticket style's section and the reset, in one scrolling column
// above the back bar.
FocusScope {
    id: root
    required property FunLabController controller
    readonly property real contentHeight: scroller.contentHeight

    function goBack() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function openStickerEditor() {
        if (OrvaneModals.navigatorOf(root))
            stickerEditorPush.push(root)
    }

    Component {
        id: stickerEditorPage
        StickerEditorPage {}
    }
    OrvanePush {
        id: stickerEditorPush
        name: "sticker-editor"
        pageComponent: stickerEditorPage
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent

        Flickable {
            id: scroller
            objectName: "fun-lab-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(1200, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: column.implicitHeight + Tokens.pageTop(scroller.width) + bar.height + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: "不要点"

            Column {
                id: column
                x: 16
                y: Tokens.pageTop(scroller.width)
                width: scroller.width - 32

                VurirePageTitle {
                    width: parent.width
                    title: "不要点"
                    Accessible.name: "不要点"
                }
                Item {
                    width: 1
                    height: 14
                }

                FunLabSection {
                    objectName: "fun-lab-chart-section"
                    index: 0
                    title: "缓存分布图"

                    GroupedRow {
                        objectName: "fun-lab-stocking-enabled"
                        width: parent.width
                        title: "手绘丝袜分布图"
                        leading: Component {
                            FunLabRowGlyph {
                                name: "pen"
                                tint: "#EA5A8D"
                            }
                        }
                        trailing: Component {
                            OrvaneSwitch {
                                objectName: "fun-lab-stocking-enabled-switch"
                                activeColor: Tokens.palette.accent
                                checked: root.controller.chartEnabled
                                Accessible.name: "手绘丝袜分布图"
                                onToggled: root.controller.setChartEnabled(checked)
                            }
                        }
                    }

                    // The looks, folding open under the switch while the chart is on.
                    Item {
                        id: looks
                        objectName: "fun-lab-looks"
                        width: parent.width
                        // Only the switch animates: a column that settles its size
                        // while the page opens is shown at once.
                        property real openness: root.controller.chartEnabled ? 1 : 0
                        height: looksColumn.implicitHeight * looks.openness
                        visible: looks.height > 0
                        clip: true
                        Behavior on openness {
                            NumberAnimation {
                                duration: 240
                                easing.type: Easing.OutCubic
                            }
                        }

                        Column {
                            id: looksColumn
                            width: parent.width
                            FunLabHairline {
                                inset: 16
                            }
                            Column {
                                x: 16
                                width: parent.width - 32
                                topPadding: 14
                                bottomPadding: 16

                                KitText {
                                    width: parent.width
                                    text: "腿部质感"
                                    color: Tokens.palette.textPrimary
                                    font: Tokens.labelFont(14, 500)
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: "腿部质感"
                                }
                                Item {
                                    width: 1
                                    height: 10
                                }
                                FunSegmentedTray {
                                    objectName: "fun-lab-skin-styles"
                                    width: parent.width
                                    accessibleName: "腿部质感"
                                    model: root.controller.skinStyles
                                    onActivated: (id) => root.controller.chooseSkinStyle(id)
                                }
                                Item {
                                    width: 1
                                    height: 16
                                }
                                FunLabeledSlider {
                                    objectName: "fun-lab-leg-plumpness"
                                    width: parent.width
                                    label: "腿部肉感"
                                    from: 0
                                    to: 100
                                    steps: 20
                                    value: root.controller.plumpnessValue
                                    valueText: root.controller.plumpnessText
                                    onMoved: (value) => root.controller.dragPlumpness(value)
                                    onReleased: root.controller.commitPlumpness()
                                }
                                Item {
                                    width: 1
                                    height: 16
                                }
                                KitText {
                                    width: parent.width
                                    text: "丝袜款式"
                                    color: Tokens.palette.textPrimary
                                    font: Tokens.labelFont(14, 500)
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: "丝袜款式"
                                }
                                Item {
                                    width: 1
                                    height: 14
                                }
                                Grid {
                                    id: swatches
                                    objectName: "fun-lab-stocking-colors"
                                    width: parent.width
                                    columns: 3
                                    rowSpacing: 10
                                    columnSpacing: 8
                                    Repeater {
                                        model: root.controller.stockingColors
                                        delegate: FunStockingSwatchDot {
                                            id: dot
                                            required property funStockingSwatchRow row
                                            swatch: dot.row
                                            width: (swatches.width - 2 * swatches.columnSpacing) / 3
                                            height: 66
                                            onClicked: root.controller.chooseStockingColor(dot.row.id)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                FunLabSection {
                    objectName: "fun-lab-ticket-section"
                    index: 1
                    title: "票根风格"

                    GroupedRow {
                        objectName: "appearance-ticket-enabled"
                        width: parent.width
                        title: "出票与票夹"
                        leading: Component {
                            FunLabRowGlyph {
                                name: "ticket"
                                tint: "#5B3CF5"
                            }
                        }
                        trailing: Component {
                            OrvaneSwitch {
                                objectName: "appearance-ticket-enabled-switch"
                                activeColor: Tokens.palette.accent
                                checked: root.controller.ticketEnabled
                                Accessible.name: "出票与票夹"
                                onToggled: root.controller.setTicketEnabled(checked)
                            }
                        }
                    }
                    FunLabHairline {
                        visible: root.controller.stickerRowVisible
                        inset: 52
                    }
                    GroupedRow {
                        objectName: "fun-lab-sticker"
                        visible: root.controller.stickerRowVisible
                        width: parent.width
                        title: "镭射贴纸"
                        tappable: true
                        leading: Component {
                            FunLabRowGlyph {
                                name: "diamond"
                                tint: "#0EA5E9"
                            }
                        }
                        onClicked: root.openStickerEditor()
                    }
                    Column {
                        objectName: "fun-lab-ticket-details"
                        visible: root.controller.ticketEnabled
                        width: parent.width
                        FunLabHairline {
                            inset: 16
                        }
                        Item {
                            width: parent.width
                            height: eraTray.implicitHeight + 12 + 10
                            FunSegmentedTray {
                                id: eraTray
                                objectName: "fun-lab-eras"
                                x: 16
                                y: 12
                                width: parent.width - 32
                                height: eraTray.implicitHeight
                                accessibleName: "票根时代"
                                model: root.controller.eras
                                onActivated: (id) => root.controller.chooseEra(id)
                            }
                        }
                        FunLabHairline {
                            inset: 52
                        }
                        GroupedRow {
                            objectName: "appearance-ticket-sound"
                            width: parent.width
                            title: "音效"
                            leading: Component {
                                FunLabRowGlyph {
                                    name: "speaker"
                                    tint: "#00B386"
                                }
                            }
                            trailing: Component {
                                OrvaneSwitch {
                                    objectName: "appearance-ticket-sound-switch"
                                    activeColor: Tokens.palette.accent
                                    checked: root.controller.ticketSound
                                    Accessible.name: "音效"
                                    onToggled: root.controller.setTicketSound(checked)
                                }
                            }
                        }
                        FunLabHairline {
                            inset: 52
                        }
                        GroupedRow {
                            objectName: "appearance-ticket-haptics"
                            width: parent.width
                            title: "震动"
                            leading: Component {
                                FunLabRowGlyph {
                                    name: "vibration"
                                    tint: "#FF8A00"
                                }
                            }
                            trailing: Component {
                                OrvaneSwitch {
                                    objectName: "appearance-ticket-haptics-switch"
                                    activeColor: Tokens.palette.accent
                                    checked: root.controller.ticketHaptics
                                    Accessible.name: "震动"
                                    onToggled: root.controller.setTicketHaptics(checked)
                                }
                            }
                        }
                    }
                }

                FunLabSection {
                    index: 2

                    GroupedRow {
                        objectName: "fun-lab-reset"
                        width: parent.width
                        title: "恢复默认"
                        tappable: true
                        chevron: false
                        leading: Component {
                            FunLabRowGlyph {
                                name: "restart"
                                tint: "#8A8F9C"
                            }
                        }
                        onClicked: root.controller.reset()
                    }
                }
            }
        }

        V2EditorActions {
            id: bar
            anchors.bottom: parent.bottom
            width: parent.width
            hasBack: true
            onBack: root.goBack()
        }
    }
}
