import QtQuick
import Orvane.Widgets

// The dialogs and navigation of the blueprint pages: the delete question
// and leaving a page.
Item {
    id: actions
    // The page the dialogs belong to.
    property Item context: null
    signal deleteConfirmed(string blueprintId)

    function askDelete(blueprintId: string, title: string) {
        deleteConfirm.title = "删除蓝图「" + title + "」？"
        deleteConfirm.key = blueprintId
        deleteConfirm.open(actions.context)
    }
    OrvaneConfirm {
        id: deleteConfirm
        message: "删除后岚驿不再显示，已发布任务与个人收藏不受影响。"
        confirmLabel: "删除"
        destructive: true
        onConfirmed: actions.deleteConfirmed(deleteConfirm.key)
    }
    // Back, asking the page's guards.
    function goBack() {
        if (OrvaneModals.navigatorOf(actions.context))
            OrvaneModals.navigatorOf(actions.context).maybePop()
    }
    // Closes the page without asking (after a delete).
    function close() {
        if (OrvaneModals.navigatorOf(actions.context))
            OrvaneModals.navigatorOf(actions.context).pop()
    }
    // Pushes a detail page on the context's navigator; pushedClosed when it is popped.
    signal pushedClosed()
    function pushDetail(page: Component, name: string, orvaneId: string, blueprintId: string) {
        if (!OrvaneModals.navigatorOf(actions.context))
            return
        detailRoute.pageComponent = page
        detailRoute.name = name
        detailSpace.value = orvaneId
        detailBlueprint.value = blueprintId
        detailRoute.push(actions.context)
    }
    OrvanePush {
        id: detailRoute
        ModalProperty { id: detailSpace; name: "orvaneId" }
        ModalProperty { id: detailBlueprint; name: "blueprintId" }
        onClosed: actions.pushedClosed()
    }
}
