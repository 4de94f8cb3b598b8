pragma ComponentBehavior: Bound

import QtQuick

// The entry to the user's reminders, opened from a due-reminder banner and
// from a reminder notification without a conversation; it takes no arguments.
NotificationPageFrame {
    objectName: "RemindersHubPage"
    title: "提醒事项"
}
