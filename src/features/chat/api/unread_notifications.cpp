/*
 * Holds one process-wide count, created at 0 on first use.
 */
#include "features/chat/api/unread_notifications.h"

namespace orvane::chat {

Observable<int> &unreadNotificationCount()
{
    static Observable<int> count{0};
    return count;
}

} // namespace orvane::chat
