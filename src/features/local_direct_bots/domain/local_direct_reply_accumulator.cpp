/*
 * Appends each streamed piece to the reply so far and notes whether visible text has come yet.
 */
#include "features/local_direct_bots/domain/local_direct_reply_accumulator.h"

#include <algorithm>

namespace orvane::localdirect {

void LocalDirectReplyAccumulator::add(const LocalDirectStreamDelta &delta)
{
    // Once set, the flag spares later pieces the scan: after a blank piece and "Hi", the next one
    // isn't searched.
    if (!m_visibleText)
        m_visibleText = std::any_of(delta.text.cbegin(), delta.text.cend(), [](QChar c) { return !c.isSpace(); });
    m_text += delta.text;
    m_reasoning += delta.reasoning;
    m_signature += delta.signature;
    if (delta.finishReason) {
        const QString reason = delta.finishReason->trimmed();
        if (!reason.isEmpty())
            m_finishReason = reason;
    }
    if (delta.usage)
        m_usage = delta.usage;
}

} // namespace orvane::localdirect
