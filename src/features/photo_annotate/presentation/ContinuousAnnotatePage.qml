pragma ComponentBehavior: Bound

import QtQuick

// The continuous annotation of a batch of photos, opened under the key of the
// batch its opener left with ContinuousAnnotateOpenings.
Item {
    id: root
    objectName: "ContinuousAnnotatePage"
    property string opening: ""
}
