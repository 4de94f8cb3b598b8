#include "features/chat/application/room/hall_handoff.h"

#include <chrono>

namespace orvane::chat {

namespace {

bool isRecordable(const ChatMessage &m)
{
    return m.isConfirmed() && !m.failed && m.seq > 0;
}

} // namespace

HallHandOff selectHallHandOff(HallHandOffState &state, bool isHall, RowsView roomMessages, const QString &myUserId,
                              bool sendingCaptionedImages)
{
    HallHandOff out;
    if (!isHall)
        return out;
    if (!state.primed) {
        state.primed = true;
        for (const auto &m : roomMessages)
            if (isRecordable(m))
                state.seenIds.insert(m.id);
        out.hydrateMetrics = true;
        return out;
    }
    if (myUserId.isEmpty())
        return out;
    const Instant cutoff = state.openedAt - std::chrono::seconds(5);
    for (const auto &m : roomMessages) {
        // What is older than the cut or not the user's own is never handed over,
        // whatever it becomes: older pages pass here without a lookup.
        if (!isRecordable(m) || m.createdAt <= cutoff || !m.sender || m.sender->id != myUserId)
            continue;
        const auto before = state.seenIds.size();
        state.seenIds.insert(m.id);
        if (state.seenIds.size() == before)
            continue;
        if (m.recalled || m.kind == ChatMessageKind::system)
            continue;
        if (m.kind == ChatMessageKind::image && sendingCaptionedImages)
            continue;
        if (!m.madeHere)
            continue;
        out.messages << m;
    }
    return out;
}

} // namespace orvane::chat
