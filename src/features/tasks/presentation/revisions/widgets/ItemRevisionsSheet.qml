// The revisions of one item, newest first, older ones on demand. Opened as a
// modal bottom sheet:
//   OrvaneBottomSheet { content: revisionsSheet; ModalProperty { name: "taskId"; ... } ... }
// (taskId, itemId, itemTitle) with `Component { id: revisionsSheet; ItemRevisionsSheet {} }`.
import QtQuick
import Orvane.Widgets
import Orvane.Tasks

VurireSheet {
    id: sheet

    property string taskId: ""
    property string itemId: ""
    property string itemTitle: ""
    readonly property ItemRevisionsController controller: handle.controller

    title: "修订历史"
    subtitle: sheet.controller ? sheet.controller.subtitle : ""
    heightFactor: 0.72

    // The key joins the ids as itemRevisionsKey does; a modal sets them after the sheet is built.
    ItemRevisionsHandle {
        id: handle
        key: sheet.taskId.length > 0 && sheet.itemId.length > 0 ? sheet.taskId + "/" + sheet.itemId : ""
    }

    Binding {
        target: sheet.controller
        property: "title"
        value: sheet.itemTitle
        when: sheet.controller ? true : false
    }

    body: Component {
        ItemRevisionsFrame {}
    }
}
