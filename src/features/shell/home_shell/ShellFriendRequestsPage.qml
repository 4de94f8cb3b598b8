pragma ComponentBehavior: Bound

import QtQuick
import Orvane.Widgets
import Orvane.Shell
import Orvane.Chat

// The friend requests in the messages tab's split: a requester's user card
// opens over the page.
FriendRequestsPage {
    id: requestsPage

    onUserCardRequested: function (userId) {
        cardUser.value = userId
        cardRequest.open(requestsPage)
    }

    UserCardSheetComponent {
        id: userCard
    }
    OrvaneBottomSheet {
        id: cardRequest
        lazyContent: userCard
        ModalProperty { id: cardUser; name: "userId" }
    }
}
