import QtQuick
import Orvane.Design

// The entrance of a piece of the voice overlay: `value` goes from 0.72 to 1
// over 340 ms with a slight overshoot whenever `active` turns on (at once
// when motion is reduced). Scale the piece by it; clamp it for the opacity.
QtObject {
    id: pop
    property bool active: false
    property real value: 1

    onActiveChanged: {
        if (!pop.active)
            return
        if (!AmbientMotion.enabled) {
            pop.value = 1
            return
        }
        anim.restart()
    }

    property NumberAnimation anim: NumberAnimation {
        target: pop
        property: "value"
        from: 0.72
        to: 1
        duration: 340
        easing.type: Easing.OutBack
        easing.overshoot: 1.3
    }
}
