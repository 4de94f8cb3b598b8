/*
 * Builds the state of one open conversation page and turns room updates, scroll reports and
 * keyboard measurements into the values and requests its view follows. Building wires the room,
 * row model, composer, actions and media together. Room changes then pass through one handler that
 * refreshes the header, pins, arrivals and first unread row. Scroll reports drive the jump button
 * and the release of old history, while keyboard reports and taps drive a small sticker panel
 * state machine with two timers. Setters signal only on a real change, and teardown runs once
 * whichever path reaches it first.
 */
#include "features/chat/application/room/chat_page_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/logging/app_logger.h"
#include "core/offline/offline_state.h"
#include "core/platform/free_memory.h"
#include "core/time/clock.h"
#include "core/wiring/api_client_provider.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "features/chat/application/room/hall_handoff_wiring.h"
#include "features/chat/application/room/media/room_media_wiring.h"
#include "features/chat/application/room/room_row_model.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/api/orvane_repository.h"
#include "features/tasks/api/task_repository.h"
#include "shared/design/ornaments/heraldry.h"

#include <QPointer>

namespace orvane::chat {

std::optional<QString> attachmentScopeOf(const Conversation &conversation)
{
    // The prefix keeps a direct chat's scope apart from a space's: a hall in space "7" gives "7",
    // while direct chat "7" gives "conversation:7".
    if (conversation.isHall()) {
        if (!conversation.orvane || conversation.orvane->id.isEmpty())
            return std::nullopt;
        return conversation.orvane->id;
    }
    return QStringLiteral("conversation:") + conversation.id;
}

ChatPageController::ChatPageController() = default;

ChatPageController::~ChatPageController()
{
    // Disposal may already have run this; m_released then makes the second call do nothing.
    release();
}

// The order matters here: the rows, actions and media take raw pointers to the room or the
// composer, so both notifiers are fetched before those are made.
quint64 ChatPageController::build(Ref &ref, QString conversationId)
{
    m_conversationId = conversationId;
    // Without a signed-in user m_userId stays empty, and isOwn then accepts only pending rows.
    if (const auto userId = ref.read(sessionUserIdProvider))
        m_userId = *userId;
    activeConversationId().set(conversationId);
    ref.onDispose([this] { release(); });

    // The room, its rows and the composer live as long as this page.
    QPointer<ChatPageController> self(this);
    ref.listen(chatRoomProvider(conversationId), [self](const AsyncValue<ChatRoomState> &) {
        if (self && self->mounted())
            self->onRoom();
    });
    m_room = ref.notifier(chatRoomProvider(conversationId));
    // The callback is empty because only the subscription matters here; the controller itself is
    // taken on the next line.
    ref.listen(chatComposerProvider(conversationId), [](const auto &) {});
    m_composer = ref.notifier(chatComposerProvider(conversationId));
    m_rows = std::make_unique<ChatRoomRowModel>(m_room.data());
    m_rows->setMyUserId(myUserId());
    m_actions = std::make_unique<ChatRoomActionsController>(m_room.data(), ref.read(chatRepositoryProvider), m_userId);
    wireMedia(ref);
    // The inset is read through a callback rather than copied, so the actions get its value at the
    // time they ask, and 0 once the page is gone.
    m_actions->setKeyboardInset([self] { return self ? self->m_keyboardInset : 0.0; });
    // New messages and reactions of the user go to the on-device bots.
    m_handOff = std::make_unique<HallHandOffWiring>(ref);
    // The signal carries the message as it was before the reaction. The loop finds the present one
    // by id, so the hand-off gets both; if the room no longer holds that message, nothing is
    // passed on.
    connect(m_actions.get(), &ChatRoomActionsController::reactionStored, this, [self](const ChatMessage &before) {
        if (!self || !self->m_room || !self->m_room->hasState() || !self->m_handOff)
            return;
        const ChatRoomState &state = self->m_room->current();
        for (const ChatMessage &m : state.messages())
            if (m.id == before.id)
                self->m_handOff->onReactionStored(state.conversation, before, m, self->myUserId());
    });
    {
        RoomSheetServices services;
        services.orvanes = ref.read(orvaneRepositoryProvider);
        services.tasks = ref.read(taskRepositoryProvider);
        services.reminders = ref.read(reminders::reminderRepositoryProvider);
        services.reminderHooks = quickReminderHooks(ref.container());
        services.composer = m_composer;
        // Two levels are tested: that the provider has a value, and that this value names a space.
        // Otherwise the space fields keep their defaults.
        if (const auto current = ref.read(currentOrvaneProvider); current && *current) {
            services.currentOrvaneId = (*current)->id;
            services.currentOrvaneName = (*current)->name;
        }
        m_actions->setSheetServices(std::move(services));
    }
    // The pinned bar follows the actions' pin cursor, the return pill their jumps.
    connect(m_actions.get(), &ChatRoomActionsController::pinIndexChanged, this, [self] {
        if (self && self->m_room && self->m_room->hasState())
            self->updatePins(self->m_room->current());
    });
    connect(m_actions.get(), &ChatRoomActionsController::originChanged, this, &ChatPageController::originChanged);
    // The unread count goes once the unread messages count as seen, and is
    // looked at again when the automatic scroll to the first unread ends.
    connect(m_actions.get(), &ChatRoomActionsController::unreadChanged, this, &ChatPageController::syncJumpUnread);
    connect(m_actions.get(), &ChatRoomActionsController::jumpingChanged, this, &ChatPageController::syncJumpUnread);
    connect(m_rows.get(), &ChatRoomRowModel::dividerChanged, this, &ChatPageController::syncJumpUnread);
    connect(m_actions.get(), &ChatRoomActionsController::multiSelectEntered, this, &ChatPageController::tapList);
    // The first pass is queued, so it runs after build has returned and shows what the room
    // already holds without waiting for its next change. The page may be gone by then, hence the
    // check inside.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->mounted())
                self->onRoom();
        },
        Qt::QueuedConnection);
    // The notifier's own value is just a counter that differs after each build; the page's data is
    // read through its properties.
    return ++m_revision;
}

// Runs on each room change and once after build. A value is tested before an error, so a room that
// has a value is shown whatever hasError says.
void ChatPageController::onRoom()
{
    if (!m_room || !mounted())
        return;
    const auto value = ref().container().read(chatRoomProvider(m_conversationId));
    Mode mode = m_mode;
    // Stays null outside the error branch, so leaving the error state also clears m_error.
    std::exception_ptr error;
    if (const ChatRoomState *state = value.valueOrNull()) {
        mode = Mode::Room;
        updateHeader(*state);
        watchMembers(*state);
        updatePins(*state);
        trackAppends(*state);
        if (m_handOff)
            m_handOff->onRoomState(*state, myUserId(), m_composer && m_composer->sendingCaptionedImages());
        locateFirstUnread();
        // The button follows the rows once they are laid out.
        QMetaObject::invokeMethod(
            this,
            [self = QPointer<ChatPageController>(this)] {
                if (self && self->mounted())
                    self->syncJumpUnread();
            },
            Qt::QueuedConnection);
    } else if (value.hasError()) {
        mode = Mode::Error;
        error = value.error();
    } else {
        mode = Mode::Loading;
    }
    // Exception pointers compare by the object they hold, so a second failure is announced even
    // though the mode is still Error.
    if (mode != m_mode || error != m_error) {
        m_mode = mode;
        m_error = error;
        emit contentChanged();
    }
}

void ChatPageController::updateHeader(const ChatRoomState &state)
{
    const Conversation &c = state.conversation;
    // The header is built afresh each time, so no field of an earlier state can linger, and then
    // compared as a whole to signal only real changes.
    ChatPageHeader h;
    h.title = c.title();
    h.hall = c.isHall();
    h.muted = c.muted;
    h.canSend = c.canSend;
    if (h.hall) {
        h.subtitle = QStringLiteral("岚驿大厅");
        h.spaceId = c.orvane ? c.orvane->id : QString();
        h.avatarSpec = c.orvane && c.orvane->avatar ? *c.orvane->avatar : QString();
        h.hasFiles = true;
        // The colour is keyed by the space; a hall without its space part falls back to the
        // conversation id, so it still gets a ring.
        const QString tinctureKey = h.spaceId.isEmpty() ? c.id : h.spaceId;
        h.ringColor = QColor::fromRgba(guildTincture(tinctureKey));
    } else {
        h.hasPeer = bool(c.peer);
        if (c.peer) {
            h.peerId = c.peer->id;
            h.avatarSpec = c.peer->avatarPreset.value_or(QString());
            // A friend's line is the presence label, drawn by the header itself.
            h.subtitle = c.peer->isFriend ? QString() : QStringLiteral("已不是好友");
        } else {
            h.subtitle = QStringLiteral("已不是好友");
        }
    }
    if (h != m_header) {
        m_header = h;
        emit headerChanged();
    }
}

// A hall's mention labels name the space's members (bots among them) as
// the space's detail lists them.
void ChatPageController::watchMembers(const ChatRoomState &state)
{
    const Conversation &c = state.conversation;
    // Room updates come often, so the id kept in m_memberSpaceId limits this to one subscription
    // for as long as the space stays the same.
    if (!c.isHall() || !c.orvane || c.orvane->id.isEmpty() || c.orvane->id == m_memberSpaceId || !mounted())
        return;
    m_memberSpaceId = c.orvane->id;
    QPointer<ChatPageController> self(this);
    ref().listen(
        orvaneDetailProvider(m_memberSpaceId),
        [self](const AsyncValue<OrvaneDetailValue> &detail) {
            if (!self || !self->m_rows)
                return;
            // While the details have no value the table stays empty, and setting it clears the
            // names given before.
            QHash<QString, QString> names;
            if (const auto *value = detail.valueOrNull()) {
                for (const OrvaneMember &m : value->detail.members)
                    names.insert(m.userId, m.displayName);
            }
            self->m_rows->setMemberNameTable(std::move(names));
        },
        true);
}

// Called on room changes and when the actions move their pin cursor. With no pins the defaults
// remain, so messageId is empty and unpinShown refuses.
void ChatPageController::updatePins(const ChatRoomState &state)
{
    ChatPinnedBarInfo p;
    p.count = int(state.pins.size());
    p.canUnpin = state.conversation.canPin;
    if (p.count > 0) {
        const int cursor = m_actions ? m_actions->pinIndex() : 0;
        // The cursor is turned into an index into the pins, and the label is made from the same
        // cursor and count so that both describe the same pin.
        p.shownIndex = pinShownIndex(cursor, p.count);
        p.label = pinnedBarLabel(cursor, p.count);
        const PinnedMessage &pin = state.pins.at(p.shownIndex);
        p.preview = pin.previewLabel();
        p.messageId = pin.messageId;
    }
    if (p != m_pinned) {
        m_pinned = p;
        emit pinsChanged();
    }
}

bool ChatPageController::isOwn(const QString &senderId, bool pending) const
{
    // A pending row is the user's own whatever its sender says. An empty sender id never matches,
    // so rows without a sender count as someone else's.
    return pending || (m_userId && !senderId.isEmpty() && senderId == *m_userId);
}

// Finds rows that arrived since the last pass. With seen seq 10 and held seq 12, rows up to 10 are
// skipped, 11 and 12 count once, and 12 becomes the new mark.
void ChatPageController::trackAppends(const ChatRoomState &state)
{
    if (!m_room)
        return;
    const RowsView messages = state.rowsView();
    const qint64 seenSeq = m_seenSeq;
    const qint64 nextSeenSeq = std::max(seenSeq, state.heldSeq());
    int othersBelow = 0;
    bool own = false;
    // Only the keys of rows that could still count are kept: a confirmed row
    // at or below the seq seen never counts again (its seq stays), so an older
    // page costs a look at each row and no more.
    QSet<QString> keys;
    for (const ChatMessage &m : messages) {
        const bool pending = m.isPending();
        // Rows older than what was seen are an older page, not an arrival.
        if (!pending && m.seq <= seenSeq)
            continue;
        const QString key = m_room->rowKeyOf(m);
        // A row above the new mark would pass the seq test again next time, so its key is
        // remembered. If seen and held are both 10 and row 12 appears, it counts now and its key
        // stops it from counting on the next pass. Pending rows are kept for the same reason.
        if (pending || m.seq > nextSeenSeq)
            keys.insert(key);
        if (!m_primed || m_seenKeys.contains(key))
            continue;
        if (isOwn(m.sender ? m.sender->id : QString(), pending))
            own = true;
        else
            ++othersBelow;
    }
    // The set is replaced rather than extended, so keys of rows that are gone or now covered by
    // the mark drop out.
    m_seenKeys = std::move(keys);
    m_seenSeq = nextSeenSeq;
    // The first pass only records what is there. An empty cached room stays unprimed, so the fresh
    // rows that follow it are taken as the opening content and not as arrivals.
    if (!m_primed) {
        m_primed = !messages.isEmpty() || !state.conversationFromCache;
        return;
    }
    // The user's own new row scrolls the list from any distance and takes precedence; rows of
    // others move it only when the reader is already at the newest end.
    if (own) {
        emit scrollToNewestRequested(false);
        return;
    }
    if (othersBelow > 0 && m_distance <= kAtNewestSlack)
        emit followNewestRequested();
}

// Gathers scroll, divider and row heights and leaves the decision to jumpToLatestState. It runs
// again whenever one of the connected signals, a scroll or a room update may have changed the
// answer.
void ChatPageController::syncJumpUnread()
{
    if (!m_actions || !m_rows)
        return;
    RowHeightIndex &heights = m_actions->heights();
    JumpToLatestInput in;
    in.offset = m_distance;
    in.unreadSeen = m_actions->unreadSeen();
    in.dividerRow = m_rows->firstUnreadRow();
    in.unreadBelow = m_rows->unreadBelowCount();
    in.rowCount = heights.rowCount();
    // The divider may be absent or lie beyond the rows the height index knows; the edge then keeps
    // its default. Otherwise the padding is added up: a bar of 72 with a bottom of 34 gives 72 + 8
    // + 34 = 114, and divider row 5 asks for edge 6.
    if (in.dividerRow >= 0 && in.dividerRow < in.rowCount)
        in.dividerFarEdge = heights.edgeOf(in.dividerRow + 1, m_barHeight + 8 + barBottom());
    const JumpToLatestState state = jumpToLatestState(in);
    setJump(state.shown, state.count);
}

void ChatPageController::setJump(bool show, int count)
{
    // Both values are stored before the one signal, so a reader never sees a new count with an old
    // visibility.
    if (show == m_showJump && count == m_jumpUnread)
        return;
    m_showJump = show;
    m_jumpUnread = count;
    emit jumpChanged();
}

void ChatPageController::noteScroll(double distanceFromNewest)
{
    // A list pulled past its end can report a negative distance; -12 becomes 0 and counts as being
    // at the newest end.
    m_distance = std::max(0.0, distanceFromNewest);
    if (m_rows)
        m_rows->setAtBottom(m_distance <= kAtNewestSlack);
    syncJumpUnread();
    watchFarHistory(m_distance <= kAtNewestSlack);
}

void ChatPageController::watchFarHistory(bool atNewest)
{
    // Moving away from the newest end, or having no far history left, cancels a wait in progress.
    if (!atNewest || !m_room || !m_room->holdsFarHistory()) {
        if (m_farHistoryTimer)
            m_farHistoryTimer->stop();
        return;
    }
    if (!m_farHistoryTimer) {
        m_farHistoryTimer = Clock::instance().createTimer();
        m_farHistoryTimer->setSingleShot(true);
        QPointer<ChatPageController> self(this);
        // Conditions may have changed during the wait, so they are checked again. If a selection
        // or jump holds the rows, nothing is rescheduled here; the next scroll report at the
        // newest end starts a new wait.
        m_farHistoryTimer->setCallback([self] {
            if (!self || !self->mounted() || !self->m_room || self->m_distance > kAtNewestSlack)
                return;
            // A selection or a jump still names rows back there.
            if (self->m_actions &&
                (self->m_actions->multiSelect() || self->m_actions->originVisible() || self->m_actions->jumping()))
                return;
            // Memory is handed back only when the room reports that it did drop rows.
            if (self->m_room->releaseFarHistory())
                returnFreeMemory();
        });
    }
    // A running wait is not restarted, so small scrolls within the slack don't put the release
    // off.
    if (!m_farHistoryTimer->isActive())
        m_farHistoryTimer->start(kFarHistoryRestMs);
}

void ChatPageController::jumpToLatest()
{
    if (m_actions)
        m_actions->jumpToLatest();
    // Only the count is cleared at once. The button's visibility is left to the scroll reports
    // that follow.
    setJump(m_showJump, 0);
    emit scrollToNewestRequested(true);
}

bool ChatPageController::originVisible() const
{
    return m_actions && m_actions->originVisible();
}

bool ChatPageController::originBelow() const
{
    // Without actions the answer is true, unlike originVisible, which is then false and keeps the
    // pill hidden.
    return !m_actions || m_actions->originBelow();
}

void ChatPageController::returnToOrigin()
{
    if (m_actions)
        m_actions->returnToOriginNow();
}

void ChatPageController::showMessage(const QString &messageId)
{
    if (!messageId.isEmpty() && m_actions)
        m_actions->jumpToInitialMessageNow(messageId);
}

void ChatPageController::tapPinnedBar()
{
    if (m_pinned.count > 0 && m_actions)
        m_actions->jumpToPinnedNow();
}

bool ChatPageController::unpinShown()
{
    // The id comes from the bar as last built, so the pin removed is the one shown. False means
    // there was nothing to unpin or no right to do so, or is the actions' own answer.
    if (!m_actions || m_pinned.messageId.isEmpty() || !m_pinned.canUnpin)
        return false;
    return m_actions->unpinNow(m_pinned.messageId);
}

void ChatPageController::locateFirstUnread()
{
    if (!m_actions || !m_rows)
        return;
    m_actions->resolveFirstUnread(OfflineState::isOffline());
    if (const std::optional<qint64> first = m_actions->firstUnreadSeq()) {
        // The row model is touched only when the seq differs, since this runs on each room update;
        // the scroll to it is scheduled each time.
        if (m_rows->firstUnreadSeq() != *first)
            m_rows->setFirstUnreadSeq(*first);
        m_actions->scheduleAutoLocate();
    }
}

void ChatPageController::openPeerCard()
{
    if (m_header.hasPeer && !m_header.peerId.isEmpty())
        emit peerCardRequested(m_header.peerId);
}

void ChatPageController::openSearch()
{
    closeStickerPanel();
    emit searchRequested(m_conversationId);
}

void ChatPageController::openFiles()
{
    if (!m_header.hasFiles || m_header.spaceId.isEmpty())
        return;
    closeStickerPanel();
    emit filesRequested(m_header.spaceId);
}

void ChatPageController::openSettings()
{
    emit settingsRequested(m_conversationId);
}

void ChatPageController::showAllPins()
{
    if (m_pinned.count > 0)
        emit pinListRequested(m_conversationId);
}

// --- the bottom area

double ChatPageController::panelHeight() const
{
    return panelHeightFor(KeyboardMemory::shared(), m_windowHeight);
}

double ChatPageController::panelSlotHeight() const
{
    // Uses the same five inputs as barBottom, so the slot and the bar are computed from one
    // geometry.
    const PanelGeometry g{m_windowHeight, m_keyboardInset, m_safeBottom, m_stickerPanelOpen, m_panelProgress};
    return panelSlotHeightFor(g, panelHeight());
}

double ChatPageController::barBottom() const
{
    const PanelGeometry g{m_windowHeight, m_keyboardInset, m_safeBottom, m_stickerPanelOpen, m_panelProgress};
    return barBottomFor(g, KeyboardMemory::shared());
}

void ChatPageController::noteWindowHeight(double height)
{
    // Unchanged reports end here, so a layout that measures again after geometryChanged doesn't
    // set off another round.
    if (height == m_windowHeight)
        return;
    m_windowHeight = height;
    emit geometryChanged();
}

void ChatPageController::noteBarHeight(double height)
{
    if (height == m_barHeight)
        return;
    // The new height also enters the divider's edge, at the next syncJumpUnread.
    m_barHeight = height;
    emit geometryChanged();
}

void ChatPageController::setPanelProgress(double progress)
{
    // Kept within 0 to 1. The view writes this while it animates; for changes without motion the
    // controller writes the end value itself.
    progress = clampCrossing(progress, 0, 1);
    if (progress == m_panelProgress)
        return;
    m_panelProgress = progress;
    emit geometryChanged();
}

void ChatPageController::setPanelState(bool open, bool returning)
{
    if (open == m_stickerPanelOpen && returning == m_returning)
        return;
    m_stickerPanelOpen = open;
    m_returning = returning;
    emit panelChanged();
    // The slot height and the bar's bottom depend on the open flag, so the geometry is signalled
    // as well.
    emit geometryChanged();
}

void ChatPageController::closeTray()
{
    if (m_composer && m_composer->trayOpen())
        m_composer->closeTray();
}

void ChatPageController::noteKeyboardMetrics(double inset, double safeBottom)
{
    const bool safeChanged = safeBottom != m_safeBottom;
    m_safeBottom = safeBottom;
    // The safe area can change while the keyboard stands still; that affects only the geometry and
    // must not restart the settle wait.
    if (inset == m_keyboardInset) {
        if (safeChanged)
            emit geometryChanged();
        return;
    }
    m_keyboardInset = inset;
    // Each change of the inset starts the wait over. For a keyboard rising through 120 to 300,
    // only 300 is recorded, 140 ms after the last change.
    if (m_settleTimer)
        m_settleTimer->stop();
    emit geometryChanged();
    // A hidden keyboard has no height worth remembering, so the wait is not started and the
    // recorded height stays.
    if (inset <= 0)
        return;
    if (!m_settleTimer) {
        m_settleTimer = Clock::instance().createTimer();
        m_settleTimer->setSingleShot(true);
        QPointer<ChatPageController> self(this);
        m_settleTimer->setCallback([self] {
            if (!self || !self->mounted())
                return;
            KeyboardMemory::shared().record(self->m_keyboardInset);
            if (self->m_stickerPanelOpen && self->m_returning) {
                // The keyboard has taken the panel's place.
                if (self->m_returnTimer)
                    self->m_returnTimer->stop();
                // The panel goes without motion, because the keyboard already fills its place and
                // an animation would show both moving.
                emit self->panelAnimationRequested(0, true);
                self->setPanelProgress(0);
                self->setPanelState(false, false);
            }
            emit self->geometryChanged();
        });
    }
    m_settleTimer->start(kKeyboardSettleMs);
}

void ChatPageController::toggleStickerPanel()
{
    if (m_stickerPanelOpen) {
        returnToKeyboardFromPanel();
        return;
    }
    if (m_returnTimer)
        m_returnTimer->stop();
    // With the keyboard up, its height is recorded first because panelHeight reads that memory;
    // the panel then appears at full height behind it. With no keyboard the panel slides in
    // instead.
    if (m_keyboardInset > 0) {
        KeyboardMemory::shared().record(m_keyboardInset);
        emit panelAnimationRequested(1, true);
        setPanelProgress(1);
    } else {
        emit panelAnimationRequested(1, false);
    }
    closeTray();
    // The panel is marked open before the input loses focus, so it already holds the space when
    // the keyboard starts to leave.
    setPanelState(true, false);
    emit unfocusInputRequested();
}

// The panel stays open, marked as returning, until the settled keyboard replaces it. A second call
// during that wait closes the panel at once.
void ChatPageController::returnToKeyboardFromPanel()
{
    if (!m_stickerPanelOpen)
        return;
    if (m_returning) {
        closeStickerPanel();
        return;
    }
    setPanelState(true, true);
    emit focusInputRequested();
    if (!m_returnTimer) {
        m_returnTimer = Clock::instance().createTimer();
        m_returnTimer->setSingleShot(true);
        QPointer<ChatPageController> self(this);
        // Covers a keyboard that never appears, as with a hardware one: after 900 ms with no inset
        // the panel closes by itself.
        m_returnTimer->setCallback([self] {
            if (!self || !self->mounted())
                return;
            if (self->m_stickerPanelOpen && self->m_returning && self->m_keyboardInset <= 0)
                self->closeStickerPanel();
        });
    }
    m_returnTimer->start(kPanelReturnMs);
}

void ChatPageController::closeStickerPanel()
{
    // Stopped even if the panel is already closed, so no late callback remains from an earlier
    // return.
    if (m_returnTimer)
        m_returnTimer->stop();
    if (!m_stickerPanelOpen)
        return;
    if (m_keyboardInset > 0) {
        emit panelAnimationRequested(0, true);
        setPanelProgress(0);
    } else {
        // With no keyboard to cover the change the view animates, and progress is left for it to
        // bring down to 0.
        emit panelAnimationRequested(0, false);
    }
    setPanelState(false, false);
}

void ChatPageController::tapList()
{
    // Also runs when multi-select starts, which clears the bottom area in the same way as a tap.
    emit unfocusInputRequested();
    closeTray();
    closeStickerPanel();
}

void ChatPageController::inputTapped()
{
    closeTray();
    if (m_stickerPanelOpen)
        returnToKeyboardFromPanel();
}

// --- lifetime

void ChatPageController::reload()
{
    // Only the room is invalidated; the subscription made in build brings the outcome back through
    // onRoom.
    if (mounted())
        ref().invalidate(chatRoomProvider(m_conversationId));
}

void ChatPageController::wireMedia(Ref &ref)
{
    // The recorder doubles as the sign that the media is already wired, so a second call keeps the
    // existing recorder and player.
    if (m_recorder)
        return;
    RoomMediaParts parts = wireRoomMedia(ref, m_room.data(), m_composer.data());
    m_recorder = std::move(parts.recorder);
    m_player = std::move(parts.player);
}

void ChatPageController::release()
{
    // An empty id means build never ran, so there is nothing to let go of.
    if (m_released || m_conversationId.isEmpty())
        return;
    // Set before any of the calls below, so a call that leads back here returns at once.
    m_released = true;
    // No recording outlives its page, and the player stops.
    if (m_recorder)
        m_recorder->leave();
    if (m_player)
        m_player->leave();
    // The timers stop here because disposal can come before destruction, and they must not fire in
    // between.
    if (m_settleTimer)
        m_settleTimer->stop();
    if (m_returnTimer)
        m_returnTimer->stop();
    if (m_farHistoryTimer)
        m_farHistoryTimer->stop();
    releaseActiveConversation(m_conversationId);
}

} // namespace orvane::chat
