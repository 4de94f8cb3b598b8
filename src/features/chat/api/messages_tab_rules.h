#pragma once

// The messages tab's arithmetic: the title's count, the ribbon's indicator as
// the body pages, how the body moves to a segment, and where a conversation
// opens from a list of the home shell's split tabs.

#include <QString>
#include <optional>

namespace orvane::chat {

// Unread messages, friend requests and unread notifications together.
inline int messagesTitleCount(int messages, int friendRequests, int notifications)
{
    return messages + friendRequests + notifications;
}

// The ribbon's pill at the body's fractional page `page` over tabs of `tabWidth`.
struct RibbonIndicator {
    double width = 0;   // 26 at rest, 44.2 halfway between two pages
    double centerX = 0; // from the ribbon's left edge
};
RibbonIndicator ribbonIndicator(double page, double tabWidth);

enum class PageMove { Stay, Jump, Animate };

// How the body goes from `currentPage` to `target`: a jump when motion is
// reduced or the target is more than one page away, else a slide.
PageMove pageMove(double currentPage, int target, bool reduceMotion);

// The body's pager: a segment chosen by swiping the body is already on
// screen, so the change that follows moves nothing.
class SegmentPager {
public:
    // The body settled on `page` while `selected` was chosen: true when the
    // segment must follow (the caller plays the selection haptic and sets it).
    bool swiped(int page, int selected);
    // The segment became `segment`; how the body gets there.
    PageMove segmentChanged(int segment, double currentPage, bool reduceMotion);

private:
    bool m_swiping = false;
};

// Where a conversation opens. The home shell's split tab, if any, tells
// whether its detail pane is there, whether the caller already lives in it,
// which key it selected last and whether a detail is open.
struct ConversationOpenContext {
    bool inSplitTab = false;
    bool detailMounted = false;
    bool callerInDetail = false;
    QString selectedKey;
    bool detailOpen = false;
    std::optional<QString> activeConversationId;
};

enum class ConversationOpen {
    ReturnToRoom,   // close the popups above the open room; open nothing
    PushRoom,       // push the room on the caller's own navigator
    ReturnToDetail, // close the popups of the detail pane, which shows the room
    OpenInDetail,   // make the room the detail pane's root
};

// A given message always opens a fresh room that jumps to it.
ConversationOpen planConversationOpen(const ConversationOpenContext &context, const QString &conversationId,
                                      const std::optional<QString> &initialMessageId);

} // namespace orvane::chat
