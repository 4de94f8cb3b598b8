import QtQuick
import Orvane.Design
import Orvane.Widgets

// The plaza's summary: how much of the scope is finished, and three tiles.
Item {
    id: overview
    property int total: 0
    property int inProgress: 0
    property int notStarted: 0
    property int completed: 0
    property int percent: 0
    property real fraction: 0
    property bool wide: false
    property string completedLabel: "已完成"
    // Whether the completed tile opens something (completedPicked).
    property bool completedOpens: false
    signal completedPicked()
    signal statusPicked(int filter)

    implicitHeight: surface.height

    CardShadowBox {
        anchors.fill: surface
        radius: 22
        visible: !Tokens.isDark
    }
    RoundRect {
        id: surface
        width: overview.width
        height: column.implicitHeight + 32
        radius: 22
        color: Tokens.palette.card
        border.width: 1
        border.color: Tokens.isDark ? Qt.rgba(1, 1, 1, 0.075) : Tokens.palette.divider
        Accessible.role: Accessible.Grouping
        Accessible.name: "完成度 " + overview.percent + "%"

        Column {
            id: column
            x: 18
            y: 18
            width: parent.width - 36
            spacing: 14
            Row {
                width: parent.width
                spacing: 12
                Row {
                    width: overview.wide ? 108 : 92
                    spacing: 2
                    PlazaRollingNumber {
                        id: percentNumber
                        objectName: "overview-percent"
                        value: overview.percent
                        font.pixelSize: overview.wide ? 44 : 38
                        font.weight: Font.Bold
                    }
                    Text {
                        anchors.baseline: percentNumber.baseline
                        text: "%"
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                        color: Tokens.palette.textTertiary
                    }
                }
                RoundRect {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: 2
                    width: parent.width - (overview.wide ? 108 : 92) - 12
                    height: 6
                    radius: 3
                    color: Tokens.palette.fill
                    RoundRect {
                        height: 6
                        radius: 3
                        color: Tokens.palette.accent
                        width: parent.width * overview.fraction
                        Behavior on width { NumberAnimation { duration: 520; easing.type: Easing.BezierSpline; easing.bezierCurve: [0.16, 1.0, 0.3, 1.0, 1, 1] } }
                    }
                }
            }
            Row {
                id: tiles
                width: parent.width
                spacing: 8
                readonly property real tileWidth: (tiles.width - 16) / 3
                PlazaOverviewTile {
                    objectName: "overview-in-progress"
                    width: tiles.tileWidth
                    tileLabel: "进行中"
                    tileCount: overview.inProgress
                    tone: Tokens.palette.accent
                    hint: "只看进行中"
                    tappable: true
                    onTapped: overview.statusPicked(1)
                }
                PlazaOverviewTile {
                    objectName: "overview-pending"
                    width: tiles.tileWidth
                    tileLabel: "未开始"
                    tileCount: overview.notStarted
                    tone: Tokens.palette.warning
                    hint: "只看未开始"
                    tappable: true
                    onTapped: overview.statusPicked(2)
                }
                PlazaOverviewTile {
                    objectName: "plaza-completed"
                    width: tiles.tileWidth
                    tileLabel: overview.completedLabel
                    tileCount: overview.completed
                    tone: Tokens.palette.success
                    hint: "打开" + overview.completedLabel
                    chevron: true
                    tappable: overview.completedOpens
                    onTapped: overview.completedPicked()
                }
            }
        }
    }
}
