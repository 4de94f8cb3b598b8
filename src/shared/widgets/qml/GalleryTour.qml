import QtQuick
import Orvane.Design
import Orvane.Widgets

// The tour overlay over a small page, for the kit gallery.
Item {
    id: page
    width: 420
    height: 420
    Accessible.role: Accessible.Grouping
    Accessible.name: "引导"
    Rectangle { anchors.fill: parent; color: Tokens.palette.background }
    RoundRect {
        id: target
        x: 24; y: 40; width: 140; height: 40; radius: 20
        color: Tokens.palette.accent
        Accessible.role: Accessible.Button
        Accessible.name: "新建任务"
        Text { anchors.centerIn: parent; text: "新建任务"; color: Tokens.palette.onAccent; textFormat: Text.PlainText }
    }
    OrvaneTour {
        id: tour
        window: page
    }
    OrvaneTourOverlay { tour: tour }
    // Started once the page is on screen: the tour keeps only controls that are.
    Timer {
        interval: 100
        running: true
        onTriggered: tour.startStep(target, "从这里开始", "点这里新建一个任务，邀请成员一起推进。")
    }
}
