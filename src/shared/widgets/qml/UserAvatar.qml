import QtQuick
import Orvane.Widgets

// A person's, space's or bot's round avatar: the image of an "image:" spec,
// or the AvatarSpec fallback with the initial, optionally inside the aura ring.
Item {
    id: avatar
    property string name: ""
    property string spec: ""
    property real size: 40
    property color outlineColor: "transparent"
    property string localFile: ""
    property bool aura: false
    property string auraPreset: ""

    implicitWidth: size
    implicitHeight: size
    Accessible.role: Accessible.Graphic
    Accessible.ignored: !avatar.visible
    Accessible.name: avatar.name.length > 0 ? avatar.name : "头像"

    ProAuraRing {
        id: ring
        visible: avatar.aura
        anchors.centerIn: parent
        size: avatar.size
        width: avatar.size
        height: avatar.size
        preset: avatar.auraPreset
        UserAvatarCore {
            visible: avatar.aura
            anchors.centerIn: parent
            width: ring.innerSize
            height: ring.innerSize
            name: avatar.name
            spec: avatar.aura ? avatar.spec : ""
            outlineColor: avatar.outlineColor
            localFile: avatar.aura ? avatar.localFile : ""
        }
    }
    UserAvatarCore {
        visible: !avatar.aura
        anchors.centerIn: parent
        width: avatar.size
        height: avatar.size
        name: avatar.name
        spec: avatar.aura ? "" : avatar.spec
        outlineColor: avatar.outlineColor
        localFile: avatar.aura ? "" : avatar.localFile
    }
}
