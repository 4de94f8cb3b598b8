import QtQuick

// One part of the card's tray: an instance of `source`, made in the
// component's own context (so a component bound to its owner's file, which
// reads the owner's ids, can be given), as wide as the slot.
Item {
    id: slot
    property Component source: null
    property Item instance: null

    height: slot.instance ? slot.instance.height : 0
    implicitHeight: height

    function rebuild() {
        if (slot.instance) {
            slot.instance.destroy()
            slot.instance = null
        }
        if (slot.source)
            slot.instance = slot.source.createObject(slot) as Item
    }
    Binding {
        target: slot.instance
        property: "width"
        value: slot.width
        when: !!slot.instance
    }

    onSourceChanged: slot.rebuild()
    Component.onCompleted: slot.rebuild()
}
