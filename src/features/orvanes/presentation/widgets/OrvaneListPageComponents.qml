import QtQuick

// The pages and dialog contents the space list hands to navigators (which
// create them outside the list page's own context).
QtObject {
    readonly property Component nameForm: Component {
        OrvaneNameForm {}
    }
    readonly property Component approvalForm: Component {
        OrvaneApprovalChoices {}
    }
    readonly property Component joinForm: Component {
        OrvaneJoinForm {}
    }
    readonly property Component allOrvanes: Component {
        AllOrvanesPage {}
    }
}
