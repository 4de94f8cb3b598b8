pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Design

// The still placeholder while the task loads, shaped like the page.
Column {
    id: skeleton
    objectName: "detail-skeleton"
    spacing: 14
    readonly property color block: Tokens.palette.elevated
    Accessible.role: Accessible.StaticText
    Accessible.name: "正在加载"

    RoundRect { width: 64; height: 22; radius: 11; color: skeleton.block }
    RoundRect { width: Math.min(240, skeleton.width); height: 28; radius: 8; color: skeleton.block }
    RoundRect { width: skeleton.width * 0.9; height: 12; radius: 6; color: skeleton.block }
    RoundRect { width: skeleton.width * 0.6; height: 12; radius: 6; color: skeleton.block }
    RoundRect { width: skeleton.width; height: 76; radius: 22; color: skeleton.block }
    Repeater {
        model: 2
        delegate: RoundRect {
            width: skeleton.width
            height: 110
            radius: 22
            color: skeleton.block
            Column {
                x: 16
                y: 16
                spacing: 10
                RoundRect { width: 160; height: 16; radius: 6; color: Tokens.palette.fill }
                RoundRect { width: skeleton.width * 0.7; height: 11; radius: 5; color: Tokens.palette.fill }
                RoundRect { width: skeleton.width * 0.5; height: 11; radius: 5; color: Tokens.palette.fill }
            }
        }
    }
}
