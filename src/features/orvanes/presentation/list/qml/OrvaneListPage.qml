pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Orvanes

// The 我的 tab's master page: the profile hero, the user's spaces (pick one,
// manage it, see them all, create or join one) and the hub's entries. Two
// columns from 900 px on.
Item {
    id: page
    objectName: "OrvaneListPage"

    property string userName: ""
    // The user entered a space (picked, created or joined); it is already the active one.
    signal orvaneSelected(string orvaneId)
    signal logout()
    // A page for the tab's detail pane, under its route name and selection key.
    signal detailRequested(Component component, string name, string key)
    // The management page of a space, in the tab's detail pane.
    signal manageRequested(string orvaneId)
    // The same page pushed over the all-spaces page.
    signal manageOverRequested(string orvaneId)
    // A page of another feature for the detail pane, by its selection key.
    signal entryRequested(string key)
    signal checkUpdateRequested()
    signal legalDocumentRequested(string documentId)
    signal changeAvatarRequested()

    readonly property OrvaneListPageController controller: handle.controller
    readonly property PersonalHubController hubController: hubHandle.controller
    readonly property bool busy: handle.controller ? handle.controller.busy : false

    function createOrvane() { flows.createOrvane(page) }
    function joinOrvane() { flows.joinOrvane(page) }
    function openAllOrvanes() {
        page.detailRequested(flows.allOrvanesPage(), "all-orvanes", "all-orvanes")
    }

    OrvaneListPageHandle {
        id: handle
    }
    PersonalHubHandle {
        id: hubHandle
    }
    OrvaneSpaceFlows {
        id: flows
        controller: handle.controller
    }
    Connections {
        target: handle.controller
        function onOrvaneSelected(orvaneId: string) { page.orvaneSelected(orvaneId) }
        function onCreateRequested() { page.createOrvane() }
        function onJoinRequested() { page.joinOrvane() }
        function onManageRequested(orvaneId: string) { page.manageRequested(orvaneId) }
        function onManageOverRequested(orvaneId: string) { page.manageOverRequested(orvaneId) }
    }
    KitPageHost {
        anchors.fill: parent
        ready: !!handle.controller && !!hubHandle.controller
        OrvaneListPageBody {
            controller: handle.controller
            hubController: hubHandle.controller
            onLogout: page.logout()
            onDetailRequested: function (component, name, key) { page.detailRequested(component, name, key) }
            onManageRequested: function (orvaneId) { page.manageRequested(orvaneId) }
            onEntryRequested: function (key) { page.entryRequested(key) }
            onCheckUpdateRequested: page.checkUpdateRequested()
            onLegalDocumentRequested: function (documentId) { page.legalDocumentRequested(documentId) }
            onChangeAvatarRequested: page.changeAvatarRequested()
            onCreateRequested: page.createOrvane()
            onJoinRequested: page.joinOrvane()
            onAllRequested: page.openAllOrvanes()
        }
    }
}
