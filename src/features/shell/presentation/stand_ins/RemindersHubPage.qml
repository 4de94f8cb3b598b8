pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the page of the same name until its own part lands.
StandInPage {
    id: page
    objectName: "RemindersHubPage"

    title: "提醒"

}
