// The room's jumps (to a quoted, pinned or searched message, to the latest
// and back to where the reader was) and the first unread message's divider.
#include "features/chat/application/room/actions/room_actions_controller.h"

#include "core/logging/app_logger.h"
#include "core/networking/next_emission.h"
#include "core/time/clock.h"
#include "features/chat/application/room/actions/reaction_rules.h"
#include "features/chat/application/room/actions/room_viewport.h"
#include "features/chat/domain/chat_emoji.h"
#include "shared/design/motion/haptics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUuid>
#include <algorithm>
#include <qcoro/qcorosignal.h>

namespace orvane::chat {
namespace {

// Bottom-end closeness that counts as "at the newest message".
constexpr double kAtBottomPx = 12;
// Two separate counters in autoLocateFirstUnread run up to this limit: the waits for fresh
// messages and the waits for a page already on its way. At 120 ms a wait, 8 of them come to 960 ms
// before the search gives up.
constexpr int kAutoLocateWaits = 8;
constexpr int kAutoLocateWaitMs = 120;
// Caps how many older pages one search may load, so a very old unread mark does not pull in the
// whole history.
constexpr int kAutoLocatePages = 20;
constexpr double kDividerAlignment = 0.3;
constexpr int kDividerScrollMs = 200;
// The loop in autoLocateWhenLaidOut counts from 0 up to and including this, so it makes four waits
// of 16 ms, about 64 ms.
constexpr int kAutoLocateFrames = 3;
constexpr int kFrameWaitMs = 16;
constexpr qint64 kSearchKeyboardWaitUs = 600'000;
constexpr int kSearchKeyboardStepMs = 32;

} // namespace

// ---- jumps ----

void ChatRoomActionsController::setJumping(bool on)
{
    // Listeners hear only real changes, so nested marks are harmless: jumpToSearchHit sets the
    // mark and jumpWhileMarked sets it again without a second signal.
    if (m_jumping == on)
        return;
    m_jumping = on;
    emit jumpingChanged();
}

// Marks the message for kHighlightMs, then clears it. The row key travels with the timer, so that
// the timer can tell whether its row is still the jump's target.
void ChatRoomActionsController::setHighlight(const QString &messageId, const QString &rowKey)
{
    m_highlightId = messageId;
    emit highlightChanged();
    QPointer<ChatRoomActionsController> guard(this);
    m_highlightTimer = singleShot(kHighlightMs, [guard, rowKey] {
        if (!guard)
            return;
        guard->m_highlightId.clear();
        // Another jump may have set its own target in the meantime. Only the key this highlight
        // was started for is cleared.
        if (guard->m_jumpTargetRowKey == rowKey)
            guard->m_jumpTargetRowKey.clear();
        emit guard->highlightChanged();
    });
}

// Brings a row into view when the heights of rows not yet built are only estimates. It jumps to
// the estimated offset, lets a frame pass, works the offset out again and repeats until the row is
// built, the offset settles or kJumpPasses runs out. A last animated scroll then finishes the
// move. Without a key nothing can be asked about the row itself, so the estimate decides where it
// ends.
QCoro::Task<> ChatRoomActionsController::scrollToRowIndex(int index, std::optional<QString> targetKey)
{
    QPointer<ChatRoomActionsController> self(this);
    RoomViewport *view = m_viewport;
    if (!view || !view->attached())
        co_return;
    // Worked out afresh on each call, because the row heights, the free space and the extent can
    // all change between frames.
    const auto target = [self, view, index]() -> double {
        if (!self)
            return 0;
        RowHeightIndex &h = self->heights();
        const double rowOffset = h.offsetOfRow(index, view->freeSpace(), view->maxExtent());
        return jumpTargetOffset(rowOffset, view->viewportHeight(), view->maxExtent());
    };
    const auto built = [view, &targetKey] { return targetKey && view->isRowBuilt(*targetKey); };
    double offset = target();
    if (!built()) {
        for (int pass = 0; pass < kJumpPasses; ++pass) {
            // The controller and the viewport can go away during any wait, so both are checked
            // before each pass and again after each frame.
            if (!self || !self->m_viewport || !view->attached())
                co_return;
            if (built())
                break;
            view->jumpTo(offset);
            co_await view->nextFrame();
            if (!self || !self->m_viewport || !view->attached())
                co_return;
            const double next = target();
            // The first pass never counts as settled, since its offset was worked out before the
            // jump had any effect. For example, a jump to 1000 gives 1400 as the next target; a
            // jump to 1400 gives 1400 again, the difference is 0 and the loop ends.
            const bool settled = pass >= 1 && std::abs(next - offset) < kJumpSettlePx;
            offset = next;
            if (settled)
                break;
        }
    }
    if (!self || !view->attached())
        co_return;
    // A row with a key lands on its row even where the estimate stayed short
    // of it: the list builds the row and brings it into view.
    if (targetKey) {
        const QString key = *targetKey;
        co_await view->revealRow(key, kJumpViewportShare, kJumpRowScrollMs);
    } else {
        // The heights seen during the passes are used once more, so the animation covers only what
        // the jumps left over.
        const double finalOffset = target();
        co_await view->animateTo(finalOffset, kJumpEstimateScrollMs);
    }
}

// Scrolls to a message that the room already holds, remembers where the reader came from and then
// highlights it. revealAndJump calls it once the message is loaded.
QCoro::Task<> ChatRoomActionsController::jumpToMessage(ChatMessage message)
{
    QPointer<ChatRoomActionsController> self(this);
    if (!state() || !m_room)
        co_return;
    RowHeightIndex &h = heights();
    const QString rowKey = m_room->rowKeyOf(message);
    std::optional<int> index = h.indexOfKey(rowKey);
    // The row key is tried first, then the message id, which can still find a row filed under
    // another key. If neither is known, the jump ends quietly and the old highlight and origin
    // stay as they are.
    if (!index)
        index = h.indexOfMessage(message.id);
    if (!index)
        co_return;
    RoomViewport *view = m_viewport;
    // Read before anything scrolls, because originAfterJump compares it with the offset at the
    // end. With no attached viewport it stays empty and the origin is left alone.
    const std::optional<double> start =
        view && view->attached() ? std::optional<double>(view->offset()) : std::optional<double>();
    m_highlightTimer.reset();
    // The target is announced before the scroll and given one frame, so that listeners can act on
    // the new key first. A second jump to the same row skips that frame.
    if (m_jumpTargetRowKey != rowKey) {
        m_jumpTargetRowKey = rowKey;
        emit highlightChanged();
        if (view) {
            co_await view->nextFrame();
            if (!self)
                co_return;
        }
    }
    const int at = *index;
    co_await self->scrollToRowIndex(at, rowKey);
    if (!self)
        co_return;
    if (start && self->m_viewport && self->m_viewport->attached()) {
        const JumpOrigin next = originAfterJump(self->m_origin, start, self->m_viewport->offset());
        // A jump that leaves the origin unchanged sends no signal.
        if (!(next == self->m_origin)) {
            self->m_origin = next;
            emit self->originChanged();
        }
    }
    // The highlight starts after the scroll, so its time is not used up while the list is still
    // moving.
    self->setHighlight(message.id, rowKey);
}

// Loads history until the message is held, then jumps to it. Failures leave as exceptions for the
// caller to show; a busy room ends the call without one.
QCoro::Task<> ChatRoomActionsController::revealAndJump(QString messageId, JumpFlow flow)
{
    QPointer<ChatRoomActionsController> self(this);
    QPointer<ChatRoomController> room = m_room;
    if (!room)
        co_return;
    const ChatRoomController::RevealResult result = co_await room->revealMessageDetailed(messageId);
    if (!self)
        co_return;
    switch (result.status) {
    case ChatRoomController::RevealStatus::found:
        // The message is read only in the found case.
        co_await self->jumpToMessage(*result.message);
        co_return;
    case ChatRoomController::RevealStatus::loadFailed:
        throw jumpLoadFailed();
    case ChatRoomController::RevealStatus::busy:
        co_return;
    case ChatRoomController::RevealStatus::gone:
    case ChatRoomController::RevealStatus::tooFar:
        break;
    }
    // A pinned message that cannot be reached suggests that the pin list is out of date, so it is
    // loaded again before the failure is thrown.
    if (flow == JumpFlow::pin && self->m_room) {
        self->m_room->reloadPinsSoon();
    }
    throw jumpNotFound(flow);
}

// Runs revealAndJump with the jumping mark set for its whole length. It does not test the mark
// itself: callers turn away a second jump before they come here.
QCoro::Task<> ChatRoomActionsController::jumpWhileMarked(QString messageId, JumpFlow flow)
{
    QPointer<ChatRoomActionsController> self(this);
    setJumping(true);
    std::exception_ptr failure;
    try {
        co_await revealAndJump(messageId, flow);
    } catch (...) {
        // The failure is held back until the mark is cleared, so that a failed jump does not leave
        // the room marked as jumping, and is then passed on unchanged.
        failure = std::current_exception();
    }
    if (self)
        self->setJumping(false);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<> ChatRoomActionsController::openReplyTarget(QString messageId)
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    // Nothing happens for a message that is not held, is not a reply, or whose quoted message is
    // unavailable, nor while another jump runs.
    if (!message || !message->replyTo || message->replyTo->unavailable || m_jumping)
        co_return;
    co_await jumpWhileMarked(message->replyTo->messageId, JumpFlow::reply);
}

QCoro::Task<> ChatRoomActionsController::jumpToPinned(std::optional<int> index)
{
    const ChatRoomState *s = state();
    if (!s || s->pins.isEmpty() || m_jumping)
        co_return;
    emit haptic(QStringLiteral("selection"));
    // pinStep gives two numbers: the pin to show now and the one the next call starts from.
    const PinStep step = pinStep(index, m_pinIndex, int(s->pins.size()));
    // The id is copied out before the first wait, since the state behind s may change while the
    // jump runs.
    const QString messageId = s->pins[step.pin].messageId;
    // The index moves on before the jump, so a pin that cannot be reached does not hold the reader
    // on it at the next tap.
    m_pinIndex = step.next;
    emit pinIndexChanged();
    co_await jumpWhileMarked(messageId, JumpFlow::pin);
}

QCoro::Task<> ChatRoomActionsController::jumpToSearchHit(QString messageId)
{
    QPointer<ChatRoomActionsController> self(this);
    if (m_jumping)
        co_return;
    // Marked before the keyboard wait and not only in jumpWhileMarked, so that no other jump can
    // start during that wait.
    setJumping(true);
    // The keyboard goes down first (600 ms at most), so that the hit lands
    // where the reader will see it.
    const Instant start = now();
    // The clock counts microseconds and the sleep milliseconds. With steps of 32 ms the 600 ms
    // limit is passed at the 19th sleep, at about 608 ms. Without an inset function there is no
    // wait.
    while (self && self->m_keyboardInset && self->m_keyboardInset() > 0 &&
           (self->now() - start).count() < kSearchKeyboardWaitUs)
        co_await sleepFor(kSearchKeyboardStepMs);
    if (!self)
        co_return;
    co_await self->jumpWhileMarked(messageId, JumpFlow::searchHit);
}

QCoro::Task<> ChatRoomActionsController::jumpToInitialMessage(QString messageId)
{
    QPointer<ChatRoomActionsController> self(this);
    // The reader asked for this message: the room does not also scroll
    // itself to the first unread one.
    m_openedAtMessage = true;
    if (m_jumping)
        co_return;
    // The mark covers the wait for the room's first state too. That is why revealAndJump is called
    // directly below, and each way out after the wait clears the mark here.
    setJumping(true);
    std::exception_ptr failure;
    // The room's first state comes first: before it nothing can be found,
    // and a first load that fails leaves nothing to jump in.
    QPointer<ChatRoomController> room = m_room;
    // A change signal does not say what changed, so the conditions are tested again after each
    // one. The loop ends when a state is there or the room stops loading.
    while (room && !room->hasState() && room->loading()) {
        auto next = nextEmission(room, &ChatRoomController::changed);
        co_await next;
    }
    if (!self)
        co_return;
    if (!room || !room->hasState()) {
        self->setJumping(false);
        co_return;
    }
    try {
        co_await self->revealAndJump(messageId, JumpFlow::initial);
    } catch (const ApiException &e) {
        // The room was opened at a message that is no longer there: the
        // reader is told why the room did not move.
        failure = std::current_exception();
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("跳转到打开时指定的消息失败"));
    }
    if (self)
        self->setJumping(false);
    if (failure)
        std::rethrow_exception(failure);
}

bool ChatRoomActionsController::openReplyTargetNow(const QString &messageId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::openReplyTarget, messageId);
}

bool ChatRoomActionsController::jumpToPinnedNow(int index)
{
    // Any negative index means that no pin was named: -1 becomes an empty value and pinStep goes
    // by m_pinIndex, while 2 is passed on as 2.
    const std::optional<int> at = index < 0 ? std::nullopt : std::optional<int>(index);
    return runAction(m_acting, this, &ChatRoomActionsController::jumpToPinned, at);
}

bool ChatRoomActionsController::jumpToSearchHitNow(const QString &messageId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::jumpToSearchHit, messageId);
}

bool ChatRoomActionsController::jumpToInitialMessageNow(const QString &messageId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::jumpToInitialMessage, messageId);
}

// Gives the haptic and marks the unread messages as seen; it does not move the list itself.
void ChatRoomActionsController::jumpToLatest()
{
    emit haptic(QStringLiteral("light"));
    if (!m_unreadSeen) {
        m_unreadSeen = true;
        emit unreadChanged();
    }
}

QCoro::Task<> ChatRoomActionsController::returnToOrigin()
{
    const std::optional<double> to = m_origin.offset;
    // The origin is used up before the scroll starts, so it serves one return only, and
    // noteScrolled finds nothing to clear on the way.
    m_origin.offset.reset();
    m_origin.visible = false;
    emit originChanged();
    RoomViewport *view = m_viewport;
    if (!to || !view || !view->attached())
        co_return;
    emit haptic(QStringLiteral("selection"));
    // The list may be shorter than when the origin was kept: 5000 with an extent of 3200 becomes
    // 3200. The inner maximum keeps the upper bound from falling below 0, which std::clamp does
    // not allow.
    const double clamped = std::clamp(*to, 0.0, std::max(0.0, view->maxExtent()));
    co_await view->animateTo(clamped, kReturnToOriginMs);
}

bool ChatRoomActionsController::returnToOriginNow()
{
    return runAction(m_acting, this, &ChatRoomActionsController::returnToOrigin);
}

// Rebuilds the pin rows from the room's state and keeps m_pinIndex within the pins that are left.
void ChatRoomActionsController::refreshPinRows()
{
    std::vector<PinListRow> rows;
    const ChatRoomState *s = state();
    if (s) {
        int i = 0;
        for (const PinnedMessage &p : s->pins) {
            rows.push_back({p.messageId,
                            p.senderDisplayName.isEmpty() ? QStringLiteral("置顶消息") : p.senderDisplayName,
                            p.previewLabel(), i});
            ++i;
        }
    }
    // pinsChanged follows the number of pins only; changes within the rows reach the list through
    // apply.
    const int before = int(m_pinRows.rows().size());
    m_pinRows.apply(rows);
    if (before != int(rows.size()))
        emit pinsChanged();
    // Index 4 with 3 pins left becomes 1. An empty list is left out, as the remainder by zero is
    // undefined.
    if (s && !s->pins.isEmpty() && m_pinIndex >= int(s->pins.size())) {
        m_pinIndex = m_pinIndex % int(s->pins.size());
        emit pinIndexChanged();
    }
}

bool ChatRoomActionsController::openPinList()
{
    // Refreshed first, so that the count tested next belongs to the present state and an empty
    // list is never opened.
    refreshPinRows();
    if (pinCount() == 0)
        return false;
    emit haptic(QStringLiteral("selection"));
    return true;
}

// ---- the first unread message ----

void ChatRoomActionsController::resolveFirstUnread(bool offline)
{
    const ChatRoomState *s = state();
    // The answer is worked out once per controller. A conversation from the cache does not count
    // as an answer, as its read position may be old, so a later call with the fresh one still gets
    // through.
    if (m_firstUnreadResolved || !s || s->conversationFromCache)
        return;
    // Set before the next test: being offline or having nothing unread settles the question for
    // good too.
    m_firstUnreadResolved = true;
    if (offline || s->conversation.unreadCount <= 0)
        return;
    // Read up to 40 with the last message at 52 gives 41. Read up to 52 gives 53, which is past
    // the end, so no divider is set.
    const qint64 first = s->conversation.lastReadSeq + 1;
    if (first > 0 && first <= s->conversation.lastSeq)
        m_firstUnreadSeq = first;
}

// Looks for the first unread message from the newest end back, loading older pages as needed, and
// scrolls to it. Two flags tell the endings apart: stop means the search was given up because
// something changed or took too long, searched means that there was no more to look through within
// the limits.
QCoro::Task<> ChatRoomActionsController::autoLocateFirstUnread()
{
    QPointer<ChatRoomActionsController> self(this);
    RoomViewport *view = m_viewport;
    if (!m_firstUnreadSeq || m_autoLocateStarted || m_openedAtMessage || !view)
        co_return;
    if (!view->attached())
        co_return;
    // Set only once the viewport is attached, so an attempt made too early can be repeated.
    m_autoLocateStarted = true;
    const qint64 first = *m_firstUnreadSeq;
    bool found = false;
    bool searched = false;
    std::exception_ptr failure;
    // Offset 0 is the newest end. A reader who has already scrolled away is not pulled back.
    if (view->offset() <= kAtBottomPx && m_room && m_room->hasState()) {
        setJumping(true);
        try {
            std::optional<int> row =
                firstUnreadRowIndex(m_room->current().messages(), first, m_room->current().hasMoreBefore);
            int waits = 0;
            int pageWaits = 0;
            int pages = 0;
            bool stop = false;
            while (!row && !stop) {
                if (!self || !self->m_room || !self->m_viewport || !view->attached()) {
                    stop = true;
                    break;
                }
                const ChatRoomState &s = self->m_room->current();
                if (s.heldSeq() < first) {
                    // The fresh page has not arrived yet.
                    if (waits >= kAutoLocateWaits) {
                        stop = true;
                        break;
                    }
                    ++waits;
                    co_await sleepFor(kAutoLocateWaitMs);
                } else {
                    if (!s.hasMoreBefore || pages >= kAutoLocatePages) {
                        searched = true;
                        break;
                    }
                    if (s.loadingMore) {
                        // A page the scroll asked for is on its way: wait for it. Asking again
                        // would return at once, without a page and without yielding, so the
                        // search would spend its pages before that one could land.
                        if (pageWaits >= kAutoLocateWaits) {
                            stop = true;
                            break;
                        }
                        ++pageWaits;
                        co_await sleepFor(kAutoLocateWaitMs);
                    } else {
                        // The limit applies to each page waited for, not to the whole search.
                        pageWaits = 0;
                        QPointer<ChatRoomController> room = self->m_room;
                        bool pageFailed = false;
                        try {
                            co_await room->loadOlder();
                        } catch (const ApiException &) {
                            pageFailed = true;
                        }
                        ++pages;
                        if (pageFailed) {
                            // A failed page ends the search like the end of the history does: the
                            // unread mark is cleared below and no error is shown.
                            searched = true;
                            break;
                        }
                    }
                }
                // After every wait the reader's place is tested again; more than 12 px of
                // scrolling ends the search.
                if (!self || !self->m_room || !self->m_viewport || !view->attached() || view->offset() > kAtBottomPx) {
                    stop = true;
                    break;
                }
                row = firstUnreadRowIndex(self->m_room->current().messages(), first,
                                          self->m_room->current().hasMoreBefore);
            }
            if (row && self) {
                found = true;
                const int at = *row;
                // No key is given, so this scroll goes by the estimate. The divider step below
                // then corrects it if the row has been built.
                co_await self->scrollToRowIndex(at, std::nullopt);
                // The divider sits on the first unread row: brought into view with it.
                if (self && self->m_viewport && self->m_viewport->attached() && at < self->heights().rowCount()) {
                    const QString dividerRow = self->heights().row(at).key;
                    RoomViewport *list = self->m_viewport;
                    if (list->isRowBuilt(dividerRow))
                        co_await list->revealRow(dividerRow, kDividerAlignment, kDividerScrollMs);
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self)
        co_return;
    // The message cannot be reached, so the unread mark is taken away instead of pointing at
    // nothing.
    if (searched && !found && !self->m_unreadSeen) {
        self->m_unreadSeen = true;
        emit self->unreadChanged();
    }
    self->setJumping(false);
    // From here on noteScrolled may treat the newest end as read.
    self->m_autoLocateFinished = true;
    if (failure)
        std::rethrow_exception(failure);
}

void ChatRoomActionsController::scheduleAutoLocate()
{
    // May be called as often as rows arrive; the two flags let one run through.
    if (!m_firstUnreadSeq || m_autoLocateScheduled || m_autoLocateStarted)
        return;
    m_autoLocateScheduled = true;
    spawnDetached(this, autoLocateWhenLaidOut(), "locate the first unread message");
}

QCoro::Task<> ChatRoomActionsController::autoLocateWhenLaidOut()
{
    QPointer<ChatRoomActionsController> self(this);
    // The list gets its scroll position within a few frames of the first rows.
    for (int frame = 0; frame <= kAutoLocateFrames; ++frame) {
        // The wait comes before the first look, and if no viewport is attached after the last one,
        // the attempt ends quietly.
        co_await sleepFor(kFrameWaitMs);
        if (!self)
            co_return;
        if (self->m_viewport && self->m_viewport->attached()) {
            co_await self->autoLocateFirstUnread();
            co_return;
        }
    }
}

void ChatRoomActionsController::noteScrolled()
{
    RoomViewport *view = m_viewport;
    if (!view || !view->attached())
        return;
    const double offset = view->offset();
    // The room opens at the newest end, so being there says nothing until the automatic scroll has
    // finished. After that, coming back to it marks the unread messages as seen.
    if (m_autoLocateFinished && m_firstUnreadSeq && offset <= kAtBottomPx && !m_unreadSeen) {
        m_unreadSeen = true;
        emit unreadChanged();
    }
    // A few views before the oldest end the next older page comes in (one at
    // a time: the room asks for nothing while a page is on its way; a failure
    // leaves the list as it is, and the scroll asks again only after a pause,
    // so that a reader scrolling at the top of a room that cannot page does
    // not send a request with every step).
    if (m_room && m_room->hasState() && m_room->hasMoreBefore() && !m_room->loadingMore() &&
        view->maxExtent() - offset <= olderPageAheadPx(view->viewportHeight()) &&
        Clock::instance().monotonicMs() >= m_olderRetryAtMs)
        spawnDetached(this, pageOlderFromScroll(), "page older history");
    // A reader who scrolls back to the origin by hand no longer needs the way back. A running jump
    // is left out, since it starts at that very offset.
    if (!m_jumping && m_origin.offset && std::abs(offset - *m_origin.offset) <= kOriginClearPx) {
        m_origin.offset.reset();
        m_origin.visible = false;
        emit originChanged();
    }
}

} // namespace orvane::chat
