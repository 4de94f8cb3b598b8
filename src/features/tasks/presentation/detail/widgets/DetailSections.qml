pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// The three item sections: 前置条件 (when there are any), 执行条目 and 最终确认,
// one card per item, the notice for a task without a final item and the
// completed banner. A task may hold hundreds of items: a card is built only
// while it lies within a screen of what the page shows (viewTop..viewBottom,
// in these sections' own coordinates) and is dropped beyond that, its slot
// keeping the height it last had so that nothing around it jumps.
Column {
    id: sections
    required property TaskDetailController controller
    required property DetailActions actions
    property real viewTop: 0
    property real viewBottom: Infinity
    spacing: 12

    component CardSlot: DetailCardSlot {
        width: sections.width
        controller: sections.controller
        pageActions: sections.actions
        viewTop: sections.viewTop
        viewBottom: sections.viewBottom
    }

    DetailSectionHeader {
        width: parent.width
        visible: sections.controller.hasPreconditions
        info: sections.controller.preconditionHeader
    }
    Repeater {
        model: sections.controller.preconditionCards
        delegate: CardSlot {}
    }
    DetailSectionHeader {
        width: parent.width
        info: sections.controller.actionHeader
    }
    Repeater {
        model: sections.controller.actionCards
        delegate: CardSlot {}
    }
    DetailSectionHeader {
        width: parent.width
        info: sections.controller.finalHeader
    }
    Repeater {
        model: sections.controller.finalCards
        delegate: CardSlot {}
    }
    PaperCard {
        objectName: "detail-missing-final"
        width: parent.width
        visible: !sections.controller.hasFinal
        Text {
            width: parent.width
            text: "这个任务缺少最终确认条目，请联系岚驿管理员。"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Tokens.palette.danger
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    DetailBanner {
        objectName: "detail-completed-banner"
        width: parent.width
        visible: sections.controller.completed
        icon: "check"
        tone: Tokens.palette.success
        fillAlpha: Tokens.isDark ? 0.16 : 0.08
        text: sections.controller.completedText
    }
}
