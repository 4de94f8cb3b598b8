/*
 * Pure calculations for the messages tab; only SegmentPager keeps state, one flag that links a
 * swipe to the segment change it causes.
 */
#include "features/chat/api/messages_tab_rules.h"

#include <algorithm>
#include <cmath>

namespace orvane::chat {

RibbonIndicator ribbonIndicator(double page, double tabWidth)
{
    const double f = std::abs(page - std::floor(page));
    // Distance to the nearest page: page 1.25 with tabs of 100 gives 0.25, so a width of 35.1
    // centred at 175.
    const double stretch = std::min(f, 1.0 - f);
    return {(1.0 + 1.4 * stretch) * 26.0, (page + 0.5) * tabWidth};
}

PageMove pageMove(double currentPage, int target, bool reduceMotion)
{
    const double rounded = std::round(currentPage);
    // Resting exactly on the target is required: at 1.4 with target 1 the body still slides back.
    if (rounded == double(target) && currentPage == rounded)
        return PageMove::Stay;
    if (reduceMotion || std::abs(rounded - double(target)) > 1.0)
        return PageMove::Jump;
    return PageMove::Animate;
}

bool SegmentPager::swiped(int page, int selected)
{
    if (page == selected)
        return false;
    // Spent by the next segmentChanged, so the caller must set the segment after true.
    m_swiping = true;
    return true;
}

PageMove SegmentPager::segmentChanged(int segment, double currentPage, bool reduceMotion)
{
    if (m_swiping) {
        m_swiping = false;
        return PageMove::Stay;
    }
    return pageMove(currentPage, segment, reduceMotion);
}

ConversationOpen planConversationOpen(const ConversationOpenContext &context, const QString &conversationId,
                                      const std::optional<QString> &initialMessageId)
{
    if (!context.inSplitTab || !context.detailMounted || context.callerInDetail) {
        if (!initialMessageId && context.activeConversationId == conversationId)
            return ConversationOpen::ReturnToRoom;
        return ConversationOpen::PushRoom;
    }
    if (!initialMessageId && context.detailOpen && context.selectedKey == QStringLiteral("chat:") + conversationId)
        return ConversationOpen::ReturnToDetail;
    return ConversationOpen::OpenInDetail;
}

} // namespace orvane::chat
