/*
 * Carries out what the user does to the messages of one chat room: it builds the message menu,
 * runs its choices, sends stickers and task cards, and opens the pickers and sheets. Reads go
 * through state() and messageOf(); changes go out through the room controller, the composer or the
 * repository. The methods ending in Now start the matching coroutine through runAction with the
 * shared m_acting. Either this object or the room may be destroyed while a coroutine waits, so
 * QPointers are checked before members are used again. Row heights are rebuilt lazily after the
 * room reports a change.
 */
#include "features/chat/application/room/actions/room_actions_controller.h"

#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "features/chat/application/room/actions/reaction_rules.h"
#include "features/chat/application/room/actions/room_viewport.h"
#include "features/chat/domain/chat_emoji.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUuid>
#include <algorithm>
#include <qcoro/qcorosignal.h>

namespace orvane::chat {

// The room may be null and me may be unset; the methods below check for both where they depend on
// them. For each list model the first function names the row's identity and the map names the
// roles QML reads.
ChatRoomActionsController::ChatRoomActionsController(ChatRoomController *room, std::shared_ptr<ChatRepository> repo,
                                                     std::optional<QString> me, QObject *parent)
    : QObject(parent), m_room(room), m_repo(std::move(repo)), m_me(std::move(me)),
      m_menuEntries([](const MessageMenuRow &r) { return r.value; },
                    {{"value", [](const MessageMenuRow &r) { return QVariant(r.value); }},
                     {"label", [](const MessageMenuRow &r) { return QVariant(r.label); }},
                     {"icon", [](const MessageMenuRow &r) { return QVariant(r.icon); }},
                     {"destructive", [](const MessageMenuRow &r) { return QVariant(r.destructive); }}}),
      m_pinRows([](const PinListRow &r) { return r.messageId; },
                {{"messageId", [](const PinListRow &r) { return QVariant(r.messageId); }},
                 {"index", [](const PinListRow &r) { return QVariant(r.index); }},
                 {"pinTitle", [](const PinListRow &r) { return QVariant(r.title); }},
                 {"pinSubtitle", [](const PinListRow &r) { return QVariant(r.subtitle); }}})
{
    // The actions mark thresholds and results with the device's haptics.
    connect(this, &ChatRoomActionsController::haptic, this, [](const QString &kind) {
        // Any kind other than "light" plays the selection click, so a new kind needs its own case
        // here.
        Haptics::play(kind == QLatin1String("light") ? Haptics::Kind::lightImpact : Haptics::Kind::selectionClick);
    });
    connect(&m_stickers, &StickerPickerController::picked, this, [this](const QString &key) { sendStickerNow(key); });
    if (m_room) {
        // Changed rows only raise the flag; the work waits for syncRows, so a burst of changes
        // costs one rebuild. The broader changed signal also covers pins, so it refreshes the pin
        // rows at once.
        connect(m_room, &ChatRoomController::rowsChanged, this, [this] { m_rowsDirty = true; });
        connect(m_room, &ChatRoomController::changed, this, [this] {
            m_rowsDirty = true;
            refreshPinRows();
        });
    }
}

ChatRoomActionsController::~ChatRoomActionsController() = default;

// The pointer is borrowed from the room and is null without a room or before it has state. Use it
// before a co_await and copy out what is needed later, as muteMember does with the hall's id.
const ChatRoomState *ChatRoomActionsController::state() const
{
    if (!m_room || !m_room->hasState())
        return nullptr;
    return &m_room->current();
}

// Hands out a copy, so a coroutine can keep using the message after the room's rows have changed.
// None for an id that no row has.
std::optional<ChatMessage> ChatRoomActionsController::messageOf(const QString &messageId) const
{
    const ChatRoomState *s = state();
    if (!s || !s->rows)
        return std::nullopt;
    if (const ChatMessage *m = s->rows->find(messageId))
        return *m;
    return std::nullopt;
}

AlbumMap ChatRoomActionsController::albums() const
{
    const ChatRoomState *s = state();
    return s ? albumsOf(s->rowsView()) : AlbumMap();
}

// The wait doubles with each failure in a row: 1 s, 2 s, 4 s, 8 s, 16 s, then 30 s, since the
// sixth step's 32 s is capped. Limiting the shift to 5 keeps large counts from overflowing.
qint64 olderPageRetryDelayMs(int failures)
{
    if (failures <= 0)
        return 0;
    return std::min<qint64>(30'000, qint64(1000) << std::min(failures - 1, 5));
}

// The distance is four viewports, with a floor of 240 px: a height of 800 gives 3200, while
// anything under 60, such as a view not laid out yet, gives 240.
double olderPageAheadPx(double viewportHeight)
{
    constexpr double kNearestPx = 240;
    constexpr double kViewsAhead = 4;
    return std::max(kNearestPx, kViewsAhead * viewportHeight);
}

// Needs m_room to be set. A success clears the failure count, so the next failure starts again at
// the shortest wait.
QCoro::Task<> ChatRoomActionsController::pageOlderFromScroll()
{
    QPointer<ChatRoomActionsController> self(this);
    try {
        co_await m_room->loadOlder();
        if (self)
            self->m_olderFailures = 0;
    } catch (const ApiException &) {
        // The count goes up before the delay is computed, so the first failure waits 1 s and not
        // 0. The retry time is on the monotonic clock, which a change of the system time does not
        // move.
        if (self) {
            ++self->m_olderFailures;
            self->m_olderRetryAtMs = Clock::instance().monotonicMs() + olderPageRetryDelayMs(self->m_olderFailures);
        }
        // Rethrown even when this object is gone, so whoever awaits the page still learns of the
        // failure.
        throw;
    }
}

Instant ChatRoomActionsController::now() const
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

int ChatRoomActionsController::pinCount() const
{
    const ChatRoomState *s = state();
    return s ? int(s->pins.size()) : 0;
}

// ---- row heights ----

void ChatRoomActionsController::syncRows()
{
    // Everything that reads or writes m_heights through this class comes by here first, so a clean
    // flag makes the call nearly free.
    if (!m_rowsDirty)
        return;
    m_rowsDirty = false;
    const ChatRoomState *s = state();
    QList<RowSlot> rowSlots;
    if (s && s->rows) {
        const RowsView messages = s->rowsView();
        QSet<QString> members;
        const AlbumMap map = albumsOf(messages);
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Starts at 1 because an album's first message stands for the whole album. For an
            // album a, b, c only b and c are marked as members.
            for (qsizetype i = 1; i < it->size(); ++i)
                members.insert(it->at(i).id);
        }
        rowSlots.reserve(messages.size());
        // Walks backwards, so the last message gets the first slot. The height index therefore
        // counts from the end of the conversation.
        for (qsizetype i = messages.size() - 1; i >= 0; --i) {
            const ChatMessage &m = messages[i];
            rowSlots.append({m_room->rowKeyOf(m), m.id, members.contains(m.id)});
        }
    }
    // Also runs without state: the empty list then replaces the slots of the earlier rows.
    m_heights.setRows(rowSlots);
}

RowHeightIndex &ChatRoomActionsController::heights()
{
    syncRows();
    return m_heights;
}

void ChatRoomActionsController::noteRowHeight(const QString &rowKey, double height)
{
    // The rows are brought up to date first, so that the height is stored against the current
    // slots and not against a list about to be replaced.
    syncRows();
    m_heights.setHeight(rowKey, height);
}

// ---- message menu ----

void ChatRoomActionsController::openMenu(const QString &messageId)
{
    // The menu is built in locals, starting from "no menu". An id without a row, or a message that
    // has no menu, therefore ends in an empty list and a cleared message id, and menuChanged still
    // goes out.
    const std::optional<ChatMessage> message = messageOf(messageId);
    std::vector<MessageMenuRow> rows;
    MenuKind kind = MenuKind::None;
    bool reactions = false;
    bool own = false;
    if (message && state()) {
        switch (messageMenuKind(*message)) {
        case MessageMenuKind::failedSheet:
            // A message that failed to send gets its own entries and no reaction bar, as the flags
            // keep their false defaults.
            kind = MenuKind::FailedSheet;
            for (const FailedRowEntry &e : failedRowEntries())
                rows.push_back({e.value, e.label, e.icon, e.destructive});
            break;
        case MessageMenuKind::menu: {
            kind = MenuKind::Menu;
            // The input points into the room's state and at the local message copy, so it must not
            // outlive this call.
            MessageMenuInput input;
            input.conversation = &state()->conversation;
            input.message = &*message;
            input.me = m_me;
            input.pinned = m_room->isPinned(message->id);
            input.now = now();
            for (const MessageMenuEntry &e : messageMenuEntries(input))
                rows.push_back({e.value, e.label, e.icon, e.destructive});
            reactions = showsReactionBar(*message, m_me);
            own = isOwnMessage(*message, m_me);
            break;
        }
        case MessageMenuKind::none:
            break;
        }
    }
    // Rows, kind, flags and id are all stored before the signal, so a listener never sees the
    // entries of one message with the id of another.
    m_menuEntries.apply(rows);
    m_menuKind = kind;
    m_menuShowsReactions = reactions;
    m_menuOwn = own;
    m_menuMessageId = kind == MenuKind::None ? QString() : messageId;
    emit menuChanged();
}

// The same rows as the model's, as plain maps for a sheet that takes a list. The name puts "menu-"
// before the value, which gives each item a stable identifier.
QVariantList ChatRoomActionsController::menuItems() const
{
    QVariantList out;
    for (const MessageMenuRow &r : m_menuEntries.rows()) {
        out.append(QVariantMap{{QStringLiteral("value"), r.value},
                               {QStringLiteral("label"), r.label},
                               {QStringLiteral("icon"), r.icon},
                               {QStringLiteral("destructive"), r.destructive},
                               {QStringLiteral("name"), QStringLiteral("menu-") + r.value}});
    }
    return out;
}

QStringList ChatRoomActionsController::myReactionKeys(const QString &messageId) const
{
    QStringList out;
    const std::optional<ChatMessage> message = messageOf(messageId);
    // Without a known user no reaction can be mine, so the list is empty.
    if (!message || !m_me)
        return out;
    for (const ChatReactionGroup &g : message->reactions) {
        if (g.mine(*m_me))
            out << g.reaction.key;
    }
    return out;
}

// True means the choice was dealt with here; false covers unknown values, the entries left to the
// caller and actions that could not start.
bool ChatRoomActionsController::chooseMenuValue(const QString &messageId, const QString &value)
{
    // Reactions share the menu's value channel behind a prefix of six characters; mid(6) leaves
    // the bare reaction key. This test comes first because such values are not menu keys.
    if (value.startsWith(QLatin1String("react:")))
        return toggleReactionNow(messageId, value.mid(6));
    const std::optional<MessageMenuKey> key = parseMessageMenuValue(value);
    if (!key)
        return false;
    switch (*key) {
    case MessageMenuKey::copy:
        return copyMessage(messageId);
    case MessageMenuKey::multiSelect:
        enterMultiSelect(messageId);
        return true;
    // Both entries take one path: togglePin looks up whether the message is pinned when it runs,
    // so the direction comes from the room's state and not from the entry chosen.
    case MessageMenuKey::pin:
    case MessageMenuKey::unpin:
        return togglePinNow(messageId);
    case MessageMenuKey::hide:
        return hideNow(messageId);
    case MessageMenuKey::recall:
        return recallNow(messageId);
    case MessageMenuKey::task:
        return openTaskOf(messageId);
    // Not carried out here; false hands them back to the caller. A forward, for instance, first
    // needs a conversation from openForwardPicker.
    case MessageMenuKey::forward:
    case MessageMenuKey::remind:
    case MessageMenuKey::report:
    case MessageMenuKey::mute:
        break;
    }
    return false;
}

bool ChatRoomActionsController::copyMessage(const QString &messageId)
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message)
        return false;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(message->text());
    // The result tells whether the message was found, not whether there was a clipboard to take
    // its text.
    return true;
}

// False when the message is gone, carries no task card, or its card has an empty task id, which
// openTask turns down.
bool ChatRoomActionsController::openTaskOf(const QString &messageId)
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message)
        return false;
    const std::optional<ChatTaskCard> card = message->taskCard();
    return card && openTask(card->taskId);
}

bool ChatRoomActionsController::openTask(const QString &taskId)
{
    if (taskId.isEmpty())
        return false;
    emit taskOpenRequested(taskId);
    return true;
}

bool ChatRoomActionsController::createDirectTask()
{
    const ChatRoomState *s = state();
    // Only a conversation with a known peer qualifies; the task page is left to whoever listens to
    // the signal.
    if (!s || !s->conversation.peer || s->conversation.peer->id.isEmpty())
        return false;
    emit directTaskRequested(s->conversation.peer->id);
    return true;
}

QString ChatRoomActionsController::reminderTitleOf(const QString &messageId) const
{
    // Like the three lookups after it, gives an empty text when the message is no longer among the
    // rows.
    const std::optional<ChatMessage> message = messageOf(messageId);
    return message ? reminderTitle(*message) : QString();
}

QString ChatRoomActionsController::previewOf(const QString &messageId) const
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    return message ? chatMessagePreview(*message) : QString();
}

QString ChatRoomActionsController::muteTitleOf(const QString &messageId) const
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    return message ? muteSheetTitle(*message) : QString();
}

QString ChatRoomActionsController::senderIdOf(const QString &messageId) const
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    return message && message->sender ? message->sender->id : QString();
}

bool ChatRoomActionsController::openSenderCard(const QString &messageId)
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    const ChatRoomState *s = state();
    if (!message || !s)
        return false;
    // Identity comes from the composer here and not from m_me. While it is unknown,
    // senderCardTarget is asked with no own id.
    ChatComposerController *composer = m_services.composer;
    const std::optional<ChatUser> me = composer ? composer->me() : std::nullopt;
    const std::optional<QString> myId = me ? std::optional<QString>(me->id) : std::nullopt;
    const std::optional<QString> target = senderCardTarget(*message, m_multiSelect, myId);
    if (!target)
        return false;
    emit userCardRequested(*target, s->conversation.isHall());
    return true;
}

// The strings are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
QCoro::Task<> ChatRoomActionsController::sendBotCommand(QString botUserId, QString text)
{
    ChatComposerController *composer = m_services.composer;
    if (!composer || !m_room || text.isEmpty())
        co_return;
    const std::optional<ChatUser> me = composer->me();
    if (!me)
        co_return;
    // Sender, mentions and room pointer are copied into the coroutine before it waits, so nothing
    // after this reads a member of this object. The bot is the one user mentioned.
    QPointer<ChatRoomController> room = m_room;
    const ChatUser sender = *me;
    const QStringList mentions{botUserId};
    co_await room->sendText(text, sender, mentions);
}

bool ChatRoomActionsController::sendBotCommandNow(const QString &botUserId, const QString &text)
{
    return runAction(m_acting, this, &ChatRoomActionsController::sendBotCommand, botUserId, text);
}

void ChatRoomActionsController::discardFailed(const QString &rowKey)
{
    if (!m_room)
        return;
    const std::optional<ChatMessage> row = m_room->rowOfKey(rowKey);
    // The key may name a row that has meanwhile been sent, so the failed mark is checked again; a
    // row without it is left alone.
    if (!row || !row->failed)
        return;
    m_room->discard(*row);
    // Holds one row only: discarding a second replaces the first, and undo then brings back just
    // the latest.
    m_discarded = *row;
    emit discardChanged();
}

void ChatRoomActionsController::undoDiscard()
{
    if (!m_discarded)
        return;
    if (m_room)
        m_room->restore(*m_discarded);
    // Cleared even when the room is gone, so one discard can be undone once at most.
    m_discarded.reset();
    emit discardChanged();
}

bool ChatRoomActionsController::retryFailed(const QString &rowKey)
{
    return m_room && m_room->retryRow(rowKey);
}

// ---- hide, recall, pins, mutes ----

QCoro::Task<> ChatRoomActionsController::hideMessage(QString messageId)
{
    QPointer<ChatRoomActionsController> self(this);
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message)
        co_return;
    const AlbumMap map = albums();
    // When the id is a key of the album map, all of the album's messages are hidden, otherwise
    // just this one. The list is copied before the loop because hiding may change the rows it came
    // from.
    const QList<ChatMessage> targets = map.contains(messageId) ? map.value(messageId) : QList<ChatMessage>{*message};
    for (const ChatMessage &m : targets) {
        // Checked again in each round, since the controller or the room may have gone during the
        // previous wait. Messages go one at a time; an error ends the loop and leaves the earlier
        // ones hidden.
        if (!self || !self->m_room)
            co_return;
        QPointer<ChatRoomController> room = self->m_room;
        co_await room->hide(m);
    }
}

QCoro::Task<> ChatRoomActionsController::recallMessage(QString messageId)
{
    QPointer<ChatRoomActionsController> self(this);
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message)
        co_return;
    const AlbumMap map = albums();
    // Albums are recalled as a whole, in the same way as in hideMessage. An error partway leaves
    // the first messages recalled and the rest untouched.
    const QList<ChatMessage> targets = map.contains(messageId) ? map.value(messageId) : QList<ChatMessage>{*message};
    for (const ChatMessage &m : targets) {
        if (!self || !self->m_room)
            co_return;
        QPointer<ChatRoomController> room = self->m_room;
        co_await room->recall(m);
    }
}

QCoro::Task<> ChatRoomActionsController::togglePin(QString messageId)
{
    QPointer<ChatRoomActionsController> self(this);
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message || !m_room)
        co_return;
    // Read before waiting, so the request asks for the opposite of the state at the moment of the
    // choice.
    const bool pinned = m_room->isPinned(messageId);
    QPointer<ChatRoomController> room = m_room;
    try {
        co_await room->setPinned(*message, !pinned);
    } catch (const ApiException &e) {
        // Swaps the service's error for the one pinFailure makes for pins. Throwing also skips the
        // haptic below, which marks a success only.
        throw pinFailure(e);
    }
    if (self)
        emit self->haptic(QStringLiteral("light"));
}

// Works from the id alone, without the lookup togglePin does, so a pinned message need not be
// among the loaded rows.
QCoro::Task<> ChatRoomActionsController::unpinPinned(QString messageId)
{
    QPointer<ChatRoomActionsController> self(this);
    if (!m_room)
        co_return;
    QPointer<ChatRoomController> room = m_room;
    try {
        co_await room->unpinById(messageId);
    } catch (const ApiException &e) {
        throw pinFailure(e);
    }
    if (self)
        emit self->haptic(QStringLiteral("light"));
}

QCoro::Task<> ChatRoomActionsController::muteMember(QString userId, int minutes)
{
    const ChatRoomState *s = state();
    if (!s || !s->conversation.orvane || !m_repo)
        co_return;
    // The hall's id and the repository are copied to locals, so the state may change or this
    // object go away during the request. Without a hall the action ends quietly.
    const QString orvaneId = s->conversation.orvane->id;
    const auto repo = m_repo;
    co_await repo->muteMember(orvaneId, userId, minutes);
}

bool ChatRoomActionsController::hideNow(const QString &messageId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::hideMessage, messageId);
}

bool ChatRoomActionsController::recallNow(const QString &messageId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::recallMessage, messageId);
}

bool ChatRoomActionsController::togglePinNow(const QString &messageId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::togglePin, messageId);
}

bool ChatRoomActionsController::unpinNow(const QString &messageId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::unpinPinned, messageId);
}

bool ChatRoomActionsController::muteNow(const QString &userId, int minutes)
{
    return runAction(m_acting, this, &ChatRoomActionsController::muteMember, userId, minutes);
}

// ---- reactions ----

bool ChatRoomActionsController::isPulsing(const QString &messageId) const
{
    // m_pulseId is empty between pulses, so without the first test an empty id would count as
    // pulsing.
    return !messageId.isEmpty() && m_pulseId == messageId && m_pulseSerial >= 1;
}

QVariantMap ChatRoomActionsController::clusterOf(const QString &messageId) const
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    // A missing message is treated as one without reactions, which gives total 0 and no keys. The
    // keys are the drawn emoji, three at most, while the total and the accessible text cover all
    // groups.
    const ClusterView v =
        clusterView(message ? message->reactions : QList<ChatReactionGroup>(), m_me.value_or(QString()));
    QStringList keys;
    for (const ChatReactionGroup &g : v.shown)
        keys << chatEmojiKey(g.reaction.emoji);
    return {{QStringLiteral("keys"), keys},
            {QStringLiteral("total"), v.total},
            {QStringLiteral("mine"), v.mine},
            {QStringLiteral("showTotal"), v.showTotal},
            {QStringLiteral("accessibleText"), v.accessibleName}};
}

QVariantList ChatRoomActionsController::reactionSheetItems(const QString &messageId) const
{
    QVariantList out;
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message)
        return out;
    for (const ReactionSheetEntry &e : reactionSheetEntries(message->reactions, m_me.value_or(QString())))
        out.append(QVariantMap{{QStringLiteral("value"), e.reactionKey},
                               {QStringLiteral("label"), e.label},
                               {QStringLiteral("subtitle"), e.detail}});
    return out;
}

QCoro::Task<> ChatRoomActionsController::toggleReaction(QString messageId, QString reactionKey)
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    const std::optional<ChatReaction> reaction = ChatReaction::parse(reactionKey);
    if (!message || !reaction || !m_me || !m_room)
        co_return;
    // Haptic and pulse come before the request, so the tap is answered without waiting for the
    // service.
    emit haptic(QStringLiteral("selection"));
    // The old timer goes first, or it would end the new pulse early: with taps at 0 and 500 ms,
    // the first timer would fire at 900 ms and cut the second pulse to 400 ms.
    m_pulseTimer.reset();
    m_pulseId = messageId;
    ++m_pulseSerial;
    emit pulseChanged();
    QPointer<ChatRoomActionsController> guard(this);
    m_pulseTimer = singleShot(kReactionPulseMs, [guard] {
        if (!guard)
            return;
        guard->m_pulseId.clear();
        // The serial moves at the end of a pulse as well as at its start, so each toggle left to
        // run out raises it by two.
        ++guard->m_pulseSerial;
        emit guard->pulseChanged();
    });
    QPointer<ChatRoomController> room = m_room;
    const QString me = *m_me;
    co_await room->toggleReaction(*message, *reaction, me);
    // Reached only when the room's call did not throw. The message passed on is the copy taken
    // before the toggle, so its reactions are the old ones.
    if (guard)
        emit guard->reactionStored(*message);
}

bool ChatRoomActionsController::toggleReactionNow(const QString &messageId, const QString &reactionKey)
{
    return runAction(m_acting, this, &ChatRoomActionsController::toggleReaction, messageId, reactionKey);
}

// ---- pickers and the sheets of the menu ----

ForwardPickerController *ChatRoomActionsController::openForwardPicker()
{
    const ChatRoomState *s = state();
    if (!s || !m_repo)
        return nullptr;
    // The picker belongs to this controller until releaseSheet frees it. The conversation's id
    // lets the picker mark the row of the room the user is already in.
    auto *picker = new ForwardPickerController(m_repo, s->conversation.id, this);
    picker->start();
    return picker;
}

MentionPickerController *ChatRoomActionsController::openMentionPicker()
{
    const ChatRoomState *s = state();
    // Mentions need a hall and the service that knows its members; a direct chat gets no picker.
    if (!s || !s->conversation.isHall() || !s->conversation.orvane || !m_services.orvanes)
        return nullptr;
    auto *picker = new MentionPickerController(m_services.orvanes, s->conversation.orvane->id, m_me.value_or(QString()),
                                               isHallManager(s->conversation), this);
    picker->start();
    return picker;
}

namespace {

struct PickerSpace {
    QString id, name;
};

// The conversation's own hall comes first; the current one from the services fills in whatever is
// empty. In a direct chat without a hall both id and name come from there. None if either is still
// empty.
std::optional<PickerSpace> taskPickerSpaceOf(const ChatRoomState *s, const RoomSheetServices &services)
{
    QString id, name;
    if (s && s->conversation.orvane) {
        id = s->conversation.orvane->id;
        name = s->conversation.orvane->name;
    }
    if (id.isEmpty() && services.currentOrvaneId)
        id = *services.currentOrvaneId;
    if (name.isEmpty())
        name = services.currentOrvaneName;
    if (id.isEmpty() || name.isEmpty())
        return std::nullopt;
    return PickerSpace{id, name};
}

} // namespace

TaskPickerController *ChatRoomActionsController::openTaskPicker()
{
    const std::optional<PickerSpace> space = taskPickerSpaceOf(state(), m_services);
    // Having no space is reported to the user, while a missing task service just yields no picker.
    if (!space) {
        ActionFeedback::reportError(std::make_exception_ptr(noOrvaneFailure()));
        return nullptr;
    }
    if (!m_services.tasks)
        return nullptr;
    auto *picker = new TaskPickerController(m_services.tasks, space->id, this);
    picker->start();
    return picker;
}

QString ChatRoomActionsController::taskPickerSubtitle() const
{
    // Uses the same lookup as openTaskPicker, so the name shown belongs to the space whose tasks
    // are listed.
    const std::optional<PickerSpace> space = taskPickerSpaceOf(state(), m_services);
    return space ? QStringLiteral("来自「") + space->name + QStringLiteral("」") : QString();
}

QuickReminderController *ChatRoomActionsController::openQuickReminder(const QString &messageId)
{
    const ChatRoomState *s = state();
    const std::optional<ChatMessage> message = messageOf(messageId);
    // Everything the reminder refers to is copied from the message now, so the sheet does not
    // depend on the row staying in the room.
    if (!s || !message || !m_services.reminders)
        return nullptr;
    Haptics::play(Haptics::Kind::selectionClick);
    return new QuickReminderController(m_services.reminders, m_services.reminderHooks, s->conversation.id,
                                       s->conversation.title(), reminderTitle(*message), message->id,
                                       reminderSenderName(*message), this);
}

void ChatRoomActionsController::releaseSheet(QObject *sheet)
{
    // Frees only objects this controller owns and ignores others, null included. deleteLater waits
    // for the event loop, so a sheet may be released from a handler of its own signal.
    if (sheet && sheet->parent() == this)
        sheet->deleteLater();
}

void ChatRoomActionsController::addMentionTarget(const QString &userId, const QString &name, bool isBot)
{
    ChatComposerController *composer = m_services.composer;
    if (!composer || userId.isEmpty())
        return;
    composer->addMentionTarget(userId, name, isBot);
    // The focus request follows the added mention, so that typing can go on right behind it.
    emit composer->focusRequested();
}

QVariantList ChatRoomActionsController::muteDurationItems() const
{
    QVariantList out;
    for (const MuteDuration &d : muteDurations()) {
        out.append(QVariantMap{{QStringLiteral("value"), d.minutes},
                               {QStringLiteral("label"), d.label},
                               {QStringLiteral("icon"), QStringLiteral("timer")}});
    }
    return out;
}

QString ChatRoomActionsController::muteMessage() const
{
    return QString::fromUtf8(kMuteSheetMessage);
}

QString ChatRoomActionsController::discardedNote() const
{
    return QString::fromUtf8(kDiscardedNote);
}

void ChatRoomActionsController::showDiscardedUndo()
{
    // The undo button can outlive the room's page, so the callback holds a guarded pointer and
    // does nothing once the controller is gone.
    QPointer<ChatRoomActionsController> self(this);
    OrvaneSnackbar::show(
        discardedNote(),
        [self] {
            if (self)
                self->undoDiscard();
        },
        QStringLiteral("delete"));
}

QCoro::Task<> ChatRoomActionsController::sendSticker(QString key)
{
    std::optional<StickerRef> sticker;
    // The key is tried as an emoji first and then as a named sticker; a key that is neither sends
    // nothing.
    if (const std::optional<ChatEmoji> emoji = parseChatEmoji(key))
        sticker = StickerRef(*emoji);
    else if (const std::optional<ChatSticker> named = parseChatSticker(key))
        sticker = StickerRef(*named);
    ChatComposerController *composer = m_services.composer;
    if (!sticker || !composer || !m_room)
        co_return;
    const std::optional<ChatUser> me = composer->me();
    if (!me)
        co_return;
    // From here on the composer is changed, so all checks stand above: a sticker that cannot be
    // sent leaves the mentions and the quote in place.
    const auto [mentions, mentionAll] = composer->takeMentionsForSend();
    const std::optional<ChatMessage> quote = composer->quote();
    // The quote was copied in the line above; clearing it first would lose the reply.
    composer->clearQuoteAfterSend();
    if (composer->trayOpen())
        composer->closeTray();
    emit haptic(QStringLiteral("light"));
    std::optional<ChatReplySummary> replyTo;
    std::optional<QString> replyToId;
    if (quote) {
        // The summary goes along with the id so that the room has the quoted content at hand and
        // not just a reference.
        replyTo = ChatReplySummary::fromMessage(*quote);
        replyToId = quote->id;
    }
    QPointer<ChatRoomController> room = m_room;
    co_await room->sendSticker(*sticker, *me, mentionAll, mentions, replyTo, replyToId);
}

bool ChatRoomActionsController::sendStickerNow(const QString &key)
{
    return runAction(m_acting, this, &ChatRoomActionsController::sendSticker, key);
}

QCoro::Task<> ChatRoomActionsController::sendTaskCard(QString taskId)
{
    QPointer<ChatRoomActionsController> self(this);
    ChatComposerController *composer = m_services.composer;
    if (!composer || !m_room || taskId.isEmpty())
        co_return;
    // As in sendSticker, the mentions and quote are used up before the request. The quote travels
    // as an id only, and no sender is needed.
    const auto [mentions, mentionAll] = composer->takeMentionsForSend();
    const std::optional<ChatMessage> quote = composer->quote();
    composer->clearQuoteAfterSend();
    const std::optional<QString> replyToId = quote ? std::optional<QString>(quote->id) : std::nullopt;
    QPointer<ChatRoomController> room = m_room;
    co_await room->sendTaskCard(taskId, mentionAll, mentions, replyToId);
    // Felt after the card has been sent, whereas a sticker's haptic comes before its request.
    if (self)
        emit self->haptic(QStringLiteral("light"));
}

bool ChatRoomActionsController::sendTaskCardNow(const QString &taskId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::sendTaskCard, taskId);
}

// ---- sheets ----

QString ChatRoomActionsController::settingsTitle() const
{
    const ChatRoomState *s = state();
    return s ? settingsSheetTitle(s->conversation) : QString();
}

QList<SettingsRow> ChatRoomActionsController::settingsRows(bool pinned) const
{
    const ChatRoomState *s = state();
    return s ? conversationSettingsRows(s->conversation, pinned) : QList<SettingsRow>();
}

QVariantList ChatRoomActionsController::settingsSection(bool pinned, int section) const
{
    QVariantList rows;
    for (const SettingsRow &row : settingsRows(pinned)) {
        // Picks one section's rows out of the full list and keeps their order; a section without
        // rows gives an empty list.
        if (row.section == section)
            rows.append(QVariant::fromValue(row));
    }
    return rows;
}

QString ChatRoomActionsController::clearHistoryMessage() const
{
    const ChatRoomState *s = state();
    return s ? clearHistoryConfirmMessage(s->conversation) : QString();
}

bool ChatRoomActionsController::clearHistoryNow()
{
    // The coroutine is the room's own, so it runs on the room and not on this object. Without a
    // room the test before it gives false and nothing starts.
    return m_room && runAction(m_acting, m_room.data(), &ChatRoomController::clearHistory);
}

bool ChatRoomActionsController::setMutedNow(bool muted)
{
    return m_room && runAction(m_acting, m_room.data(), &ChatRoomController::setMuted, muted);
}

HallMutesController *ChatRoomActionsController::openHallMutes()
{
    const ChatRoomState *s = state();
    if (!s || !s->conversation.orvane || !m_repo)
        return nullptr;
    // The previous controller is dropped first, so at most one is current.
    closeHallMutes();
    m_hallMutes = new HallMutesController(m_repo, s->conversation.orvane->id, this);
    m_hallMutes->start();
    return m_hallMutes;
}

void ChatRoomActionsController::closeHallMutes()
{
    if (m_hallMutes)
        m_hallMutes->deleteLater();
    // Cleared at once although the object lives until the event loop deletes it, so openHallMutes
    // can store a new one straight away.
    m_hallMutes = nullptr;
}

} // namespace orvane::chat
