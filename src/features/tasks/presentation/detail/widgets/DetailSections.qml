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
    required property TaskDetailPageModel model
    property DetailActions actions: null
    property real viewTop: 0
    property real viewBottom: Infinity
    readonly property real reach: Math.max(400, sections.viewBottom - sections.viewTop)
    spacing: 12

    component CardSlot: Item {
        id: slot
        required property string itemId
        required property string itemSummary
        required property bool edited
        required property string scope
        required property bool stripShown
        required property var stripAttachments
        required property var stripPurged
        required property int stripExpired
        required property bool evidenceShown
        required property bool evidenceCanAdd
        required property var evidenceConfirmations
        required property var evidenceAttachments
        required property var staged
        required property var item
        required property string phase
        required property var lastError
        required property string blockedReason
        required property string dependencyNote
        required property bool isNext
        required property bool isFinal
        // A card's usual height until it has been built once.
        property real lastHeight: 168
        readonly property bool near: slot.y + slot.height >= sections.viewTop - sections.reach
                                     && slot.y <= sections.viewBottom + sections.reach

        objectName: "item-slot-" + slot.itemId
        width: sections.width
        height: card.item ? card.item.height : slot.lastHeight

        Loader {
            id: card
            width: slot.width
            active: slot.near
            sourceComponent: DetailItemCard {
                id: builtCard
                itemId: slot.itemId
                itemSummary: slot.itemSummary
                edited: slot.edited
                scope: slot.scope
                stripShown: slot.stripShown
                stripAttachments: slot.stripAttachments
                stripPurged: slot.stripPurged
                stripExpired: slot.stripExpired
                evidenceShown: slot.evidenceShown
                evidenceCanAdd: slot.evidenceCanAdd
                evidenceConfirmations: slot.evidenceConfirmations
                evidenceAttachments: slot.evidenceAttachments
                staged: slot.staged
                item: slot.item
                phase: slot.phase
                lastError: slot.lastError
                blockedReason: slot.blockedReason
                dependencyNote: slot.dependencyNote
                isNext: slot.isNext
                isFinal: slot.isFinal
                pageModel: sections.model
                pageActions: sections.actions
                onHeightChanged: slot.lastHeight = builtCard.height
            }
        }
    }

    DetailSectionHeader {
        width: parent.width
        visible: sections.model.hasPreconditions
        info: sections.model.preconditionHeader
    }
    Repeater {
        model: sections.model.preconditionCards
        delegate: CardSlot {}
    }
    DetailSectionHeader {
        width: parent.width
        info: sections.model.actionHeader
    }
    Repeater {
        model: sections.model.actionCards
        delegate: CardSlot {}
    }
    DetailSectionHeader {
        width: parent.width
        info: sections.model.finalHeader
    }
    Repeater {
        model: sections.model.finalCards
        delegate: CardSlot {}
    }
    PaperCard {
        objectName: "detail-missing-final"
        width: parent.width
        visible: !sections.model.hasFinal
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
        visible: sections.model.completed
        icon: "check"
        tone: Tokens.palette.success
        fillAlpha: Tokens.isDark ? 0.16 : 0.08
        text: sections.model.completedText
    }
}
