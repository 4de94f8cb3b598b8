pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Editor
import Orvane.Tickets
import Orvane.Settings

// The sticker editor over its controller: the title and the live, tilting
// sticker on top; below them the sections 文字, 字体, 字色, 形状, 边框, 底色,
// 光泽 and 角度 in a scrolling list; 返回 and 保存 in the bottom bar.
FocusScope {
    id: root
    objectName: "sticker-editor"
    required property StickerEditorController controller

    readonly property bool keyboardUp: KitRules.keyboardHeight > 0
    readonly property real contentWidth: Math.min(1200, root.width - 2 * scaffold.sideInset)

    // Leaving with a changed sticker asks first; a save in flight holds the page.
    UnsavedChangesGuard {
        objectName: "sticker-editor-guard"
        dirty: root.controller.dirty
        locked: root.controller.saving.busy
    }
    Connections {
        target: root.controller
        function onSaved() { closeLater.restart() }
        function onSpringStarted() { spring.restart() }
    }
    // On the next turn, once the save has settled (the guard is no longer locked).
    Timer {
        id: closeLater
        interval: 0
        onTriggered: root.goBack()
    }
    NumberAnimation {
        id: spring
        target: root.controller
        property: "springProgress"
        from: 0
        to: 1
        duration: 420
    }
    function goBack() {
        if (OrvaneModals.routeOf(root))
            OrvaneModals.routeOf(root).maybePop()
    }

    OrvaneScaffold {
        id: scaffold
        anchors.fill: parent
        maxBodyWidth: 1200

        Item {
            id: column
            x: Math.max(scaffold.sideInset, (parent.width - width) / 2)
            width: root.contentWidth
            height: parent.height

            // ---- the upper area: the title and the preview; it does not scroll ----
            Column {
                id: upper
                width: parent.width
                topPadding: 16
                spacing: 8
                VurirePageTitle {
                    x: 16
                    width: parent.width - 32
                    visible: !root.keyboardUp
                    compact: true
                    title: "贴纸"
                    Accessible.name: "贴纸"
                }
                Item {
                    width: parent.width
                    height: previewSide.side + 24
                    // The preview's size: 124, 84 while the keyboard is up.
                    Item {
                        id: previewSide
                        property real side: root.keyboardUp ? 84 : 124
                        Behavior on side {
                            NumberAnimation {
                                duration: 180
                                easing.type: Easing.OutCubic
                            }
                        }
                    }
                    BackGestureBlocker {
                        id: previewArea
                        anchors.centerIn: parent
                        width: previewSide.side + 24
                        height: previewSide.side + 24
                        TicketSticker {
                            id: preview
                            objectName: "sticker-preview"
                            anchors.centerIn: parent
                            width: previewSide.side
                            height: previewSide.side
                            userId: root.controller.userId
                            name: root.controller.name
                            avatarPreset: root.controller.avatarPreset
                            sticker: root.controller.draft
                            tilt: root.controller.tilt
                            // The preview turns deeper than a ticket's sticker,
                            // in the painter (the software renderer shows it).
                            deepTurn: true
                        }
                        MouseArea {
                            id: drag
                            objectName: "sticker-preview-drag"
                            anchors.fill: parent
                            preventStealing: true
                            property real lastX: 0
                            property real lastY: 0
                            onPressed: (mouse) => {
                                spring.stop()
                                drag.lastX = mouse.x
                                drag.lastY = mouse.y
                            }
                            onPositionChanged: (mouse) => {
                                spring.stop()
                                root.controller.panBy(mouse.x - drag.lastX, mouse.y - drag.lastY)
                                drag.lastX = mouse.x
                                drag.lastY = mouse.y
                            }
                            onReleased: root.controller.panEnd()
                            onCanceled: root.controller.panEnd()
                        }
                    }
                }
            }

            // ---- the sections ----
            Flickable {
                id: scroller
                objectName: "sticker-editor-scroll"
                y: upper.height
                width: parent.width
                height: parent.height - upper.height
                contentWidth: width
                contentHeight: sections.implicitHeight + 16 + bar.height + 28
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                Accessible.role: Accessible.Pane
                Accessible.name: "贴纸设置"

                Column {
                    id: sections
                    x: 16
                    y: 8
                    width: scroller.width - 32
                    spacing: 4

                    StickerSection {
                        title: "文字"
                        V2EditorField {
                            id: glyphField
                            objectName: "sticker-glyph-input"
                            width: parent.width
                            hint: "1～4 个字符"
                            accessibleName: "文字"
                            errorText: root.controller.validText ? "" : "请输入 1～4 个字符"
                            Component.onCompleted: glyphField.setText(root.controller.glyph)
                            onEdited: (text) => {
                                const kept = root.controller.setGlyph(text)
                                if (kept !== text)
                                    glyphField.setText(kept)
                            }
                        }
                    }
                    StickerSection {
                        title: "字体"
                        StickerSegmentBar {
                            id: fontBar
                            width: parent.width
                            count: 3
                            accessibleName: "字体"
                            StickerSegment {
                                objectName: "sticker-font-classic"
                                width: fontBar.segmentWidth
                                text: "经典"
                                selected: root.controller.font === "classic"
                                onClicked: root.controller.setFont("classic")
                            }
                            StickerSegment {
                                objectName: "sticker-font-cursive"
                                width: fontBar.segmentWidth
                                text: "草书"
                                selected: root.controller.font === "cursive"
                                onClicked: root.controller.setFont("cursive")
                            }
                            StickerSegment {
                                objectName: "sticker-font-script"
                                width: fontBar.segmentWidth
                                text: "英文花体"
                                selected: root.controller.font === "script"
                                onClicked: root.controller.setFont("script")
                            }
                        }
                    }
                    StickerSection {
                        title: "字色"
                        StickerColorPanelView {
                            width: parent.width
                            controller: root.controller
                            text: true
                        }
                    }
                    StickerSection {
                        title: "形状"
                        StickerChoiceGrid {
                            objectName: "sticker-shapes"
                            width: parent.width
                            columns: 5
                            options: root.controller.shapeOptions
                            selected: root.controller.shapeIndex
                            onActivated: (index) => root.controller.setShapeAt(index)
                        }
                    }
                    StickerSection {
                        title: "边框"
                        StickerChoiceGrid {
                            objectName: "sticker-borders"
                            width: parent.width
                            columns: 4
                            options: root.controller.borderOptions
                            selected: root.controller.border
                            onActivated: (index) => root.controller.setBorder(index)
                        }
                    }
                    StickerSection {
                        title: "底色"
                        StickerColorPanelView {
                            width: parent.width
                            controller: root.controller
                            text: false
                        }
                    }
                    StickerSection {
                        title: "光泽"
                        StickerDegreeRow {
                            objectName: "sticker-hue"
                            width: parent.width
                            value: root.controller.hue
                            accessibleName: "光泽"
                            onMoved: (value) => root.controller.setHue(value)
                        }
                    }
                    StickerSection {
                        title: "角度"
                        StickerDegreeRow {
                            objectName: "sticker-angle"
                            width: parent.width
                            value: root.controller.angle
                            accessibleName: "角度"
                            onMoved: (value) => root.controller.setAngle(value)
                        }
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

        V2EditorPrimaryButton {
            objectName: "sticker-save"
            label: "保存"
            busy: root.controller.saving.busy
            busyLabel: "处理中…"
            hasAction: !root.controller.saving.busy && root.controller.validText
            onTriggered: root.controller.save()
        }
    }
}
