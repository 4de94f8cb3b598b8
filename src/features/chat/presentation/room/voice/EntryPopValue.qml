import QtQuick
import Orvane.Design
import Orvane.Widgets

// The entrance of a piece of the voice overlay: `value` goes from 0.72 to 1
// over 340 ms on the pop spring (mass 1, stiffness 460, damping 27, over
// 0.36 s), briefly beyond 1, whenever `active` turns on (at once when motion
// is reduced). Scale the piece by it; clamp it for the opacity.
QtObject {
    id: pop
    property bool active: false
    property real progress: 1
    readonly property real value: 0.72 + 0.28 * KitRules.curve("pop", pop.progress)

    onActiveChanged: {
        if (!pop.active)
            return
        if (!AmbientMotion.enabled) {
            anim.stop()
            pop.progress = 1
            return
        }
        anim.restart()
    }

    property NumberAnimation anim: NumberAnimation {
        target: pop
        property: "progress"
        from: 0
        to: 1
        duration: 340
    }
}
