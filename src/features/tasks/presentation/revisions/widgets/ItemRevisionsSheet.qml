// The revisions of one item, newest first, older ones on demand. Opened as a
// modal bottom sheet:
//   OrvaneModals.showOrvaneBottomSheet(context, revisionsSheet,
//                                      { taskId: id, itemId: item.id, itemTitle: item.summary })
// with `Component { id: revisionsSheet; ItemRevisionsSheet {} }`.
import QtQuick
import Orvane.Widgets
import Orvane.Tasks

VurireSheet {
    id: sheet

    property string taskId: ""
    property string itemId: ""
    property string itemTitle: ""
    readonly property ItemRevisionsController controller: revisions

    title: "修订历史"
    subtitle: revisions.subtitle
    heightFactor: 0.72

    ItemRevisionsController {
        id: revisions
        taskId: sheet.taskId
        itemId: sheet.itemId
        title: sheet.itemTitle
    }

    body: Component {
        ItemRevisionsBody {}
    }
}
