pragma ComponentBehavior: Bound

import QtQuick

// The compute usage page, opened by the credit and hosted-bot notifications
// under the route "compute-usage".
NotificationPageFrame {
    objectName: "ComputeUsagePage"
    title: "算力与用量"
}
