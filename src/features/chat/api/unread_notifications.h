#pragma once

// The unread notifications counted in the messages tab's title and on its
// 通知 segment. The notification centre writes it; it stays 0 until then.

#include "core/providers/observable.h"

namespace orvane::chat {

Observable<int> &unreadNotificationCount();

} // namespace orvane::chat
