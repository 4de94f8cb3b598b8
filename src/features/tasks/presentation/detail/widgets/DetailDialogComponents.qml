import QtQuick
import Orvane.Tasks

// The bodies of the detail page's dialogs, made by the dialog host.
QtObject {
    readonly property Component auditResult: Component {
        AuditResultView {}
    }
    readonly property Component voidForm: Component {
        VoidReasonForm {}
    }
    readonly property Component revisions: Component {
        ItemRevisionsSheet {}
    }
}
