import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// The compaction threshold: 30% to 70% in steps of 5, by pointer or by the
// arrow keys.
GroupedSection {
    id: section
    property bool sectionEnabled: true
    property real value: 0.4
    signal changed(real value)

    header: "上下文压缩"

    function step(delta: int) {
        const next = Math.round(Math.min(0.7, Math.max(0.3, section.value + delta * 0.05)) * 20) / 20
        if (section.sectionEnabled && next !== section.value)
            section.changed(next)
    }

    Item {
        width: parent ? parent.width : 320
        implicitHeight: column.implicitHeight + 28
        height: implicitHeight

        Column {
            id: column
            x: 16
            y: 14
            width: parent.width - 32
            spacing: 10

            Item {
                width: parent.width
                height: 22
                KitText {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "自动压缩触发阈值"
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    color: Tokens.palette.textPrimary
                }
                KitText {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: BotVocabulary.compactPercent(section.value)
                    font.pixelSize: 15
                    font.bold: true
                    color: Tokens.palette.accent
                }
            }
            Item {
                id: track
                objectName: "bot-auto-compact-threshold"
                width: parent.width
                height: 28
                activeFocusOnTab: section.sectionEnabled
                opacity: section.sectionEnabled ? 1 : 0.5
                Accessible.role: Accessible.Slider
                Accessible.name: "自动压缩触发阈值 " + BotVocabulary.compactPercent(section.value)
                Keys.onLeftPressed: section.step(-1)
                Keys.onRightPressed: section.step(1)
                readonly property real fraction: (section.value - 0.3) / 0.4

                RoundRect {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 4
                    radius: 2
                    color: Tokens.palette.fill
                }
                RoundRect {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width * track.fraction
                    height: 4
                    radius: 2
                    color: Tokens.palette.accent
                }
                RoundRect {
                    anchors.verticalCenter: parent.verticalCenter
                    x: (parent.width - width) * track.fraction
                    width: 20
                    height: 20
                    radius: 10
                    color: Tokens.palette.accent
                    border.color: track.activeFocus ? Tokens.palette.textPrimary : "transparent"
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: section.sectionEnabled
                    function pick(x: real) {
                        const f = Math.min(1, Math.max(0, x / width))
                        const next = Math.round((0.3 + f * 0.4) * 20) / 20
                        if (next !== section.value)
                            section.changed(next)
                    }
                    onPressed: function (mouse) { pick(mouse.x) }
                    onPositionChanged: function (mouse) { pick(mouse.x) }
                }
            }
            Item {
                width: parent.width
                height: 16
                KitText { text: "30%"; font.pixelSize: 12; color: Tokens.palette.textTertiary }
                KitText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "40% 默认"
                    font.pixelSize: 12
                    color: Tokens.palette.textTertiary
                }
                KitText {
                    anchors.right: parent.right
                    text: "70%"
                    font.pixelSize: 12
                    color: Tokens.palette.textTertiary
                }
            }
        }
    }
}
