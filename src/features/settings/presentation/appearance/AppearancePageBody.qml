pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Chat
import Orvane.Settings

// The appearance page over its controller: the preview, then mode, base
// styles, accent, desktop icon, chat background, messages, ambient backdrop,
// quick reactions and the reset, in one scrolling column.
FocusScope {
    id: root
    required property AppearancePageController controller
    readonly property real contentHeight: scroller.contentHeight

    function goBack() {
        if (OrvaneModals.navigatorOf(root))
            OrvaneModals.navigatorOf(root).maybePop()
    }
    function pickStart() {
        const minutes = root.controller.nightStartMinutes
        startPicker.open(root, Math.floor(minutes / 60), minutes % 60)
    }
    function pickEnd() {
        const minutes = root.controller.nightEndMinutes
        endPicker.open(root, Math.floor(minutes / 60), minutes % 60)
    }

    OrvaneTimePicker {
        id: startPicker
        title: "选择夜间开始时间"
        onPicked: (hour, minute) => root.controller.pickNightStart(hour, minute)
    }
    OrvaneTimePicker {
        id: endPicker
        title: "选择夜间结束时间"
        onPicked: (hour, minute) => root.controller.pickNightEnd(hour, minute)
    }
    ReactionPicker {
        id: reactions
        context: root
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent

        Flickable {
            id: scroller
            objectName: "appearance-scroll"
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: Math.min(1200, parent.width - 2 * scaffold.sideInset)
            height: parent.height
            contentWidth: width
            contentHeight: column.implicitHeight + Tokens.pageTop(scroller.width) + bar.height + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: "外观"

            Column {
                id: column
                x: 16
                y: Tokens.pageTop(scroller.width)
                width: scroller.width - 32
                spacing: 18

                VurirePageTitle {
                    width: parent.width
                    compact: true
                    title: "外观"
                    Accessible.name: "外观"
                }

                // The preview follows the working copies while a slider moves.
                SpringCascade {
                    index: 0
                    step: 45
                    rise: 14
                    width: parent.width
                    ChatAppearancePreview {
                        width: parent.width
                        height: 200
                        presetId: root.controller.presetId
                        brightness: root.controller.brightness
                        bubbleRadius: root.controller.bubbleRadius
                        fontSize: root.controller.fontSize
                    }
                }

                AppearanceSection {
                    index: 1
                    title: "模式"
                    Column {
                        width: parent.width
                        spacing: 10
                        Grid {
                            id: modeGrid
                            width: parent.width
                            columns: 2
                            spacing: 10
                            Repeater {
                                model: root.controller.themeOptions
                                delegate: Pressable {
                                    id: modeTile
                                    required property appearanceThemeOption row
                                    readonly property bool selected: modeTile.row.selected
                                    readonly property color ink: !modeTile.selected ? Tokens.palette.textPrimary
                                                                 : (Tokens.palette.isDark ? Tokens.palette.textPrimary
                                                                                          : Tokens.palette.accent)
                                    objectName: modeTile.row.key
                                    width: (modeGrid.width - modeGrid.spacing) / 2
                                    height: 52
                                    shape: "rounded"
                                    radius: 14
                                    tapHaptic: "selection"
                                    label: modeTile.row.label
                                    Accessible.checkable: true
                                    Accessible.checked: modeTile.row.selected
                                    onClicked: root.controller.chooseMode(modeTile.row.id)
                                    RoundRect {
                                        anchors.fill: parent
                                        radius: 14
                                        color: modeTile.row.selected
                                               ? Qt.rgba(Tokens.palette.accent.r, Tokens.palette.accent.g,
                                                         Tokens.palette.accent.b, Tokens.palette.isDark ? 0.3 : 0.12)
                                               : Tokens.palette.fill
                                        border.width: modeTile.row.selected || modeTile.activeFocus ? 1.5 : 0
                                        border.color: Tokens.palette.accent
                                        Row {
                                            anchors.centerIn: parent
                                            spacing: 8
                                            AppearanceGlyph {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 20
                                                height: 20
                                                name: modeTile.row.icon
                                                color: modeTile.selected ? modeTile.ink : Tokens.palette.textSecondary
                                            }
                                            KitText {
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: modeTile.row.label
                                                color: modeTile.ink
                                                font: Tokens.labelFont(14, modeTile.row.selected ? 700 : 500)
                                            }
                                        }
                                    }
                                }
                            }
                        }
                        Column {
                            visible: root.controller.scheduleOn
                            width: parent.width
                            GroupedRow {
                                objectName: "appearance-night-start"
                                width: parent.width
                                title: "夜间开始"
                                value: root.controller.nightStartLabel
                                tappable: true
                                // The time picker gives the selection click as it opens.
                                Accessible.name: "夜间开始 " + root.controller.nightStartLabel
                                leading: Component {
                                    AppearanceRowGlyph {
                                        name: "bedtime"
                                        tone: "#5B3CF5"
                                    }
                                }
                                onClicked: root.pickStart()
                            }
                            GroupedRow {
                                objectName: "appearance-night-end"
                                width: parent.width
                                title: "夜间结束"
                                value: root.controller.nightEndLabel
                                tappable: true
                                Accessible.name: "夜间结束 " + root.controller.nightEndLabel
                                leading: Component {
                                    AppearanceRowGlyph {
                                        name: "sun"
                                        tone: "#FF8A00"
                                    }
                                }
                                onClicked: root.pickEnd()
                            }
                        }
                    }
                }

                AppearanceSection {
                    index: 2
                    title: "基础主题"
                    hint: "浅色、深色各选一种"
                    ListView {
                        objectName: "appearance-styles"
                        width: parent.width
                        height: 128
                        orientation: ListView.Horizontal
                        spacing: 12
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        model: root.controller.styleOptions
                        delegate: AppearanceStyleCard {
                            required property appearanceStyleOption row
                            option: row
                            height: 128
                            onClicked: root.controller.chooseStyle(row.id)
                        }
                    }
                }

                AppearanceSection {
                    index: 3
                    title: "主题色"
                    hint: root.controller.accentLabel
                    Grid {
                        id: accentGrid
                        width: parent.width
                        columns: 6
                        rowSpacing: 12
                        Repeater {
                            model: root.controller.accentOptions
                            delegate: Item {
                                id: accentCell
                                required property appearanceChoice row
                                width: accentGrid.width / 6
                                height: 44
                                AppearanceAccentDot {
                                    anchors.centerIn: parent
                                    choice: accentCell.row
                                    onClicked: root.controller.chooseAccent(accentCell.row.id)
                                }
                            }
                        }
                    }
                }

                AppearanceSection {
                    index: 4
                    visible: root.controller.iconSectionVisible
                    title: "桌面图标"
                    hint: root.controller.iconHint
                    Item {
                        objectName: "appearance-app-icon"
                        width: parent.width
                        height: 58
                        OrvaneMark {
                            id: mark
                            anchors.verticalCenter: parent.verticalCenter
                            width: 54
                            height: 54
                        }
                        Column {
                            anchors.left: mark.right
                            anchors.leftMargin: 12
                            anchors.right: pill.visible ? pill.left : parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 3
                            KitText {
                                width: parent.width
                                text: root.controller.iconTitle
                                color: Tokens.palette.textPrimary
                                font: Tokens.labelFont(15, 700)
                            }
                            KitText {
                                objectName: "appearance-app-icon-subtitle"
                                width: parent.width
                                text: root.controller.iconSubtitle
                                color: Tokens.palette.textTertiary
                                font: Tokens.labelFont(12, 500)
                            }
                        }
                        Pressable {
                            id: pill
                            objectName: "appearance-sync-app-icon"
                            visible: root.controller.syncPillVisible
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: pillText.implicitWidth + 28
                            height: 34
                            shape: "stadium"
                            tapHaptic: "selection"
                            enabled: root.controller.syncPillEnabled
                            label: root.controller.syncPillLabel
                            onClicked: root.controller.syncIcon()
                            RoundRect {
                                anchors.fill: parent
                                radius: height / 2
                                color: root.controller.iconSynced ? Tokens.palette.fill : Tokens.palette.accent
                                KitText {
                                    id: pillText
                                    anchors.centerIn: parent
                                    text: root.controller.syncPillLabel
                                    color: root.controller.iconSynced ? Tokens.palette.textSecondary : "white"
                                    font: Tokens.labelFont(13, 700)
                                }
                            }
                        }
                    }
                }

                AppearanceSection {
                    index: 5
                    title: "聊天背景"
                    hint: "岚驿冒险图案"
                    Column {
                        width: parent.width
                        spacing: 14
                        // Tiles of at most 180 wide: on a wide window the grid keeps to the left.
                        Grid {
                            id: wallpaperGrid
                            width: Math.min(parent.width, 3 * 180 + 2 * wallpaperGrid.spacing)
                            columns: 3
                            spacing: 10
                            Repeater {
                                model: root.controller.wallpaperOptions
                                delegate: AppearanceWallpaperTile {
                                    required property appearanceChoice row
                                    choice: row
                                    width: (wallpaperGrid.width - 2 * wallpaperGrid.spacing) / 3
                                    height: width / 0.78
                                    onClicked: root.controller.chooseWallpaper(row.id)
                                }
                            }
                        }
                        AppearanceSlider {
                            objectName: "appearance-bg-brightness"
                            width: parent.width
                            label: "背景明暗"
                            from: -20
                            to: 20
                            steps: 40
                            value: root.controller.brightnessValue
                            valueText: root.controller.brightnessText
                            onMoved: (value) => root.controller.dragBrightness(value)
                            onReleased: root.controller.commitBrightness()
                        }
                    }
                }

                AppearanceSection {
                    index: 6
                    title: "消息"
                    Column {
                        width: parent.width
                        spacing: 10
                        Item {
                            width: parent.width
                            height: fontTitle.implicitHeight
                            KitText {
                                id: fontTitle
                                text: "字号"
                                color: Tokens.palette.textPrimary
                                font: Tokens.labelFont(14, 600)
                                Accessible.role: Accessible.Heading
                                Accessible.name: "字号"
                            }
                            KitText {
                                objectName: "appearance-font-label"
                                anchors.right: parent.right
                                anchors.baseline: fontTitle.baseline
                                text: root.controller.fontLabel
                                color: Tokens.palette.textSecondary
                                font: Tokens.labelFont(13, 600)
                            }
                        }
                        Row {
                            id: fontRow
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: root.controller.fontOptions
                                delegate: AppearanceChoiceBox {
                                    id: fontBox
                                    required property appearanceMeasureChoice row
                                    objectName: fontBox.row.key
                                    width: (fontRow.width - 4 * fontRow.spacing) / 5
                                    height: 48
                                    selected: fontBox.row.selected
                                    label: fontBox.row.accessibleName
                                    onClicked: root.controller.chooseFontSize(fontBox.row.value)
                                    KitText {
                                        anchors.centerIn: parent
                                        text: "A"
                                        color: fontBox.ink
                                        font: Tokens.labelFont(fontBox.row.value, 800)
                                    }
                                }
                            }
                        }
                        KitText {
                            text: "气泡形状"
                            color: Tokens.palette.textPrimary
                            font: Tokens.labelFont(14, 600)
                            Accessible.role: Accessible.Heading
                            Accessible.name: "气泡形状"
                        }
                        Row {
                            id: bubbleRow
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: root.controller.bubbleOptions
                                delegate: AppearanceChoiceBox {
                                    id: bubbleBox
                                    required property appearanceMeasureChoice row
                                    objectName: bubbleBox.row.key
                                    width: (bubbleRow.width - 2 * bubbleRow.spacing) / 3
                                    height: 64
                                    selected: bubbleBox.row.selected
                                    label: bubbleBox.row.accessibleName
                                    onClicked: root.controller.chooseBubbleRadius(bubbleBox.row.value)
                                    Column {
                                        anchors.centerIn: parent
                                        spacing: 6
                                        RoundRect {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            width: 42
                                            height: 16
                                            radius: bubbleBox.row.value / 2.5
                                            color: bubbleBox.row.selected ? bubbleBox.ink : Tokens.palette.textTertiary
                                        }
                                        KitText {
                                            anchors.horizontalCenter: parent.horizontalCenter
                                            text: bubbleBox.row.label
                                            color: bubbleBox.ink
                                            font: Tokens.labelFont(12, 600)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                AppearanceSection {
                    index: 7
                    title: "动态背景"
                    hint: "字符海洋与卡片透明度"
                    Column {
                        width: parent.width
                        spacing: 12
                        Row {
                            id: backdropRow
                            width: parent.width
                            spacing: 8
                            Repeater {
                                model: root.controller.backdropOptions
                                delegate: AppearanceChoiceBox {
                                    id: backdropBox
                                    required property appearanceChoice row
                                    objectName: backdropBox.row.key
                                    width: (backdropRow.width - 2 * backdropRow.spacing) / 3
                                    selected: backdropBox.row.selected
                                    label: backdropBox.row.accessibleName
                                    onClicked: root.controller.chooseBackdrop(backdropBox.row.id)
                                    KitText {
                                        anchors.centerIn: parent
                                        text: backdropBox.row.label
                                        color: backdropBox.ink
                                        font: Tokens.labelFont(13, 600)
                                    }
                                }
                            }
                        }
                        // Shown and hidden with a size animation.
                        Item {
                            id: opacityHolder
                            width: parent.width
                            height: root.controller.backdropOn ? transparency.implicitHeight : 0
                            visible: opacityHolder.height > 0
                            clip: true
                            Behavior on height {
                                NumberAnimation {
                                    duration: 220
                                    easing.type: Easing.OutCubic
                                }
                            }
                            AppearanceSlider {
                                id: transparency
                                objectName: "appearance-card-opacity"
                                width: parent.width
                                label: "卡片透明"
                                from: 0
                                to: 50
                                steps: 10
                                value: root.controller.transparencyValue
                                valueText: root.controller.transparencyText
                                onMoved: (value) => root.controller.dragTransparency(value)
                                onReleased: root.controller.commitTransparency()
                            }
                        }
                    }
                }

                SpringCascade {
                    index: 8
                    step: 45
                    rise: 14
                    width: parent.width
                    GroupedSection {
                        width: parent.width
                        GroupedRow {
                            objectName: "appearance-quick-reactions"
                            title: "常用气泡表情"
                            tappable: true
                            tapHaptic: "selection"
                            leading: Component {
                                AppearanceRowGlyph {
                                    name: "reaction"
                                    tone: Tokens.palette.accent
                                }
                            }
                            onClicked: reactions.openQuickReactionsPage()
                        }
                    }
                }

                SpringCascade {
                    index: 9
                    step: 45
                    rise: 14
                    width: parent.width
                    GroupedSection {
                        width: parent.width
                        GroupedRow {
                            objectName: "appearance-reset"
                            title: "恢复默认"
                            tappable: true
                            tapHaptic: "selection"
                            chevron: false
                            leading: Component {
                                AppearanceRowGlyph {
                                    name: "restart"
                                    tone: "#8A8F9C"
                                }
                            }
                            onClicked: root.controller.reset()
                        }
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
