pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Shell
import Orvane.Orvanes
import Orvane.Identity

// The 我的 tab's master pane: the personal hub with its spaces, and the
// pages its entries open in the tab's split.
Item {
    id: tab
    objectName: "my-tab"

    readonly property HomeShellController controller: handle.controller
    readonly property SplitPaneController split: tab.controller ? tab.controller.splitFor(3) : null

    HomeShellHandle {
        id: handle
    }

    OrvaneListPage {
        anchors.fill: parent
        userName: tab.controller ? tab.controller.userName : ""
        // The page made the space active already (a new one may not be
        // listed yet); the shell shows its tasks.
        onOrvaneSelected: function (orvaneId) {
            tab.controller.selectSpace(orvaneId)
            tab.controller.switchTab(0)
        }
        onLogout: tab.controller.logout()
        // The hub's pages of other features, by selection key; their own
        // pages replace these stand-ins as they land.
        onEntryRequested: function (key) {
            if (key === "appearance") {
                tab.controller.openAppearance()
                return
            }
            if (key === "feedback") {
                tab.split.openRoot(feedbackPage.component, key, key, {})
                return
            }
            if (key === "storage-space") {
                tab.split.openRoot(storageSpacePage.component, key, key, { initialTab: "local" })
                return
            }
            if (key === "compute-usage") {
                tab.split.openRoot(computeUsagePage.component, key, key, {})
                return
            }
            if (key === "macos-setup-guide") {
                tab.split.openRoot(setupGuidePage.component, key, key, {})
                return
            }
            if (key === "local-direct-bots") {
                tab.split.openRoot(localDirectBotsPage.component, key, key, {})
                return
            }
            if (key === "personal-tokens") {
                // Over the privacy page it was asked from, in the same pane.
                if (tab.split.navigator)
                    tab.split.navigator.orvaneRoute(personalTokensPage.component, key, {})
                else
                    tab.split.openRoot(personalTokensPage.component, key, key, {})
                return
            }
            if (key === "account-profile") {
                tab.split.openRoot(accountProfilePage.component, key, key, {})
                return
            }
            if (key === "fun-lab") {
                tab.split.openRoot(funLabPage.component, key, key, {})
                return
            }
            tab.split.openRoot(hubEntryPage, key, key, { title: tab.controller.hubEntryTitle(key) })
        }
        onLegalDocumentRequested: function (documentId) { tab.controller.openLegalDocument(documentId) }
        onChangeAvatarRequested: tab.changeOwnAvatar()
        onDetailRequested: function (component, name, key) { tab.split.openRoot(component, name, key, {}) }
        onManageRequested: function (orvaneId) { tab.controller.openManage(orvaneId) }
        onManageOverRequested: function (orvaneId) { tab.controller.pushManageOver(orvaneId) }
    }

    FeedbackPageComponent {
        id: feedbackPage
    }
    LocalDirectBotsPageComponent {
        id: localDirectBotsPage
    }
    StorageSpacePageComponent {
        id: storageSpacePage
    }
    ComputeUsagePageComponent {
        id: computeUsagePage
    }
    MacOsSetupGuidePageComponent {
        id: setupGuidePage
    }
    PersonalTokensPageComponent {
        id: personalTokensPage
    }
    Component {
        id: hubEntryPage
        StandInPage {}
    }

    // The signed-in user's own avatar: pick, crop, upload; the session's
    // profile then carries the new avatar to every screen.
    function changeOwnAvatar() {
        if (!ownAvatarUploader.uploading.busy)
            ownAvatarFlow.start()
    }
    AvatarPickFlow {
        id: ownAvatarFlow
        title: "更换头像"
        onPicked: function (path) { ownAvatarUploader.upload(path) }
    }
    ProfileAvatarUploader {
        id: ownAvatarUploader
        media: ownAvatarFlow.media
    }
    AccountProfilePageComponent {
        id: accountProfilePage
    }

    FunLabPageComponent {
        id: funLabPage
    }
}
