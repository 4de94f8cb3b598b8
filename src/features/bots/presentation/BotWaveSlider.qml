pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.Bots

// The two-way decision slider: the painted track with its liquid fill, the
// centre text, and a knob at each end that follows the pointer. Enter or
// Space on a focused knob makes the whole drag at once.
Item {
    id: root
    property string approveLabel: "允许"
    property string rejectLabel: "拒绝"
    property string approveReleaseHint: "松手允许执行"
    property string rejectReleaseHint: "松手拒绝执行"
    property bool busy: false
    signal approve()
    signal reject()

    implicitHeight: 62
    objectName: "bot-interaction-wave-slider"

    BidirectionalWaveSlider {
        id: track
        anchors.fill: parent
        approveLabel: root.approveLabel
        rejectLabel: root.rejectLabel
        approveReleaseHint: root.approveReleaseHint
        rejectReleaseHint: root.rejectReleaseHint
        busy: root.busy
        palette: Tokens.palette
        onApproved: root.approve()
        onRejected: root.reject()
    }

    // The centre: the idle row, the continue hint, the release hint or the busy line.
    Item {
        anchors.fill: parent
        anchors.leftMargin: 65
        anchors.rightMargin: 65
        Row {
            anchors.centerIn: parent
            spacing: 8
            visible: track.centerMode === BidirectionalWaveSlider.CenterMode.busy
            KitSpinner {
                width: 14
                height: 14
                stroke: 2
                color: track.side === BidirectionalWaveSlider.Side.reject ? Tokens.palette.danger : Tokens.palette.success
            }
            KitText {
                text: "正在提交…"
                textFormat: Text.PlainText
                font.pointSize: 13.5
                font.weight: Font.DemiBold
                color: Tokens.palette.textPrimary
            }
        }
        KitText {
            anchors.fill: parent
            visible: track.centerMode !== BidirectionalWaveSlider.CenterMode.busy
                     && track.centerMode !== BidirectionalWaveSlider.CenterMode.idle
            text: track.centerText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pointSize: 13.5
            font.weight: track.centerMode === BidirectionalWaveSlider.CenterMode.releaseApprove
                         || track.centerMode === BidirectionalWaveSlider.CenterMode.releaseReject ? Font.Bold : Font.DemiBold
            color: track.centerMode === BidirectionalWaveSlider.CenterMode.releaseApprove ? Tokens.palette.success
                 : track.centerMode === BidirectionalWaveSlider.CenterMode.releaseReject ? Tokens.palette.danger
                 : Tokens.palette.textPrimary
        }
        Row {
            anchors.fill: parent
            visible: track.centerMode === BidirectionalWaveSlider.CenterMode.idle
            KitText {
                width: (parent.width - dot.width) / 2
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: root.rejectLabel + " →"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: 12.5
                color: Qt.rgba(Tokens.palette.danger.r, Tokens.palette.danger.g, Tokens.palette.danger.b, 0.85)
            }
            KitText {
                id: dot
                width: implicitWidth + 12
                height: parent.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "·"
                textFormat: Text.PlainText
                color: Tokens.palette.textTertiary
            }
            KitText {
                width: (parent.width - dot.width) / 2
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
                text: "← " + root.approveLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pointSize: 12.5
                color: Tokens.palette.success
            }
        }
    }

    component Knob: Item {
        id: knob
        required property bool approveSide
        readonly property bool enabledNow: knob.approveSide ? track.approveEnabled : track.rejectEnabled
        readonly property color tone: knob.approveSide ? Tokens.palette.success : Tokens.palette.danger
        width: 62
        height: 62
        x: knob.approveSide ? track.approveKnobX : track.rejectKnobX
        opacity: knob.approveSide ? track.approveKnobOpacity : track.rejectKnobOpacity
        enabled: knob.opacity > 0.01
        objectName: knob.approveSide ? "wave-slider-approve-slot" : "wave-slider-reject-slot"
        activeFocusOnTab: knob.enabledNow
        Accessible.role: Accessible.Slider
        Accessible.name: knob.approveSide ? "向左滑动以" + root.approveLabel : "向右滑动以" + root.rejectLabel
        Keys.onReturnPressed: track.commitByKeyboard(knob.approveSide ? BidirectionalWaveSlider.Side.approve : BidirectionalWaveSlider.Side.reject)
        Keys.onSpacePressed: track.commitByKeyboard(knob.approveSide ? BidirectionalWaveSlider.Side.approve : BidirectionalWaveSlider.Side.reject)

        RoundRect {
            anchors.centerIn: parent
            width: 48
            height: 48
            radius: 24
            color: "transparent"
            border.width: knob.activeFocus ? 3 : 2
            border.color: Qt.rgba(knob.tone.r, knob.tone.g, knob.tone.b, 0.45 + 0.55 * (knob.approveSide === (track.side === BidirectionalWaveSlider.Side.approve) ? track.progress : 0))
        }
        RoundRect {
            objectName: knob.approveSide ? "wave-slider-approve-knob" : "wave-slider-reject-knob"
            anchors.centerIn: parent
            width: 34
            height: 34
            radius: 17
            color: Tokens.palette.card
            KitIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                name: knob.approveSide ? "check" : "close"
                color: knob.tone
                Accessible.ignored: true
            }
        }
        MouseArea {
            anchors.fill: parent
            enabled: knob.enabledNow
            cursorShape: knob.enabledNow ? Qt.OpenHandCursor : Qt.ArrowCursor
            preventStealing: true
            property real lastX: 0
            property real lastT: 0
            property real velocity: 0
            onPressed: function(mouse) {
                const p = mapToGlobal(mouse.x, mouse.y)
                lastX = p.x
                lastT = Date.now()
                velocity = 0
                track.beginDrag(knob.approveSide ? BidirectionalWaveSlider.Side.approve : BidirectionalWaveSlider.Side.reject, p.x)
            }
            onPositionChanged: function(mouse) {
                const p = mapToGlobal(mouse.x, mouse.y)
                const now = Date.now()
                if (now > lastT)
                    velocity = (p.x - lastX) * 1000 / (now - lastT)
                lastX = p.x
                lastT = now
                track.updateDrag(p.x)
            }
            onReleased: track.endDrag(velocity)
            onCanceled: track.cancelDrag()
        }
    }

    Knob { approveSide: false }
    Knob { approveSide: true }
}
