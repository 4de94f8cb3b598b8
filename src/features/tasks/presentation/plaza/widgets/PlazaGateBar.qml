import QtQuick
import Orvane.Design

// The gate bar of a plaza card: the preconditions and the actions (each only
// when the task has some) and the final confirmation, widths in proportion to
// their sizes (the final one weighs 1), 4 px apart.
Item {
    id: bar
    property real preconditionsWeight: 0
    property real preconditionsFill: 0
    property real actionsWeight: 0
    property real actionsFill: 0
    property real finalFill: 0
    property color fillColor: Tokens.palette.accent
    implicitHeight: 4

    readonly property int gaps: (bar.preconditionsWeight > 0 ? 1 : 0) + (bar.actionsWeight > 0 ? 1 : 0)
    readonly property real unit: Math.max(0, bar.width - 4 * bar.gaps)
                                 / (bar.preconditionsWeight + bar.actionsWeight + 1)

    Row {
        anchors.fill: parent
        spacing: 4
        PlazaGateSegment {
            objectName: "gate-preconditions"
            visible: bar.preconditionsWeight > 0
            width: bar.unit * bar.preconditionsWeight
            fill: bar.preconditionsFill
            fillColor: bar.fillColor
        }
        PlazaGateSegment {
            objectName: "gate-actions"
            visible: bar.actionsWeight > 0
            width: bar.unit * bar.actionsWeight
            fill: bar.actionsFill
            fillColor: bar.fillColor
        }
        PlazaGateSegment {
            objectName: "gate-final"
            width: bar.unit
            fill: bar.finalFill
            fillColor: bar.fillColor
        }
    }
}
