import QtQuick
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
    // The management page of a space; call manageClosed when it ends.
    signal manageRequested(string orvaneId)
    // A page of another feature for the detail pane, by its selection key.
    signal entryRequested(string key)
    signal checkUpdateRequested()
    signal legalDocumentRequested(string documentId)
    signal changeAvatarRequested()

    readonly property OrvaneListPageController controller: handle.controller
    readonly property PersonalHubController hubController: hubHandle.controller
    readonly property bool busy: handle.controller !== null && handle.controller.busy

    function manageClosed(orvaneId: string) {
        if (handle.controller !== null)
            handle.controller.manageClosed(orvaneId)
    }
    function createOrvane() {
        const body = loader.item as OrvaneListPageBody
        if (body)
            body.createOrvane()
    }
    function joinOrvane() {
        const body = loader.item as OrvaneListPageBody
        if (body)
            body.joinOrvane()
    }

    OrvaneListPageHandle {
        id: handle
    }
    PersonalHubHandle {
        id: hubHandle
    }
    Loader {
        id: loader
        anchors.fill: parent
        active: handle.controller !== null && hubHandle.controller !== null
        sourceComponent: Component {
            OrvaneListPageBody {
                controller: handle.controller
                hubController: hubHandle.controller
                onOrvaneSelected: function (orvaneId) { page.orvaneSelected(orvaneId) }
                onLogout: page.logout()
                onDetailRequested: function (component, name, key) { page.detailRequested(component, name, key) }
                onManageRequested: function (orvaneId) { page.manageRequested(orvaneId) }
                onEntryRequested: function (key) { page.entryRequested(key) }
                onCheckUpdateRequested: page.checkUpdateRequested()
                onLegalDocumentRequested: function (documentId) { page.legalDocumentRequested(documentId) }
                onChangeAvatarRequested: page.changeAvatarRequested()
            }
        }
    }
}
