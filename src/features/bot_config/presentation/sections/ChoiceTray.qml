pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design
import Orvane.Widgets
import Orvane.BotConfig

// A labelled segmented row of a parameter section: `choices` are rows of
// key, label and value; the one equal to `current` is selected (none when
// no value matches). A tap reports the choice's value.
Column {
    id: tray
    property string title: ""
    property var choices: []
    property var current
    property bool trayEnabled: true
    signal chosen(var value)
    spacing: 8

    KitText {
        text: tray.title
        color: Tokens.palette.muted
        font: Tokens.labelFont(13, 500)
        Accessible.role: Accessible.Heading
        Accessible.name: tray.title
    }
    VurireSegmentedTray {
        width: tray.width
        enabled: tray.trayEnabled
        items: BotVocabulary.trayItems(tray.choices, tray.current)
        onActivated: function (index, value) { tray.chosen(value) }
    }
}
