import QtQuick
import Orvane.Widgets

// Avatars of every preset, with outline and aura, and space avatars, for the kit gallery.
Column {
    width: 460
    spacing: 12
    Accessible.role: Accessible.Grouping
    Accessible.name: "头像"
    Flow {
        width: parent.width
        spacing: 10
        Repeater {
            model: AvatarKit.presets
            UserAvatar {
                required property string modelData
                name: "岚驿"
                spec: modelData
                size: 44
            }
        }
        UserAvatar { name: ""; size: 44 }
        UserAvatar { name: "Amy"; spec: "gradient:coral"; size: 44; outlineColor: "white" }
        UserAvatar { name: "Pro"; spec: "gradient:plum"; size: 56; aura: true; auraPreset: "aurora" }
    }
    Row {
        spacing: 10
        OrvaneAvatar { name: "产品组"; size: 32; highlight: true }
        OrvaneAvatar { name: "设计组"; size: 32 }
        OrvaneAvatar { name: ""; size: 32 }
    }
}
