#include "features/chat/application/room/actions/room_actions_controller.h"

#include "core/logging/app_logger.h"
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
constexpr int kAutoLocateWaits = 8;
constexpr int kAutoLocateWaitMs = 120;
constexpr int kAutoLocatePages = 20;
constexpr double kDividerAlignment = 0.3;
constexpr int kDividerScrollMs = 200;
constexpr int kAutoLocateFrames = 3;
constexpr int kFrameWaitMs = 16;
constexpr double kOlderPageNearPx = 240;
constexpr qint64 kSearchKeyboardWaitUs = 600'000;
constexpr int kSearchKeyboardStepMs = 32;

QString freshKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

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
        Haptics::play(kind == QLatin1String("light") ? Haptics::Kind::lightImpact : Haptics::Kind::selectionClick);
    });
    connect(&m_stickers, &StickerPickerController::picked, this, [this](const QString &key) { sendStickerNow(key); });
    if (m_room) {
        connect(m_room, &ChatRoomController::rowsChanged, this, [this] { m_rowsDirty = true; });
        connect(m_room, &ChatRoomController::changed, this, [this] {
            m_rowsDirty = true;
            refreshPinRows();
        });
    }
}

ChatRoomActionsController::~ChatRoomActionsController() = default;

const ChatRoomState *ChatRoomActionsController::state() const
{
    if (!m_room || !m_room->hasState())
        return nullptr;
    return &m_room->current();
}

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
    return s ? albumsOf(s->messages()) : AlbumMap();
}

qint64 olderPageRetryDelayMs(int failures)
{
    if (failures <= 0)
        return 0;
    return std::min<qint64>(30'000, qint64(1000) << std::min(failures - 1, 5));
}

QCoro::Task<> ChatRoomActionsController::pageOlderFromScroll()
{
    QPointer<ChatRoomActionsController> self(this);
    try {
        co_await m_room->loadOlder();
        if (self)
            self->m_olderFailures = 0;
    } catch (const ApiException &) {
        if (self) {
            ++self->m_olderFailures;
            self->m_olderRetryAtMs = Clock::instance().monotonicMs() + olderPageRetryDelayMs(self->m_olderFailures);
        }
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
    if (!m_rowsDirty)
        return;
    m_rowsDirty = false;
    const ChatRoomState *s = state();
    QList<RowSlot> rowSlots;
    if (s && s->rows) {
        const QList<ChatMessage> messages = s->messages();
        QSet<QString> members;
        const AlbumMap map = albumsOf(messages);
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            for (qsizetype i = 1; i < it->size(); ++i)
                members.insert(it->at(i).id);
        }
        rowSlots.reserve(messages.size());
        for (qsizetype i = messages.size() - 1; i >= 0; --i) {
            const ChatMessage &m = messages[i];
            rowSlots.append({m_room->rowKeyOf(m), m.id, members.contains(m.id)});
        }
    }
    m_heights.setRows(rowSlots);
}

RowHeightIndex &ChatRoomActionsController::heights()
{
    syncRows();
    return m_heights;
}

void ChatRoomActionsController::noteRowHeight(const QString &rowKey, double height)
{
    syncRows();
    m_heights.setHeight(rowKey, height);
}

// ---- message menu ----

void ChatRoomActionsController::openMenu(const QString &messageId)
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    std::vector<MessageMenuRow> rows;
    MenuKind kind = MenuKind::None;
    bool reactions = false;
    bool own = false;
    if (message && state()) {
        switch (messageMenuKind(*message)) {
        case MessageMenuKind::failedSheet:
            kind = MenuKind::FailedSheet;
            for (const FailedRowEntry &e : failedRowEntries())
                rows.push_back({e.value, e.label, e.icon, e.destructive});
            break;
        case MessageMenuKind::menu: {
            kind = MenuKind::Menu;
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
    m_menuEntries.apply(rows);
    m_menuKind = kind;
    m_menuShowsReactions = reactions;
    m_menuOwn = own;
    m_menuMessageId = kind == MenuKind::None ? QString() : messageId;
    emit menuChanged();
}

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
    if (!message || !m_me)
        return out;
    for (const ChatReactionGroup &g : message->reactions) {
        if (g.mine(*m_me))
            out << g.reaction.key;
    }
    return out;
}

bool ChatRoomActionsController::chooseMenuValue(const QString &messageId, const QString &value)
{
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
    case MessageMenuKey::pin:
    case MessageMenuKey::unpin:
        return togglePinNow(messageId);
    case MessageMenuKey::hide:
        return hideNow(messageId);
    case MessageMenuKey::recall:
        return recallNow(messageId);
    case MessageMenuKey::task:
        return openTaskOf(messageId);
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
    return true;
}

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
    if (!s || !s->conversation.peer || s->conversation.peer->id.isEmpty())
        return false;
    emit directTaskRequested(s->conversation.peer->id);
    return true;
}

QString ChatRoomActionsController::reminderTitleOf(const QString &messageId) const
{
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
    ChatComposerController *composer = m_services.composer;
    const std::optional<ChatUser> me = composer ? composer->me() : std::nullopt;
    const std::optional<QString> myId = me ? std::optional<QString>(me->id) : std::nullopt;
    const std::optional<QString> target = senderCardTarget(*message, m_multiSelect, myId);
    if (!target)
        return false;
    emit userCardRequested(*target, s->conversation.isHall());
    return true;
}

QCoro::Task<> ChatRoomActionsController::sendBotCommand(QString botUserId, QString text)
{
    ChatComposerController *composer = m_services.composer;
    if (!composer || !m_room || text.isEmpty())
        co_return;
    const std::optional<ChatUser> me = composer->me();
    if (!me)
        co_return;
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
    if (!row || !row->failed)
        return;
    m_room->discard(*row);
    m_discarded = *row;
    emit discardChanged();
}

void ChatRoomActionsController::undoDiscard()
{
    if (!m_discarded)
        return;
    if (m_room)
        m_room->restore(*m_discarded);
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
    const QList<ChatMessage> targets = map.contains(messageId) ? map.value(messageId) : QList<ChatMessage>{*message};
    for (const ChatMessage &m : targets) {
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
    const bool pinned = m_room->isPinned(messageId);
    QPointer<ChatRoomController> room = m_room;
    try {
        co_await room->setPinned(*message, !pinned);
    } catch (const ApiException &e) {
        throw pinFailure(e);
    }
    if (self)
        emit self->haptic(QStringLiteral("light"));
}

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

// ---- forwarding ----

int ChatRoomActionsController::forwardCountOf(const QString &messageId) const
{
    const std::optional<ChatMessage> message = messageOf(messageId);
    return message ? int(forwardTargetsOf(*message, albums()).size()) : 0;
}

QCoro::Task<> ChatRoomActionsController::forwardMessage(QString messageId, QString targetId)
{
    QPointer<ChatRoomActionsController> self(this);
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message || !m_room)
        co_return;
    const QList<ChatMessage> targets = forwardTargetsOf(*message, albums());
    if (targets.isEmpty())
        co_return;
    QPointer<ChatRoomController> room = m_room;
    try {
        co_await room->forwardMessages(targets, targetId);
    } catch (const ApiException &e) {
        throw forwardFailure(e);
    }
    if (self)
        emit self->haptic(QStringLiteral("light"));
}

bool ChatRoomActionsController::forwardNow(const QString &messageId, const QString &targetId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::forwardMessage, messageId, targetId);
}

// ---- multi-select ----

bool ChatRoomActionsController::selectionCopyable() const
{
    const ChatRoomState *s = state();
    return s && batchCanCopy(s->messages(), m_selected);
}

bool ChatRoomActionsController::selectionForwardable() const
{
    const ChatRoomState *s = state();
    return s && batchCanForward(s->messages(), m_selected, albums());
}

void ChatRoomActionsController::enterMultiSelect(const QString &messageId)
{
    emit multiSelectEntered();
    m_multiSelect = true;
    m_selected = {messageId};
    emit selectionChanged();
}

void ChatRoomActionsController::toggleSelect(const QString &messageId)
{
    if (!m_multiSelect)
        return;
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message || !isSelectable(*message))
        return;
    emit haptic(QStringLiteral("selection"));
    if (m_selected.contains(messageId))
        m_selected.remove(messageId);
    else
        m_selected.insert(messageId);
    emit selectionChanged();
}

void ChatRoomActionsController::exitMultiSelect()
{
    m_multiSelect = false;
    m_selected.clear();
    emit selectionChanged();
}

QCoro::Task<> ChatRoomActionsController::batchHide()
{
    QPointer<ChatRoomActionsController> self(this);
    const ChatRoomState *s = state();
    if (!s)
        co_return;
    const QList<ChatMessage> targets = batchHideTargets(s->messages(), m_selected, albums());
    if (targets.isEmpty())
        co_return;
    for (const ChatMessage &m : targets) {
        if (!self || !self->m_room)
            co_return;
        QPointer<ChatRoomController> room = self->m_room;
        co_await room->hide(m);
    }
    if (self)
        self->exitMultiSelect();
}

QCoro::Task<> ChatRoomActionsController::batchForward(QString targetId)
{
    QPointer<ChatRoomActionsController> self(this);
    const ChatRoomState *s = state();
    if (!s)
        co_return;
    const AlbumMap map = albums();
    const QList<ChatMessage> messages = s->messages();
    const QList<ChatMessage> targets = batchForwardTargets(messages, m_selected, map);
    if (targets.isEmpty())
        co_return;
    // A key per chunk survives a failure, so that a retry of the same chunk
    // is the same request; keys of chunks no longer asked for are dropped.
    QList<ChunkKey> keys;
    for (const QList<ChatMessage> &chunk : forwardChunks(targets)) {
        QStringList ids;
        for (const ChatMessage &m : chunk)
            ids << m.id;
        QString key;
        for (const ChunkKey &k : std::as_const(m_chunkKeys)) {
            if (k.target == targetId && k.ids == ids)
                key = k.key;
        }
        keys.append({targetId, ids, key.isEmpty() ? freshKey() : key});
    }
    m_chunkKeys = keys;
    QSet<QString> sent;
    for (const QList<ChatMessage> &chunk : forwardChunks(targets)) {
        if (!self || !self->m_room)
            co_return;
        const ChunkKey k = self->m_chunkKeys.front();
        QPointer<ChatRoomController> room = self->m_room;
        try {
            co_await room->forwardMessages(chunk, targetId, k.key);
        } catch (const ApiException &e) {
            throw forwardFailure(e);
        }
        if (!self)
            co_return;
        self->m_chunkKeys.removeFirst();
        for (const ChatMessage &m : chunk)
            sent.insert(m.id);
        // A selected row leaves the selection once everything of it that
        // can be forwarded has gone.
        bool changed = false;
        for (const QString &id : QSet<QString>(self->m_selected)) {
            const auto it = map.constFind(id);
            const QList<ChatMessage> parts = it != map.cend() ? *it : QList<ChatMessage>{};
            bool done = parts.isEmpty() ? sent.contains(id) : true;
            for (const ChatMessage &p : parts) {
                if (canForward(p) && !sent.contains(p.id))
                    done = false;
            }
            if (parts.isEmpty() && !sent.contains(id))
                done = false;
            if (done) {
                self->m_selected.remove(id);
                changed = true;
            }
        }
        if (changed)
            emit self->selectionChanged();
    }
    if (!self)
        co_return;
    emit self->haptic(QStringLiteral("light"));
    self->exitMultiSelect();
}

bool ChatRoomActionsController::batchHideNow()
{
    return runAction(m_acting, this, &ChatRoomActionsController::batchHide);
}

bool ChatRoomActionsController::batchForwardNow(const QString &targetId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::batchForward, targetId);
}

bool ChatRoomActionsController::batchCopy()
{
    const ChatRoomState *s = state();
    if (!s)
        return false;
    const QString text = batchCopyText(s->messages(), m_selected);
    if (text.isEmpty())
        return false;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    exitMultiSelect();
    return true;
}

QStringList ChatRoomActionsController::pendingForwardKeys() const
{
    QStringList out;
    for (const ChunkKey &k : m_chunkKeys)
        out << k.key;
    return out;
}

// ---- reactions ----

bool ChatRoomActionsController::isPulsing(const QString &messageId) const
{
    return !messageId.isEmpty() && m_pulseId == messageId && m_pulseSerial >= 1;
}

QVariantMap ChatRoomActionsController::clusterOf(const QString &messageId) const
{
    const std::optional<ChatMessage> message = messageOf(messageId);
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
    emit haptic(QStringLiteral("selection"));
    m_pulseTimer.reset();
    m_pulseId = messageId;
    ++m_pulseSerial;
    emit pulseChanged();
    QPointer<ChatRoomActionsController> guard(this);
    m_pulseTimer = singleShot(kReactionPulseMs, [guard] {
        if (!guard)
            return;
        guard->m_pulseId.clear();
        ++guard->m_pulseSerial;
        emit guard->pulseChanged();
    });
    QPointer<ChatRoomController> room = m_room;
    const QString me = *m_me;
    co_await room->toggleReaction(*message, *reaction, me);
    if (guard)
        emit guard->reactionStored(*message);
}

bool ChatRoomActionsController::toggleReactionNow(const QString &messageId, const QString &reactionKey)
{
    return runAction(m_acting, this, &ChatRoomActionsController::toggleReaction, messageId, reactionKey);
}

// ---- jumps ----

void ChatRoomActionsController::setJumping(bool on)
{
    if (m_jumping == on)
        return;
    m_jumping = on;
    emit jumpingChanged();
}

void ChatRoomActionsController::setHighlight(const QString &messageId, const QString &rowKey)
{
    m_highlightId = messageId;
    emit highlightChanged();
    QPointer<ChatRoomActionsController> guard(this);
    m_highlightTimer = singleShot(kHighlightMs, [guard, rowKey] {
        if (!guard)
            return;
        guard->m_highlightId.clear();
        if (guard->m_jumpTargetRowKey == rowKey)
            guard->m_jumpTargetRowKey.clear();
        emit guard->highlightChanged();
    });
}

QCoro::Task<> ChatRoomActionsController::scrollToRowIndex(int index, std::optional<QString> targetKey)
{
    QPointer<ChatRoomActionsController> self(this);
    RoomViewport *view = m_viewport;
    if (!view || !view->attached())
        co_return;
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
            if (!self || !self->m_viewport || !view->attached())
                co_return;
            if (built())
                break;
            view->jumpTo(offset);
            co_await view->nextFrame();
            if (!self || !self->m_viewport || !view->attached())
                co_return;
            const double next = target();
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
        const double finalOffset = target();
        co_await view->animateTo(finalOffset, kJumpEstimateScrollMs);
    }
}

QCoro::Task<> ChatRoomActionsController::jumpToMessage(ChatMessage message)
{
    QPointer<ChatRoomActionsController> self(this);
    if (!state() || !m_room)
        co_return;
    RowHeightIndex &h = heights();
    const QString rowKey = m_room->rowKeyOf(message);
    std::optional<int> index = h.indexOfKey(rowKey);
    if (!index)
        index = h.indexOfMessage(message.id);
    if (!index)
        co_return;
    RoomViewport *view = m_viewport;
    const std::optional<double> start =
        view && view->attached() ? std::optional<double>(view->offset()) : std::optional<double>();
    m_highlightTimer.reset();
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
        if (!(next == self->m_origin)) {
            self->m_origin = next;
            emit self->originChanged();
        }
    }
    self->setHighlight(message.id, rowKey);
}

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
    if (flow == JumpFlow::pin && self->m_room) {
        self->m_room->reloadPinsSoon();
    }
    throw jumpNotFound(flow);
}

QCoro::Task<> ChatRoomActionsController::jumpWhileMarked(QString messageId, JumpFlow flow)
{
    QPointer<ChatRoomActionsController> self(this);
    setJumping(true);
    std::exception_ptr failure;
    try {
        co_await revealAndJump(messageId, flow);
    } catch (...) {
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
    const PinStep step = pinStep(index, m_pinIndex, int(s->pins.size()));
    const QString messageId = s->pins[step.pin].messageId;
    m_pinIndex = step.next;
    emit pinIndexChanged();
    co_await jumpWhileMarked(messageId, JumpFlow::pin);
}

QCoro::Task<> ChatRoomActionsController::jumpToSearchHit(QString messageId)
{
    QPointer<ChatRoomActionsController> self(this);
    if (m_jumping)
        co_return;
    setJumping(true);
    // The keyboard goes down first (600 ms at most), so that the hit lands
    // where the reader will see it.
    const Instant start = now();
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
    if (m_jumping)
        co_return;
    setJumping(true);
    std::exception_ptr failure;
    // The room's first state comes first: before it nothing can be found,
    // and a first load that fails leaves nothing to jump in.
    QPointer<ChatRoomController> room = m_room;
    while (room && !room->hasState() && room->loading()) {
        auto next = qCoro(room.data(), &ChatRoomController::changed);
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
    m_origin.offset.reset();
    m_origin.visible = false;
    emit originChanged();
    RoomViewport *view = m_viewport;
    if (!to || !view || !view->attached())
        co_return;
    emit haptic(QStringLiteral("selection"));
    const double clamped = std::clamp(*to, 0.0, std::max(0.0, view->maxExtent()));
    co_await view->animateTo(clamped, kReturnToOriginMs);
}

bool ChatRoomActionsController::returnToOriginNow()
{
    return runAction(m_acting, this, &ChatRoomActionsController::returnToOrigin);
}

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
    const int before = int(m_pinRows.rows().size());
    m_pinRows.apply(rows);
    if (before != int(rows.size()))
        emit pinsChanged();
    if (s && !s->pins.isEmpty() && m_pinIndex >= int(s->pins.size())) {
        m_pinIndex = m_pinIndex % int(s->pins.size());
        emit pinIndexChanged();
    }
}

bool ChatRoomActionsController::openPinList()
{
    refreshPinRows();
    if (pinCount() == 0)
        return false;
    emit haptic(QStringLiteral("selection"));
    return true;
}

// ---- pickers and the sheets of the menu ----

ForwardPickerController *ChatRoomActionsController::openForwardPicker()
{
    const ChatRoomState *s = state();
    if (!s || !m_repo)
        return nullptr;
    auto *picker = new ForwardPickerController(m_repo, s->conversation.id, this);
    picker->start();
    return picker;
}

MentionPickerController *ChatRoomActionsController::openMentionPicker()
{
    const ChatRoomState *s = state();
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
    const std::optional<PickerSpace> space = taskPickerSpaceOf(state(), m_services);
    return space ? QStringLiteral("来自「") + space->name + QStringLiteral("」") : QString();
}

QuickReminderController *ChatRoomActionsController::openQuickReminder(const QString &messageId)
{
    const ChatRoomState *s = state();
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!s || !message || !m_services.api)
        return nullptr;
    return new QuickReminderController(m_services.api, s->conversation.id, s->conversation.title(),
                                       reminderTitle(*message), message->id, reminderSenderName(*message), this);
}

void ChatRoomActionsController::releaseSheet(QObject *sheet)
{
    if (sheet && sheet->parent() == this)
        sheet->deleteLater();
}

void ChatRoomActionsController::addMentionTarget(const QString &userId, const QString &name, bool isBot)
{
    ChatComposerController *composer = m_services.composer;
    if (!composer || userId.isEmpty())
        return;
    composer->addMentionTarget(userId, name, isBot);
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

QCoro::Task<> ChatRoomActionsController::sendSticker(QString key)
{
    std::optional<StickerRef> sticker;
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
    const auto [mentions, mentionAll] = composer->takeMentionsForSend();
    const std::optional<ChatMessage> quote = composer->quote();
    composer->clearQuoteAfterSend();
    if (composer->trayOpen())
        composer->closeTray();
    emit haptic(QStringLiteral("light"));
    std::optional<ChatReplySummary> replyTo;
    std::optional<QString> replyToId;
    if (quote) {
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
    const auto [mentions, mentionAll] = composer->takeMentionsForSend();
    const std::optional<ChatMessage> quote = composer->quote();
    composer->clearQuoteAfterSend();
    const std::optional<QString> replyToId = quote ? std::optional<QString>(quote->id) : std::nullopt;
    QPointer<ChatRoomController> room = m_room;
    co_await room->sendTaskCard(taskId, mentionAll, mentions, replyToId);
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

QString ChatRoomActionsController::clearHistoryMessage() const
{
    const ChatRoomState *s = state();
    return s ? clearHistoryConfirmMessage(s->conversation) : QString();
}

bool ChatRoomActionsController::clearHistoryNow()
{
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
    closeHallMutes();
    m_hallMutes = new HallMutesController(m_repo, s->conversation.orvane->id, this);
    m_hallMutes->start();
    return m_hallMutes;
}

void ChatRoomActionsController::closeHallMutes()
{
    if (m_hallMutes)
        m_hallMutes->deleteLater();
    m_hallMutes = nullptr;
}

// ---- the first unread message ----

void ChatRoomActionsController::resolveFirstUnread(bool offline)
{
    const ChatRoomState *s = state();
    if (m_firstUnreadResolved || !s || s->conversationFromCache)
        return;
    m_firstUnreadResolved = true;
    if (offline || s->conversation.unreadCount <= 0)
        return;
    const qint64 first = s->conversation.lastReadSeq + 1;
    if (first > 0 && first <= s->conversation.lastSeq)
        m_firstUnreadSeq = first;
}

QCoro::Task<> ChatRoomActionsController::autoLocateFirstUnread()
{
    QPointer<ChatRoomActionsController> self(this);
    RoomViewport *view = m_viewport;
    if (!m_firstUnreadSeq || m_autoLocateStarted || !view)
        co_return;
    if (!view->attached())
        co_return;
    m_autoLocateStarted = true;
    const qint64 first = *m_firstUnreadSeq;
    bool found = false;
    bool searched = false;
    std::exception_ptr failure;
    if (view->offset() <= kAtBottomPx && m_room && m_room->hasState()) {
        setJumping(true);
        try {
            std::optional<int> row =
                firstUnreadRowIndex(m_room->current().messages(), first, m_room->current().hasMoreBefore);
            int waits = 0;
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
                    QPointer<ChatRoomController> room = self->m_room;
                    bool pageFailed = false;
                    try {
                        co_await room->loadOlder();
                    } catch (const ApiException &) {
                        pageFailed = true;
                    }
                    ++pages;
                    if (pageFailed) {
                        searched = true;
                        break;
                    }
                }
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
    if (searched && !found && !self->m_unreadSeen) {
        self->m_unreadSeen = true;
        emit self->unreadChanged();
    }
    self->setJumping(false);
    self->m_autoLocateFinished = true;
    if (failure)
        std::rethrow_exception(failure);
}

void ChatRoomActionsController::scheduleAutoLocate()
{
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
    if (m_autoLocateFinished && m_firstUnreadSeq && offset <= kAtBottomPx && !m_unreadSeen) {
        m_unreadSeen = true;
        emit unreadChanged();
    }
    // Near the oldest end the next older page comes in (one at a time; a
    // failure leaves the list as it is, and the scroll asks again only after
    // a pause, so that a reader scrolling at the top of a room that cannot
    // page does not send a request with every step).
    if (m_room && view->maxExtent() - offset <= kOlderPageNearPx && Clock::instance().monotonicMs() >= m_olderRetryAtMs)
        spawnDetached(this, pageOlderFromScroll(), "page older history");
    if (!m_jumping && m_origin.offset && std::abs(offset - *m_origin.offset) <= kOriginClearPx) {
        m_origin.offset.reset();
        m_origin.visible = false;
        emit originChanged();
    }
}

} // namespace orvane::chat
