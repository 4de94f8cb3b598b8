/*
 * Merges repeated calls into one queued run, clearing the flag before triggered() so a handler may
 * call again.
 */
#include "features/chat/application/room/later_call.h"

namespace orvane::chat {

void LaterCall::call()
{
    if (m_pending)
        return;
    m_pending = true;
    emit pendingChanged();
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_pending = false;
            emit pendingChanged();
            emit triggered();
        },
        Qt::QueuedConnection);
}

} // namespace orvane::chat
