pragma ComponentBehavior: Bound

import QtQuick

// Stands in for the page of the same name until its own part lands.
StandInPage {
    id: page
    objectName: "LocalHostConsolePage"

    title: "本机引擎控制台"

}
