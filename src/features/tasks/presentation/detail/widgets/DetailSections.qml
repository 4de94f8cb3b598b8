pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Design
import Orvane.Tasks

// The three item sections: 前置条件 (when there are any), 执行条目 and 最终确认,
// one card per item, the notice for a task without a final item and the
// completed banner.
Column {
    id: sections
    required property TaskDetailPageModel model
    property DetailActions actions: null
    spacing: 12

    component CardFor: TaskItemCard {
        id: cardItem
        required property string itemId
        required property string kind
        required property string itemTitle
        required property string itemText
        required property bool done
        required property bool edited
        required property bool canRevokeOwn
        required property bool mine
        required property bool sealed
        required property string confirmedBy
        required phase
        required lastError
        required blockedReason
        required dependencyNote
        required isNext
        required isFinal
        // Set where the card is made: an inline component sees no ids of this file.
        property TaskDetailPageModel pageModel: null
        signal openTimelineLink()
        signal openRevisionsOf(string itemId)
        item: ({ id: cardItem.itemId, kind: cardItem.kind, title: cardItem.itemTitle, text: cardItem.itemText,
                 done: cardItem.done, edited: cardItem.edited, canRevokeOwn: cardItem.canRevokeOwn,
                 mine: cardItem.mine, sealed: cardItem.sealed, confirmedBy: cardItem.confirmedBy })
        hasRevisions: cardItem.edited
        online: cardItem.pageModel ? cardItem.pageModel.online : false
        myUserId: cardItem.pageModel ? cardItem.pageModel.myUserId : ""
        myDisplayName: cardItem.pageModel ? cardItem.pageModel.myDisplayName : "我"
        onPressStart: if (cardItem.pageModel) cardItem.pageModel.pressStart(cardItem.itemId)
        onPressCancel: if (cardItem.pageModel) cardItem.pageModel.pressCancel(cardItem.itemId)
        onSubmit: if (cardItem.pageModel) cardItem.pageModel.submit(cardItem.itemId)
        onBlockedTap: if (cardItem.pageModel) cardItem.pageModel.blockedTap(cardItem.itemId)
        onRevoke: if (cardItem.pageModel) cardItem.pageModel.revoke(cardItem.itemId)
        onOpenTimeline: cardItem.openTimelineLink()
        onOpenRevisions: cardItem.openRevisionsOf(cardItem.itemId)
        Connections {
            target: cardItem.pageModel
            function onRevokeFinished(id: string, error: string) {
                if (id === cardItem.itemId)
                    cardItem.revokeFinished(error)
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
        delegate: CardFor {
            width: sections.width
            pageModel: sections.model
            onOpenTimelineLink: if (sections.actions) sections.actions.openTimeline()
            onOpenRevisionsOf: function (itemId) { if (sections.actions) sections.actions.openRevisions(itemId) }
        }
    }
    DetailSectionHeader {
        width: parent.width
        info: sections.model.actionHeader
    }
    Repeater {
        model: sections.model.actionCards
        delegate: CardFor {
            width: sections.width
            pageModel: sections.model
            onOpenTimelineLink: if (sections.actions) sections.actions.openTimeline()
            onOpenRevisionsOf: function (itemId) { if (sections.actions) sections.actions.openRevisions(itemId) }
        }
    }
    DetailSectionHeader {
        width: parent.width
        info: sections.model.finalHeader
    }
    Repeater {
        model: sections.model.finalCards
        delegate: CardFor {
            width: sections.width
            pageModel: sections.model
            onOpenTimelineLink: if (sections.actions) sections.actions.openTimeline()
            onOpenRevisionsOf: function (itemId) { if (sections.actions) sections.actions.openRevisions(itemId) }
        }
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
