#include "features/chat/application/room/room_row_model.h"

#include "core/providers/list_model.h"
#include "core/time/clock.h"
#include "features/attachments/data/attachment_repository.h"
#include "features/attachments/presentation/thumbnails/attachment_glyph.h"
#include "features/attachments/presentation/thumbnails/attachment_values.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/bubble_rules.h"
#include "features/chat/domain/chat_local_media.h"

#include <QSet>
#include <algorithm>
#include <boost/json.hpp>
#include <chrono>

namespace orvane::chat {

namespace {

qint64 microsOf(Instant t)
{
    return t.time_since_epoch().count();
}

qint64 msOf(Instant t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

Instant nowInstant()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

const QString &senderIdOf(const ChatMessage &m)
{
    static const QString none;
    return m.sender ? m.sender->id : none;
}

bool sameKey(const QString &a, const QString &b)
{
    return a.constData() == b.constData() ? a.size() == b.size() : a == b;
}

// An IMAGE message that may join an album: not recalled, with a non-empty "groupId".
std::optional<QString> albumGroupOf(const ChatMessage &m)
{
    if (m.kind != ChatMessageKind::image || m.recalled)
        return std::nullopt;
    auto group = m.bodyString("groupId");
    if (!group || group->isEmpty())
        return std::nullopt;
    return group;
}

quint64 albumStampOf(const QList<ChatMessage> &album)
{
    quint64 h = 1469598103934665603ull;
    const auto mix = [&h](quint64 v) { h = (h ^ v) * 1099511628211ull; };
    for (const ChatMessage &m : album) {
        mix(qHash(m.id));
        mix(m.pendingKey ? qHash(*m.pendingKey) : 0);
        mix(m.failed ? 2 : 1);
        mix(quint64(reinterpret_cast<quintptr>(m.attachment.get())));
        mix(quint64(reinterpret_cast<quintptr>(m.replyTo.get())));
        mix(quint64(reinterpret_cast<quintptr>(m.body.get())));
    }
    return h;
}

QString scopeOf(const Conversation &c)
{
    if (c.isHall())
        return c.orvane ? c.orvane->id : QString();
    return AttachmentRepository::conversationScope(c.id);
}

std::optional<QString> localFileOf(const ChatMessage &m)
{
    if (auto path = m.localPath(); path && !path->isEmpty())
        return path;
    std::optional<QString> attachmentId;
    if (m.attachment)
        attachmentId = m.attachment->id;
    else
        attachmentId = m.bodyString("attachmentId");
    return ChatLocalMedia::pathFor(attachmentId);
}

QVariantMap albumEntry(const ChatMessage &m, bool hasScope)
{
    QVariantMap e;
    e.insert(QStringLiteral("messageId"), m.id);
    e.insert(QStringLiteral("localPath"), localFileOf(m).value_or(QString()));
    e.insert(QStringLiteral("aspect"), chatImageAspect(m));
    e.insert(QStringLiteral("hasAttachment"), m.attachment.has_value());
    e.insert(QStringLiteral("tappable"), m.attachment.has_value() && hasScope);
    if (m.attachment)
        e.insert(QStringLiteral("attachment"), attachmentValue(*m.attachment));
    return e;
}

} // namespace

ChatRowSignature chatRowSignature(const ChatMessage &m, bool showsTime, bool groupedWithOlder, bool lastInGroup,
                                  bool carriesDivider, bool albumMember, bool linkPreview, bool fresh, bool grows)
{
    ChatRowSignature s;
    s.raw = m.raw.get();
    s.body = m.body.get();
    s.reactions = m.reactions.constData();
    s.reactionCount = m.reactions.size();
    s.replyTo = m.replyTo.get();
    s.sender = m.sender.get();
    s.attachment = m.attachment.get();
    s.purged = m.attachmentPurged.get();
    s.recalledBy = m.recalledBy.get();
    s.seq = m.seq;
    s.createdAt = microsOf(m.createdAt);
    s.editedAt = m.editedAt ? microsOf(*m.editedAt) : 0;
    s.pending = m.pendingKey.has_value();
    s.failed = m.failed;
    s.recalled = m.recalled;
    s.showsTime = showsTime;
    s.groupedWithOlder = groupedWithOlder;
    s.lastInGroup = lastInGroup;
    s.carriesDivider = carriesDivider;
    s.albumMember = albumMember;
    s.linkPreview = linkPreview;
    s.fresh = fresh;
    s.grows = grows;
    return s;
}

const QString &ChatRoomRowModel::historyEndKey()
{
    static const QString key = QStringLiteral("history-end");
    return key;
}

ChatRoomRowModel::ChatRoomRowModel(QObject *parent) : QAbstractListModel(parent), m_openedAt(nowInstant()) {}

ChatRoomRowModel::ChatRoomRowModel(ChatRoomController *room, QObject *parent) : ChatRoomRowModel(parent)
{
    m_room = room;
    if (!room)
        return;
    connect(room, &ChatRoomController::rowsChanged, this, &ChatRoomRowModel::onRoomChanged);
    connect(room, &ChatRoomController::pagingChanged, this, &ChatRoomRowModel::onRoomChanged);
    onRoomChanged();
}

ChatRoomRowModel::~ChatRoomRowModel() = default;

int ChatRoomRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size()) + 1;
}

QHash<int, QByteArray> ChatRoomRowModel::roleNames() const
{
    return {{RowRole, "row"}, {KeyRole, "rowKey"}};
}

QVariant ChatRoomRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == KeyRole)
        return keyAt(index.row());
    if (role == RowRole)
        return QVariant::fromValue(makeRow(index.row()));
    return {};
}

void ChatRoomRowModel::setMyUserId(const QString &id)
{
    if (id == m_myUserId)
        return;
    m_myUserId = id;
    emit myUserIdChanged();
    resync();
    if (!m_entries.empty())
        emit dataChanged(this->index(0), this->index(int(m_entries.size()) - 1), {RowRole});
}

void ChatRoomRowModel::setMemberNames(const QVariantMap &names)
{
    QHash<QString, QString> next;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        next.insert(it.key(), it.value().toString());
    if (next == m_memberNames)
        return;
    m_memberNames = std::move(next);
    if (!m_entries.empty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {RowRole});
}

void ChatRoomRowModel::setFirstUnreadSeq(qint64 seq)
{
    seq = std::max<qint64>(seq, 0);
    if (seq == m_firstUnreadSeq)
        return;
    m_firstUnreadSeq = seq;
    resync();
    emit dividerChanged();
}

void ChatRoomRowModel::setAtBottom(bool atBottom)
{
    if (atBottom == m_atBottom)
        return;
    m_atBottom = atBottom;
    emit atBottomChanged();
}

int ChatRoomRowModel::indexOfKey(const QString &key) const
{
    if (key == historyEndKey())
        return int(m_entries.size());
    if (!m_indexValid) {
        auto &index = const_cast<QHash<QString, int> &>(m_indexOfKey);
        index.clear();
        index.reserve(qsizetype(m_entries.size()));
        for (int i = 0; i < int(m_entries.size()); ++i)
            index.insert(m_entries[size_t(i)].key, i);
        const_cast<bool &>(m_indexValid) = true;
    }
    return m_indexOfKey.value(key, -1);
}

QString ChatRoomRowModel::keyAt(int row) const
{
    if (row >= 0 && row < int(m_entries.size()))
        return m_entries[size_t(row)].key;
    if (row == int(m_entries.size()))
        return historyEndKey();
    return {};
}

ChatMessageRowData ChatRoomRowModel::rowAt(int row) const
{
    if (row < 0 || row > int(m_entries.size()))
        return {};
    return makeRow(row);
}

std::optional<ChatMessage> ChatRoomRowModel::messageOfKey(const QString &key) const
{
    const int at = indexOfKey(key);
    if (at < 0 || at >= int(m_entries.size()))
        return std::nullopt;
    return m_entries[size_t(at)].message;
}

QVariantMap ChatRoomRowModel::imageViewerArgs(const QString &messageId) const
{
    if (m_scope.isEmpty())
        return {};
    QVariantList images;
    int index = 0;
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        const ChatMessage &m = it->message;
        if (m.kind != ChatMessageKind::image || m.recalled || !m.attachment)
            continue;
        if (m.id == messageId)
            index = int(images.size());
        images.append(attachmentValue(*m.attachment));
    }
    if (images.isEmpty())
        return {};
    return {{QStringLiteral("scope"), m_scope}, {QStringLiteral("images"), images}, {QStringLiteral("index"), index}};
}

QList<ChatMessage> ChatRoomRowModel::albumOf(const QString &firstId) const
{
    return m_albums.value(firstId);
}

QStringList ChatRoomRowModel::rowKeys() const
{
    QStringList out;
    out.reserve(qsizetype(m_entries.size()));
    for (const Entry &e : m_entries)
        out.append(e.key);
    return out;
}

void ChatRoomRowModel::onRoomChanged()
{
    if (!m_room || !m_room->hasState())
        return;
    sync(m_room->current());
}

void ChatRoomRowModel::resync()
{
    if (m_room) {
        onRoomChanged();
        return;
    }
    if (!m_fedOnce)
        return;
    const QList<ChatMessage> fed = m_fed;
    std::vector<Input> inputs;
    inputs.reserve(size_t(fed.size()));
    for (const ChatMessage &m : fed)
        inputs.push_back({&m, m.pendingKey.value_or(m.id)});
    rebuild(inputs);
}

void ChatRoomRowModel::sync(const ChatRoomState &state)
{
    const bool conversationChanged = state.conversation.canSend != m_conversation.canSend ||
                                     state.conversation.kind != m_conversation.kind ||
                                     state.conversation.id != m_conversation.id;
    m_conversation = state.conversation;
    m_scope = scopeOf(m_conversation);
    const bool moreChanged = m_hasMoreBefore != state.hasMoreBefore;
    m_hasMoreBefore = state.hasMoreBefore;
    m_lastSeq = state.lastSeq();
    std::vector<Input> inputs;
    if (state.rows) {
        inputs.reserve(size_t(state.rows->size()));
        state.rows->forEach([&](const ChatMessage &m) {
            inputs.push_back({&m, m_room ? m_room->rowKeyOf(m) : m.pendingKey.value_or(m.id)});
        });
    }
    rebuild(inputs);
    if (conversationChanged && !m_entries.empty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {RowRole});
    if (moreChanged)
        emit dataChanged(index(int(m_entries.size())), index(int(m_entries.size())), {RowRole});
}

void ChatRoomRowModel::syncMessages(const Conversation &conversation, const QList<ChatMessage> &messages,
                                    bool hasMoreBefore, qint64 lastSeq)
{
    m_fed = messages;
    m_fedOnce = true;
    const bool conversationChanged = conversation.canSend != m_conversation.canSend ||
                                     conversation.kind != m_conversation.kind || conversation.id != m_conversation.id;
    m_conversation = conversation;
    m_scope = scopeOf(m_conversation);
    const bool moreChanged = m_hasMoreBefore != hasMoreBefore;
    m_hasMoreBefore = hasMoreBefore;
    m_lastSeq = lastSeq;
    std::vector<Input> inputs;
    inputs.reserve(size_t(m_fed.size()));
    for (const ChatMessage &m : std::as_const(m_fed))
        inputs.push_back({&m, m.pendingKey.value_or(m.id)});
    rebuild(inputs);
    if (conversationChanged && !m_entries.empty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {RowRole});
    if (moreChanged)
        emit dataChanged(index(int(m_entries.size())), index(int(m_entries.size())), {RowRole});
}

bool ChatRoomRowModel::entranceEnabled(Instant now) const
{
    return now - m_openedAt >= std::chrono::milliseconds(kEntranceAfterOpenMs);
}

bool ChatRoomRowModel::isLive(const ChatMessage &m, Instant now) const
{
    Q_UNUSED(now)
    return m.pendingKey.has_value() || m.createdAt > m_openedAt - std::chrono::milliseconds(kLiveBeforeOpenMs);
}

// Only live rows can ever be fresh, so only they are remembered: a row that is
// not live now never becomes live (its creation time does not move).
bool ChatRoomRowModel::isFresh(const ChatMessage &m, const QString &key, Instant now)
{
    if (!isLive(m, now))
        return false;
    const qint64 nowMs = msOf(now);
    if (!m_primed) {
        m_firstSeenMs.insert(key, nowMs - 5000);
        return false;
    }
    if (!entranceEnabled(now)) {
        if (!m_firstSeenMs.contains(key))
            m_firstSeenMs.insert(key, nowMs - 5000);
        return false;
    }
    const bool mineFromElsewhere = key == m.id && m.isConfirmed() && m.kind != ChatMessageKind::system &&
                                   !m_myUserId.isEmpty() && senderIdOf(m) == m_myUserId;
    auto it = m_firstSeenMs.find(key);
    if (it == m_firstSeenMs.end())
        it = m_firstSeenMs.insert(key, mineFromElsewhere ? nowMs - 5000 : nowMs);
    return nowMs - *it < kFreshMs;
}

void ChatRoomRowModel::scheduleFreshEnd(Instant now)
{
    // The next moment a fresh row stops being fresh: one timer for all.
    qint64 soonest = -1;
    const qint64 nowMs = msOf(now);
    for (const Entry &e : m_entries) {
        if (!e.signature.fresh)
            continue;
        const qint64 ends = m_firstSeenMs.value(e.key, nowMs) + kFreshMs;
        if (soonest < 0 || ends < soonest)
            soonest = ends;
    }
    if (soonest < 0) {
        m_freshTimer.reset();
        return;
    }
    if (!m_freshTimer) {
        m_freshTimer = Clock::instance().createTimer();
        m_freshTimer->setSingleShot(true);
        m_freshTimer->setCallback([this] { resync(); });
    }
    m_freshTimer->start(std::max<qint64>(1, soonest - nowMs));
}

void ChatRoomRowModel::computeDivider(const std::vector<Input> &inputs)
{
    const int before = m_firstUnreadRow;
    const int countBefore = m_unreadBelowCount;
    m_firstUnreadRow = -1;
    m_unreadBelowCount = 0;
    const int n = int(inputs.size());
    if (m_firstUnreadSeq > 0) {
        int oldest = -1;
        for (int t = 0; t < n; ++t) {
            const ChatMessage &m = *inputs[size_t(t)].message;
            if (!m.isConfirmed())
                continue;
            if (oldest < 0)
                oldest = t;
            if (m.seq < m_firstUnreadSeq)
                continue;
            if (m.seq == m_firstUnreadSeq || t != oldest || !m_hasMoreBefore)
                m_firstUnreadRow = n - 1 - t;
            break;
        }
        if (m_firstUnreadRow >= 0) {
            for (int t = n - 1 - m_firstUnreadRow; t < n; ++t) {
                const ChatMessage &m = *inputs[size_t(t)].message;
                if (m.isConfirmed() && m.seq >= m_firstUnreadSeq && senderIdOf(m) != m_myUserId)
                    ++m_unreadBelowCount;
            }
        }
    }
    if (before != m_firstUnreadRow || countBefore != m_unreadBelowCount)
        emit dividerChanged();
}

void ChatRoomRowModel::rebuild(const std::vector<Input> &inputs)
{
    const Instant now = nowInstant();
    const int n = int(inputs.size());

    // Albums, in time order.
    std::vector<int> albumLen(static_cast<size_t>(n), 1);
    std::vector<char> member(static_cast<size_t>(n), 0);
    QHash<QString, QList<ChatMessage>> albums;
    for (int t = 0; t < n;) {
        const auto group = albumGroupOf(*inputs[size_t(t)].message);
        if (!group) {
            ++t;
            continue;
        }
        const QString &sender = senderIdOf(*inputs[size_t(t)].message);
        int end = t + 1;
        while (end < n) {
            const ChatMessage &next = *inputs[size_t(end)].message;
            const auto g = albumGroupOf(next);
            if (!g || *g != *group || senderIdOf(next) != sender)
                break;
            ++end;
        }
        if (end - t >= 2) {
            QList<ChatMessage> album;
            album.reserve(end - t);
            for (int k = t; k < end; ++k) {
                album.append(*inputs[size_t(k)].message);
                if (k > t)
                    member[size_t(k)] = 1;
            }
            albumLen[size_t(t)] = end - t;
            albums.insert(inputs[size_t(t)].message->id, std::move(album));
            t = end;
        } else {
            t = end;
        }
    }

    // Current before any row is announced: views read rows while the model
    // announces them.
    m_albums = std::move(albums);
    computeDivider(inputs);

    // Keys newest first, and how the rows moved: the common changes (nothing
    // moved, rows added at either end) need no plan.
    std::vector<QString> keys(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        keys[size_t(i)] = inputs[size_t(n - 1 - i)].key;
    const int before = int(m_entries.size());
    const auto keysMatch = [&](int newFrom, int oldFrom, int count) {
        for (int k = 0; k < count; ++k) {
            if (!sameKey(keys[size_t(newFrom + k)], m_entries[size_t(oldFrom + k)].key))
                return false;
        }
        return true;
    };
    enum class Change { Same, AddedNewest, AddedOldest, Other };
    Change change = Change::Other;
    if (n == before && keysMatch(0, 0, n))
        change = Change::Same;
    else if (n > before && keysMatch(n - before, 0, before))
        change = Change::AddedNewest;
    else if (n > before && keysMatch(0, 0, before))
        change = Change::AddedOldest;
    std::vector<QString> oldKeys;
    if (change == Change::Other) {
        oldKeys.reserve(size_t(before));
        for (const Entry &e : m_entries)
            oldKeys.push_back(e.key);
    }

    // The grow flag: the newest row is new, live and the list rests at the bottom.
    bool grow = false;
    if (n > 0 && m_primed && m_atBottom && isLive(*inputs[size_t(n - 1)].message, now)) {
        if (change == Change::AddedNewest)
            grow = true;
        else if (change == Change::Other)
            grow = std::find(oldKeys.begin(), oldKeys.end(), keys[0]) == oldKeys.end();
    }

    // Signatures, newest first.
    std::vector<ChatRowSignature> sigs(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int t = n - 1 - i;
        const ChatMessage &m = *inputs[size_t(t)].message;
        const bool fresh = isFresh(m, keys[size_t(i)], now);
        if (member[size_t(t)]) {
            sigs[size_t(i)] = chatRowSignature(m, false, false, true, false, true, false, false, false);
            continue;
        }
        const ChatMessage *older = t > 0 ? inputs[size_t(t - 1)].message : nullptr;
        const int newerAt = t + albumLen[size_t(t)];
        const ChatMessage *newer = newerAt < n ? inputs[size_t(newerAt)].message : nullptr;
        const bool showsTime = !older || chatTimeGap(m.createdAt, older->createdAt);
        const bool divider = i == m_firstUnreadRow;
        bool grouped = false;
        if (!showsTime && !divider && older->kind != ChatMessageKind::system && !older->recalled)
            grouped = senderIdOf(*older) == senderIdOf(m);
        bool last = true;
        if (newer && !chatTimeGap(newer->createdAt, m.createdAt) && newer->kind != ChatMessageKind::system &&
            !newer->recalled)
            last = senderIdOf(*newer) != senderIdOf(m);
        const bool linkPreview =
            m.kind == ChatMessageKind::text && m.isConfirmed() && m.seq >= m_lastSeq - kLinkPreviewSeqWindow;
        ChatRowSignature sig =
            chatRowSignature(m, showsTime, grouped, last, divider, false, linkPreview, fresh, grow && i == 0);
        if (albumLen[size_t(t)] >= 2)
            sig.albumStamp = albumStampOf(m_albums.value(m.id));
        sigs[size_t(i)] = sig;
    }

    // sourceOf[j]: the row (newest first) of the inputs that row j shows.
    std::vector<int> sourceOf;
    const auto source = [&](int j) { return sourceOf.empty() ? j : sourceOf[size_t(j)]; };
    const auto makeEntry = [&](int j) {
        return Entry{keys[size_t(j)], *inputs[size_t(n - 1 - source(j))].message, sigs[size_t(j)]};
    };
    switch (change) {
    case Change::Same:
        break;
    case Change::AddedNewest: {
        const int added = n - before;
        beginInsertRows({}, 0, added - 1);
        std::vector<Entry> fresh;
        fresh.reserve(size_t(added));
        for (int i = 0; i < added; ++i)
            fresh.push_back(makeEntry(i));
        m_entries.insert(m_entries.begin(), std::make_move_iterator(fresh.begin()),
                         std::make_move_iterator(fresh.end()));
        m_indexValid = false;
        endInsertRows();
        break;
    }
    case Change::AddedOldest:
        beginInsertRows({}, before, n - 1);
        for (int i = before; i < n; ++i)
            m_entries.push_back(makeEntry(i));
        m_indexValid = false;
        endInsertRows();
        break;
    case Change::Other: {
        // Keys are unique in a room; a repeat would keep its first row.
        QSet<QString> seen;
        std::vector<QString> uniqueKeys;
        std::vector<ChatRowSignature> uniqueSigs;
        for (int i = 0; i < n; ++i) {
            if (seen.contains(keys[size_t(i)]))
                continue;
            seen.insert(keys[size_t(i)]);
            uniqueKeys.push_back(keys[size_t(i)]);
            uniqueSigs.push_back(sigs[size_t(i)]);
            sourceOf.push_back(i);
        }
        keys = std::move(uniqueKeys);
        sigs = std::move(uniqueSigs);
        for (const detail::ListEdit &edit : detail::planListEdits(oldKeys, keys)) {
            switch (edit.kind) {
            case detail::ListEdit::Remove:
                beginRemoveRows({}, edit.first, edit.last);
                m_entries.erase(m_entries.begin() + edit.first, m_entries.begin() + edit.last + 1);
                m_indexValid = false;
                endRemoveRows();
                break;
            case detail::ListEdit::Insert: {
                beginInsertRows({}, edit.first, edit.last);
                std::vector<Entry> added;
                for (int k = 0; k <= edit.last - edit.first; ++k)
                    added.push_back(makeEntry(edit.source + k));
                m_entries.insert(m_entries.begin() + edit.first, std::make_move_iterator(added.begin()),
                                 std::make_move_iterator(added.end()));
                m_indexValid = false;
                endInsertRows();
                break;
            }
            case detail::ListEdit::Move: {
                beginMoveRows({}, edit.first, edit.first, {}, edit.destination);
                Entry e = std::move(m_entries[size_t(edit.first)]);
                m_entries.erase(m_entries.begin() + edit.first);
                const int landing = edit.destination > edit.first ? edit.destination - 1 : edit.destination;
                m_entries.insert(m_entries.begin() + landing, std::move(e));
                m_indexValid = false;
                endMoveRows();
                break;
            }
            }
        }
        m_indexValid = false;
        break;
    }
    }

    // Values: only the rows whose signature changed, in runs.
    const int rows = int(m_entries.size());
    int runStart = -1;
    for (int j = 0; j <= rows; ++j) {
        bool changed = false;
        if (j < rows) {
            Entry &e = m_entries[size_t(j)];
            if (!(e.signature == sigs[size_t(j)])) {
                e.message = *inputs[size_t(n - 1 - source(j))].message;
                e.signature = sigs[size_t(j)];
                changed = true;
            }
        }
        if (changed && runStart < 0)
            runStart = j;
        if (!changed && runStart >= 0) {
            emit dataChanged(index(runStart), index(j - 1), {RowRole});
            runStart = -1;
        }
    }
    if (int(m_entries.size()) != before)
        emit countChanged();
    // Pruning of remembered first sightings, once enough are stale.
    if (m_firstSeenMs.size() > qsizetype(m_entries.size()) + 64) {
        for (auto it = m_firstSeenMs.begin(); it != m_firstSeenMs.end();) {
            if (indexOfKey(it.key()) < 0)
                it = m_firstSeenMs.erase(it);
            else
                ++it;
        }
    }
    m_primed = true;
    scheduleFreshEnd(now);
}

ChatMessageRowData ChatRoomRowModel::historyEndRow() const
{
    ChatMessageRowData r;
    r.key = historyEndKey();
    r.shape = ChatRowKinds::Shape::HistoryEnd;
    r.hasMoreBefore = m_hasMoreBefore;
    r.lineText = m_conversation.title();
    r.accessibleName = m_hasMoreBefore ? QStringLiteral("正在加载更早的消息")
                                       : QStringLiteral("会话的开始：") + m_conversation.title();
    return r;
}

ChatMessageRowData ChatRoomRowModel::makeRow(int row) const
{
    if (row == int(m_entries.size()))
        return historyEndRow();
    const Entry &e = m_entries[size_t(row)];
    const ChatMessage &m = e.message;
    const ChatRowSignature &s = e.signature;
    ChatMessageRowData r;
    r.key = e.key;
    r.messageId = m.id;
    r.seq = double(m.seq);
    r.kind = chatMessageKindWire(m.kind);
    if (s.albumMember) {
        r.shape = ChatRowKinds::Shape::AlbumMember;
        r.accessibleName = QStringLiteral("图片");
        return r;
    }
    const ChatUser *sender = m.sender.get();
    const QString senderId = sender ? sender->id : QString();
    r.mine = senderId == m_myUserId && m.kind != ChatMessageKind::system;
    r.senderId = senderId;
    r.senderName = sender ? sender->displayName : QString();
    r.senderAvatarPreset = sender ? sender->avatarPreset.value_or(QString()) : QString();
    r.senderIsBot = sender && sender->isBot();
    r.showsTime = s.showsTime;
    if (s.showsTime)
        r.timeLabel = chatRoomTimeLabel(m.createdAt, nowInstant());
    r.groupedWithOlder = s.groupedWithOlder;
    r.lastInGroup = s.lastInGroup;
    r.carriesDivider = s.carriesDivider;
    r.fresh = s.fresh;
    r.grows = s.grows;
    r.pending = m.isPending();
    r.failed = m.failed;
    r.edited = m.editedAt.has_value();
    r.scope = m_scope;
    const bool hall = m_conversation.isHall();
    r.selectable = m.kind != ChatMessageKind::system && !m.recalled && m.isConfirmed();
    r.swipeEnabled = r.selectable && m_conversation.canSend;
    r.mentionIds = m.mentions;
    r.mentionAll = m.mentionAll;
    r.mentionsMe = !m_myUserId.isEmpty() && m.mentionsUser(m_myUserId);

    if (m.recalled) {
        r.shape = ChatRowKinds::Shape::Recalled;
        r.lineText = chatRecallText(m, m_myUserId);
        r.accessibleName = r.lineText;
        return r;
    }
    if (m.kind == ChatMessageKind::system) {
        if (const auto card = m.taskCard()) {
            r.shape = ChatRowKinds::Shape::TaskPublished;
            r.taskId = card->taskId;
            r.taskTitle = card->title;
            r.taskUrgent = card->urgent;
            r.taskSpaceName = card->orvaneName.value_or(QString());
            r.taskHeadline = chatTaskPublishedHeadline(m);
            r.accessibleName = r.taskHeadline + QStringLiteral("：") + r.taskTitle;
        } else {
            r.shape = ChatRowKinds::Shape::SystemLine;
            r.lineText = m.preview;
            r.accessibleName = m.preview;
        }
        return r;
    }

    r.shape = ChatRowKinds::Shape::Bubble;
    r.showSenderName = hall && !r.mine && !s.groupedWithOlder;
    r.showsAvatar = !r.mine && s.lastInGroup;
    if (const auto origin = m.forwardedFrom())
        r.forwardedLabel = QStringLiteral("转发自 ") + origin->displayLabel();
    r.text = m.text();
    r.showsMentionHeader =
        hall && (m.mentionAll || !m.mentions.isEmpty()) && !(m.kind == ChatMessageKind::text && r.text.contains(u'@'));
    if (r.showsMentionHeader) {
        QStringList labels;
        if (m.mentionAll)
            labels << QStringLiteral("@全体成员");
        for (const QString &id : m.mentions)
            labels << u'@' + m_memberNames.value(id, QStringLiteral("成员"));
        r.mentionText = labels.join(u' ');
    }
    // The quote: the message's own, else (an album) its newest image's.
    const ChatReplySummary *reply = m.replyTo.get();
    const QList<ChatMessage> album = m_albums.value(m.id);
    if (!reply && album.size() >= 2)
        reply = album.back().replyTo.get();
    if (reply) {
        r.hasReply = true;
        r.replyMessageId = reply->messageId;
        r.replyName = reply->senderDisplayName.isEmpty() ? QStringLiteral("原消息") : reply->senderDisplayName;
        r.replyUnavailable = reply->unavailable;
        r.replyPreview = reply->unavailable             ? QStringLiteral("原消息已撤回/已删除")
                         : reply->textPreview.isEmpty() ? QStringLiteral("（无预览）")
                                                        : reply->textPreview;
    }
    for (const ChatReactionGroup &g : m.reactions) {
        QVariantMap group;
        group.insert(QStringLiteral("key"), g.reaction.key);
        group.insert(QStringLiteral("emojiKey"), chatEmojiKey(g.reaction.emoji));
        group.insert(QStringLiteral("count"), g.userIds.size());
        group.insert(QStringLiteral("userIds"), g.userIds);
        group.insert(QStringLiteral("mine"), g.mine(m_myUserId));
        r.reactions.append(group);
    }
    r.hasReactions = !r.reactions.isEmpty();
    if (m.attachment) {
        r.hasAttachment = true;
        r.attachment = attachmentValue(*m.attachment);
    }

    const auto expired = [&] {
        r.body = ChatRowKinds::Body::Expired;
        const ChatExpiredNotice notice = chatExpiredNotice(m);
        r.expiredIcon = notice.icon;
        r.expiredText = notice.text;
    };
    QString content;
    switch (m.kind) {
    case ChatMessageKind::text:
        if (const auto only = onlyEmoji(r.text)) {
            r.body = ChatRowKinds::Body::OnlyEmoji;
            for (ChatEmoji emoji : *only)
                r.emojiKeys.append(chatEmojiKey(emoji));
        } else {
            r.body = ChatRowKinds::Body::Text;
        }
        content = r.text;
        if (s.linkPreview)
            r.linkPreviewUrl = chatFirstHttpLink(r.text).value_or(QString());
        break;
    case ChatMessageKind::image: {
        if (album.size() >= 2) {
            r.body = ChatRowKinds::Body::Album;
            for (const ChatMessage &image : album)
                r.album.append(albumEntry(image, !m_scope.isEmpty()));
            content = QStringLiteral("%1 张图片").arg(album.size());
            break;
        }
        const auto local = localFileOf(m);
        if (!local && (!m.attachment || m_scope.isEmpty())) {
            expired();
            content = r.expiredText;
            break;
        }
        r.body = ChatRowKinds::Body::Image;
        r.localPath = local.value_or(QString());
        r.imageAspect = chatImageAspect(m);
        r.imageTappable = m.attachment.has_value() && !m_scope.isEmpty();
        content = QStringLiteral("图片");
        break;
    }
    case ChatMessageKind::file: {
        r.fileName = m.attachment && !m.attachment->fileName.isEmpty()
                         ? m.attachment->fileName
                         : m.bodyString("fileName").value_or(QStringLiteral("未知文件"));
        r.fileMimeType = m.attachment && !m.attachment->mimeType.isEmpty()
                             ? m.attachment->mimeType
                             : m.bodyString("mimeType").value_or(QStringLiteral("application/octet-stream"));
        if (m.attachment) {
            r.fileSize = double(m.attachment->byteSize);
        } else if (m.body) {
            const auto it = m.body->find("byteSize");
            if (it != m.body->end() && it->value().is_int64())
                r.fileSize = double(it->value().get_int64());
            else if (it != m.body->end() && it->value().is_uint64())
                r.fileSize = double(it->value().get_uint64());
        }
        r.fileIcon = attachmentIcon(r.fileMimeType);
        const auto local = localFileOf(m);
        if (!m.attachment && !local) {
            expired();
            content = r.expiredText;
            break;
        }
        r.body = ChatRowKinds::Body::File;
        r.localPath = local.value_or(QString());
        r.uploading = m.isPending() && !m.failed;
        content = QStringLiteral("文件 ") + r.fileName;
        break;
    }
    case ChatMessageKind::voice: {
        const auto local = localFileOf(m);
        if (!m.attachment && !local) {
            expired();
            content = r.expiredText;
            break;
        }
        r.body = ChatRowKinds::Body::Voice;
        r.localPath = local.value_or(QString());
        r.voiceDurationMs = double(m.voiceDurationMs().value_or(-1));
        content = QStringLiteral("语音");
        break;
    }
    case ChatMessageKind::taskCard: {
        const auto card = m.taskCard();
        if (!card) {
            r.body = ChatRowKinds::Body::None;
            content = QStringLiteral("任务");
            break;
        }
        r.body = ChatRowKinds::Body::TaskCard;
        r.taskId = card->taskId;
        r.taskTitle = card->title;
        r.taskUrgent = card->urgent;
        r.taskSpaceName = card->orvaneName.value_or(QString());
        r.taskHeadline = chatSharedTaskHeadline(*card, hall);
        content = QStringLiteral("任务 ") + card->title;
        break;
    }
    case ChatMessageKind::sticker:
        if (const auto emoji = m.emoji()) {
            r.body = ChatRowKinds::Body::StickerEmoji;
            r.emojiKeys = {chatEmojiKey(*emoji)};
        } else if (const auto sticker = m.sticker()) {
            r.body = ChatRowKinds::Body::StickerSprite;
            r.stickerName = chatStickerKey(*sticker);
        } else {
            r.body = ChatRowKinds::Body::Fallback;
            r.lineText = m.preview;
        }
        content = chatMessagePreview(m);
        break;
    case ChatMessageKind::system:
    case ChatMessageKind::unknown:
        r.body = ChatRowKinds::Body::Fallback;
        r.lineText = m.preview.isEmpty() ? QStringLiteral("[新版本的消息，请升级后查看]") : m.preview;
        content = r.lineText;
        break;
    }
    const QString who = r.mine ? QStringLiteral("我") : r.senderName.isEmpty() ? QStringLiteral("有人") : r.senderName;
    r.accessibleName = who + QStringLiteral("：") + content;
    if (m.failed)
        r.accessibleName += QStringLiteral("（发送失败）");
    else if (m.isPending())
        r.accessibleName += QStringLiteral("（发送中）");
    return r;
}

} // namespace orvane::chat
