/*
 * Turns a room's messages into list rows, newest at row 0, with one closing row after the oldest.
 * Sources are read in time order, so time index t of n messages is row n - 1 - t throughout. New
 * data comes in through sync or syncMessages and reaches apply, which tries patch on the changed
 * span and otherwise has rebuild compare everything. Both settle albums and the divider first,
 * then compare row signatures and announce the rows whose signature differs. makeRow builds a
 * row's data on demand from the stored message and signature.
 */
#include "features/chat/application/room/room_row_model.h"

#include "core/providers/list_model.h"
#include "core/time/clock.h"
#include "features/attachments/api/attachment_glyph.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/chat/api/chat_local_media.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/bubble_rules.h"
#include "features/chat/application/room/room_row_albums.h"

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

// Strings that share one buffer and length are equal without reading their characters; the full
// comparison runs when the buffers differ.
bool sameKey(const QString &a, const QString &b)
{
    return a.constData() == b.constData() ? a.size() == b.size() : a == b;
}

// A hall without its record gives an empty scope, which makeRow and imageViewerArgs take to mean
// that attachments cannot be opened.
QString scopeOf(const Conversation &c)
{
    if (c.isHall())
        return c.orvane ? c.orvane->id : QString();
    return AttachmentRepository::conversationScope(c.id);
}

// The signature of the row at time index t of n, given each row's album size
// (lenOf) and the divider's row.
template <typename S, typename LenOf>
ChatRowSignature signatureAt(const S &source, int n, int t, const LenOf &lenOf, int dividerRow, qint64 lastSeq,
                             bool fresh, bool grows, const QHash<QString, QList<ChatMessage>> &albums)
{
    const ChatMessage &m = source.at(t);
    const int len = lenOf(t);
    // Later images of an album get fixed flags, so changes around them do not alter their
    // signatures. What they show is covered by the stamp on the album's first row.
    if (len == 0)
        return chatRowSignature(m, false, false, true, false, true, false, false, false);
    const int i = n - 1 - t;
    const ChatMessage *older = t > 0 ? &source.at(t - 1) : nullptr;
    // Steps over the album's other images to the next visible row: for an album of 3 starting at t
    // = 4, the newer neighbour is at 7.
    const int newerAt = t + len;
    const ChatMessage *newer = newerAt < n ? &source.at(newerAt) : nullptr;
    const bool showsTime = !older || chatTimeGap(m.createdAt, older->createdAt);
    const bool divider = i == dividerRow;
    bool grouped = false;
    // older is not null here, because a row without an older neighbour already has showsTime set.
    // A time label, a divider, a system line or a recalled message above starts a new group.
    if (!showsTime && !divider && older->kind != ChatMessageKind::system && !older->recalled)
        grouped = albums::senderOf(*older) == albums::senderOf(m);
    // A row ends its group unless the next row follows closely, is an ordinary message and comes
    // from the same sender. The newest row therefore keeps true.
    bool last = true;
    if (newer && !chatTimeGap(newer->createdAt, m.createdAt) && newer->kind != ChatMessageKind::system &&
        !newer->recalled)
        last = albums::senderOf(*newer) != albums::senderOf(m);
    const bool linkPreview = m.kind == ChatMessageKind::text && m.isConfirmed() &&
                             m.seq >= lastSeq - ChatRoomRowModel::kLinkPreviewSeqWindow;
    ChatRowSignature sig = chatRowSignature(m, showsTime, grouped, last, divider, false, linkPreview, fresh, grows);
    // The first image's own fields say nothing about the others, so the stamp is what makes the
    // album's row differ when a later image changes.
    if (len >= 2)
        sig.albumStamp = albums::stampOf(albums.value(m.id));
    return sig;
}

// Inputs of the obvious full comparison that walks every row: a larger patch
// gains nothing over it. Rows that only go (far history let go at once) are
// patched however many they are: their removal is one step.
constexpr int kPatchLimit = 2048;

} // namespace

ChatRowSignature chatRowSignature(const ChatMessage &m, bool showsTime, bool groupedWithOlder, bool lastInGroup,
                                  bool carriesDivider, bool albumMember, bool linkPreview, bool fresh, bool grows)
{
    ChatRowSignature s;
    // Records are noted by address, so comparing two signatures does not read their contents. This
    // relies on a changed record being a new object; one edited in place would leave the row as it
    // was.
    s.raw = m.raw.get();
    s.body = m.body.get();
    s.reactions = m.reactions.constData();
    // The count is noted beside the list's address, so a list that changes length in the same
    // buffer still differs.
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

// The moment of construction is the base for both entranceEnabled and isLive, so a model must be
// made when its page opens, not earlier.
ChatRoomRowModel::ChatRoomRowModel(QObject *parent) : QAbstractListModel(parent), m_openedAt(nowInstant()) {}

// With no room the model stays empty until syncMessages feeds it. With one, the state it may
// already have is read at once rather than at the next signal.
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
    // The extra row is the closing one at index m_entries.size(); it exists even when there are no
    // messages. Child indexes have no rows because the list is flat.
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
    // The own id decides the unread count and which rows count as fresh, so a full pass runs
    // first. The signature does not hold the id, so that pass may find no change and the rows are
    // announced by hand below.
    resync(true);
    if (!m_entries.empty())
        emit dataChanged(this->index(0), this->index(int(m_entries.size()) - 1), {RowRole});
}

void ChatRoomRowModel::setMemberNames(const QVariantMap &names)
{
    QHash<QString, QString> next;
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        next.insert(it.key(), it.value().toString());
    setMemberNameTable(std::move(next));
}

void ChatRoomRowModel::setMemberNameTable(QHash<QString, QString> names)
{
    if (names == m_memberNames)
        return;
    // Names are read in makeRow for the mention header and are not part of the signature, so no
    // comparison would notice a new name. All message rows are announced instead.
    m_memberNames = std::move(names);
    if (!m_entries.empty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {RowRole});
}

void ChatRoomRowModel::setFirstUnreadSeq(qint64 seq)
{
    // Negative values become 0, which computeDivider reads as no divider.
    seq = std::max<qint64>(seq, 0);
    if (seq == m_firstUnreadSeq)
        return;
    m_firstUnreadSeq = seq;
    resync(true);
    // computeDivider signals when the row or the count moves; this covers a new seq that leaves
    // both as they were.
    emit dividerChanged();
}

void ChatRoomRowModel::setAtBottom(bool atBottom)
{
    if (atBottom == m_atBottom)
        return;
    m_atBottom = atBottom;
    emit atBottomChanged();
}

// Returns -1 for an unknown key and the closing row's index for its own key. The lookup is rebuilt
// on demand, so changes to the rows need only mark it invalid.
int ChatRoomRowModel::indexOfKey(const QString &key) const
{
    if (key == historyEndKey())
        return int(m_entries.size());
    if (!m_indexValid)
        rebuildIndex();
    const auto it = m_slotOfKey.constFind(key);
    // A row is the distance of its slot below m_topSlot. With top 0, row 3 has slot -3; after two
    // rows are added above, top is 2 and the same slot gives row 5 without being rewritten.
    return it == m_slotOfKey.cend() ? -1 : int(m_topSlot - *it);
}

void ChatRoomRowModel::rebuildIndex() const
{
    m_slotOfKey.clear();
    m_slotOfKey.reserve(qsizetype(m_entries.size()));
    m_topSlot = 0;
    // Row i gets slot -i under a top of 0. Slots may be negative, which leaves room to extend the
    // numbering at both ends.
    for (int i = 0; i < int(m_entries.size()); ++i)
        m_slotOfKey.insert(m_entries[size_t(i)].key, -qint64(i));
    m_indexValid = true;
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
    // The closing row's key passes indexOfKey with the index m_entries.size(), so the upper bound
    // is needed before reading an entry.
    if (at < 0 || at >= int(m_entries.size()))
        return std::nullopt;
    return m_entries[size_t(at)].message;
}

ChatImageViewerArgs ChatRoomRowModel::imageViewerArgs(const QString &messageId) const
{
    if (m_scope.isEmpty())
        return {};
    QList<attachments::AttachmentValue> images;
    int index = 0;
    // Walks from the back so that the images come out oldest first.
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        const ChatMessage &m = it->message;
        if (m.kind != ChatMessageKind::image || m.recalled || !m.attachment)
            continue;
        // The position counts the images gathered so far, not rows. If messageId is not among
        // them, the index stays 0 and the viewer arguments point at the oldest image.
        if (m.id == messageId)
            index = int(images.size());
        images.append(attachments::AttachmentValue(*m.attachment));
    }
    if (images.isEmpty())
        return {};
    return ChatImageViewerArgs{m_scope, attachments::AttachmentList(images), index};
}

// Albums are stored under their first image's id; the id of any later image gives an empty list.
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

int ChatRoomRowModel::Source::size() const
{
    // A source reads from the room's rows or from a plain list; with neither it counts as empty.
    return rows ? rows->size() : list ? int(list->size()) : 0;
}

const ChatMessage &ChatRoomRowModel::Source::at(int t) const
{
    if (!rows)
        return (*list)[t];
    // Pending rows follow the confirmed ones as the newest: with confirmedCount 5, t = 4 is the
    // last confirmed row and t = 5 is pending()[0].
    return t < confirmedCount ? rows->confirmed()[size_t(t)] : rows->pending()[size_t(t - confirmedCount)];
}

QString ChatRoomRowModel::Source::keyAt(int t) const
{
    const ChatMessage &m = at(t);
    // Without a room the pending key wins over the id, so a message that still carries that key
    // keeps the same row.
    return room ? room->rowKeyOf(m) : m.pendingKey.value_or(m.id);
}

void ChatRoomRowModel::onRoomChanged()
{
    if (!m_room || !m_room->hasState())
        return;
    sync(m_room->current());
}

void ChatRoomRowModel::resync(bool whole)
{
    if (m_room) {
        // Forgetting the revision makes sync unable to match the state to the last pass, so it
        // treats everything as changed.
        if (whole)
            m_syncedRevision.reset();
        onRoomChanged();
        return;
    }
    if (!m_fedOnce)
        return;
    // The local copy shares the list's data and stays as it is even if m_fed is replaced while
    // rows are being announced.
    const QList<ChatMessage> fed = m_fed;
    Source source;
    source.list = &fed;
    const int n = source.size();
    // kept(n, 0) says that no row moved, so patch rechecks just the divider, the fresh rows and
    // the newest row. Passing m_lastSeq as the earlier value skips the link-preview walk.
    apply(source, whole ? RoomRowsChange::everything() : RoomRowsChange::kept(n, 0), m_lastSeq);
}

void ChatRoomRowModel::sync(const ChatRoomState &state)
{
    // Compared before m_conversation is overwritten below. These fields reach the rows through
    // makeRow but are not in the signature, so a change is announced for the message rows after
    // apply.
    const bool conversationChanged = state.conversation.canSend != m_conversation.canSend ||
                                     state.conversation.kind != m_conversation.kind ||
                                     state.conversation.id != m_conversation.id;
    m_conversation = state.conversation;
    m_scope = scopeOf(m_conversation);
    const bool moreChanged = m_hasMoreBefore != state.hasMoreBefore;
    m_hasMoreBefore = state.hasMoreBefore;
    // Kept for patch, which needs the old and the new value to find the rows that the link-preview
    // window moved over.
    const qint64 lastSeqBefore = m_lastSeq;
    m_lastSeq = state.lastSeq();
    Source source;
    // Static so that source.list points at a living empty list when the state has no rows.
    static const QList<ChatMessage> none;
    if (state.rows) {
        source.rows = state.rows.get();
        source.confirmedCount = int(state.rows->confirmed().size());
    } else {
        source.list = &none;
    }
    source.room = m_room.data();
    // The rows as last built, told what changed since: only those are compared.
    RoomRowsChange change = RoomRowsChange::everything();
    // The room's own account of the change is used only when it starts from what this model last
    // showed. An equal revision means that nothing moved; rowsSince equal to the synced revision
    // means one known step. A skipped step, other rows or revision 0 leave the full comparison.
    if (state.rows && m_syncedRows == state.rows.get() && m_syncedRevision && state.revision != 0) {
        if (*m_syncedRevision == state.revision)
            change = RoomRowsChange::kept(source.size(), 0);
        else if (*m_syncedRevision == state.rowsSince)
            change = state.rowsChange;
    }
    m_syncedRows = state.rows.get();
    m_syncedRevision = state.revision;
    apply(source, change, lastSeqBefore);
    if (conversationChanged && !m_entries.empty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {RowRole});
    // The closing row shows hasMoreBefore but has no entry and so no signature; it must be
    // announced on its own.
    if (moreChanged)
        emit dataChanged(index(int(m_entries.size())), index(int(m_entries.size())), {RowRole});
}

void ChatRoomRowModel::syncMessages(const Conversation &conversation, const QList<ChatMessage> &messages,
                                    bool hasMoreBefore, qint64 lastSeq)
{
    syncMessages(conversation, messages, hasMoreBefore, lastSeq, RoomRowsChange::everything());
}

void ChatRoomRowModel::syncMessages(const Conversation &conversation, const QList<ChatMessage> &messages,
                                    bool hasMoreBefore, qint64 lastSeq, RoomRowsChange change)
{
    // On the first feed there are no earlier rows that a partial change could refer to.
    if (!m_fedOnce)
        change = RoomRowsChange::everything();
    m_fed = messages;
    m_fedOnce = true;
    const bool conversationChanged = conversation.canSend != m_conversation.canSend ||
                                     conversation.kind != m_conversation.kind || conversation.id != m_conversation.id;
    m_conversation = conversation;
    m_scope = scopeOf(m_conversation);
    const bool moreChanged = m_hasMoreBefore != hasMoreBefore;
    m_hasMoreBefore = hasMoreBefore;
    const qint64 lastSeqBefore = m_lastSeq;
    m_lastSeq = lastSeq;
    Source source;
    source.list = &m_fed;
    apply(source, change, lastSeqBefore);
    if (conversationChanged && !m_entries.empty())
        emit dataChanged(index(0), index(int(m_entries.size()) - 1), {RowRole});
    if (moreChanged)
        emit dataChanged(index(int(m_entries.size())), index(int(m_entries.size())), {RowRole});
}

void ChatRoomRowModel::apply(const Source &source, RoomRowsChange change, qint64 lastSeqBefore)
{
    // patch returns false only before it touches entries, albums or signals, so rebuild still
    // starts from the rows the views know. Before the first rebuild there is nothing to patch.
    if (!change.whole && m_primed && patch(source, change.keptHead, change.keptTail, lastSeqBefore))
        return;
    rebuild(source);
}

bool ChatRoomRowModel::entranceEnabled(Instant now) const
{
    // Entrances stay off for a while after opening, so rows that arrive while the page is still
    // filling are not treated as new.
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
    // First fill: live rows are noted as seen 5000 ms ago and none is fresh, so a page does not
    // open with all its recent rows entering at once.
    if (!m_primed) {
        m_firstSeenMs.insert(key, nowMs - 5000);
        return false;
    }
    if (!entranceEnabled(now)) {
        // An earlier sighting is kept as it is; inserting again would make the row younger on
        // every pass.
        if (!m_firstSeenMs.contains(key))
            m_firstSeenMs.insert(key, nowMs - 5000);
        return false;
    }
    // An own confirmed message whose row goes by its id, not by a pending key, starts with a
    // back-dated sighting instead of the present time.
    const bool mineFromElsewhere = key == m.id && m.isConfirmed() && m.kind != ChatMessageKind::system &&
                                   !m_myUserId.isEmpty() && albums::senderOf(m) == m_myUserId;
    auto it = m_firstSeenMs.find(key);
    // The time is stored at the first sighting and just read on later passes, so a row ages from
    // the moment it appeared, however often the model syncs.
    if (it == m_firstSeenMs.end())
        it = m_firstSeenMs.insert(key, mineFromElsewhere ? nowMs - 5000 : nowMs);
    return nowMs - *it < kFreshMs;
}

void ChatRoomRowModel::scheduleFreshEnd(Instant now)
{
    // The next moment a fresh row stops being fresh: one timer for all.
    qint64 soonest = -1;
    const qint64 nowMs = msOf(now);
    for (const QString &key : std::as_const(m_freshKeys)) {
        const qint64 ends = m_firstSeenMs.value(key, nowMs) + kFreshMs;
        if (soonest < 0 || ends < soonest)
            soonest = ends;
    }
    // No fresh row is left, so no wake-up is needed.
    if (soonest < 0) {
        m_freshTimer.reset();
        return;
    }
    if (!m_freshTimer) {
        m_freshTimer = Clock::instance().createTimer();
        m_freshTimer->setSingleShot(true);
        // The pass this starts ends in scheduleFreshEnd again, which sets the timer for the next
        // row. With rows ending in 400 and 900 ms, the timer runs for 400 first and then for the
        // remaining 500.
        m_freshTimer->setCallback([this] { resync(false); });
    }
    // An end that has already passed would give zero or a negative wait; 1 ms is the least.
    m_freshTimer->start(std::max<qint64>(1, soonest - nowMs));
}

// The divider sits on the oldest confirmed row at or above the first unread
// seq (confirmed rows ascend by seq); the count is of others' messages from
// it to the newest. Walked from the newest end, so it costs the unread rows.
void ChatRoomRowModel::computeDivider(const Source &source)
{
    const int before = m_firstUnreadRow;
    const int countBefore = m_unreadBelowCount;
    // Both start from no divider, so a first unread seq of 0 or a failed search clears an earlier
    // one.
    m_firstUnreadRow = -1;
    m_unreadBelowCount = 0;
    const int n = source.size();
    if (m_firstUnreadSeq > 0) {
        int found = -1;
        int count = 0;
        bool olderConfirmed = false;
        for (int t = n - 1; t >= 0; --t) {
            const ChatMessage &m = source.at(t);
            // Pending rows are skipped: they are neither compared by seq nor counted as unread.
            if (!m.isConfirmed())
                continue;
            if (m.seq < m_firstUnreadSeq) {
                // A confirmed row below the limit proves that nothing unread is missing between it
                // and the found row.
                olderConfirmed = true;
                break;
            }
            found = t;
            if (albums::senderOf(m) != m_myUserId)
                ++count;
        }
        // The oldest row held may not be the first unread when older history remains.
        if (found >= 0 && (source.at(found).seq == m_firstUnreadSeq || olderConfirmed || !m_hasMoreBefore)) {
            // Turns the time index into a row. With seqs 10 to 13 and first unread 12, the walk
            // finds t = 3, then t = 2, and stops at seq 11; the row is 4 - 1 - 2 = 1 and the count
            // is 2 if both are from others.
            m_firstUnreadRow = n - 1 - found;
            m_unreadBelowCount = count;
        }
    }
    if (before != m_firstUnreadRow || countBefore != m_unreadBelowCount)
        emit dividerChanged();
}

void ChatRoomRowModel::rebuild(const Source &source)
{
    const Instant now = nowInstant();
    const int n = source.size();
    std::vector<Input> inputs;
    inputs.reserve(size_t(n));
    // Inputs point into the source and are indexed in time order; the source must stay in place
    // until this method returns.
    for (int t = 0; t < n; ++t)
        inputs.push_back({&source.at(t), source.keyAt(t)});

    // Albums, in time order. Current before any row is announced: views read
    // rows while the model announces them.
    std::vector<int> albumLen;
    QHash<QString, QList<ChatMessage>> albums;
    albums::scan(source, 0, n, albumLen, albums);
    m_albums = std::move(albums);
    computeDivider(source);

    // Keys newest first, and how the rows moved: the common changes (nothing
    // moved, rows added at either end) need no plan.
    std::vector<QString> keys;
    keys.reserve(size_t(n));
    // The keys are moved out of inputs, so from here on an input's message may be read but its key
    // may not.
    for (int i = 0; i < n; ++i)
        keys.push_back(std::move(inputs[size_t(n - 1 - i)].key));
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
    // With 3 old rows and 5 new, AddedNewest means that new rows 2 to 4 equal old rows 0 to 2, and
    // AddedOldest that new rows 0 to 2 do. An empty model that gets rows counts as AddedNewest,
    // since matching zero keys succeeds.
    if (n == before && keysMatch(0, 0, n))
        change = Change::Same;
    else if (n > before && keysMatch(n - before, 0, before))
        change = Change::AddedNewest;
    else if (n > before && keysMatch(0, 0, before))
        change = Change::AddedOldest;
    // Copied before the entries change, and only when a plan of edits is needed.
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
    const auto lenOf = [&albumLen](int t) { return albumLen[size_t(t)]; };
    for (int i = 0; i < n; ++i) {
        const int t = n - 1 - i;
        // isFresh also records first sightings, so it is asked for every input, album members
        // included, although signatureAt then ignores the answer for those.
        const bool fresh = isFresh(*inputs[size_t(t)].message, keys[size_t(i)], now);
        sigs[size_t(i)] =
            signatureAt(source, n, t, lenOf, m_firstUnreadRow, m_lastSeq, fresh, grow && i == 0, m_albums);
    }

    // sourceOf[j]: the row (newest first) of the inputs that row j shows.
    std::vector<int> sourceOf;
    // An empty sourceOf means that row j shows input j. It is filled in the Other case alone,
    // where repeated keys may have been left out.
    const auto sourceRow = [&](int j) { return sourceOf.empty() ? j : sourceOf[size_t(j)]; };
    const auto makeEntry = [&](int j) {
        return Entry{keys[size_t(j)], *inputs[size_t(n - 1 - sourceRow(j))].message, sigs[size_t(j)]};
    };
    switch (change) {
    case Change::Same:
        break;
    case Change::AddedNewest: {
        const int added = n - before;
        // The entries must change between the begin and end calls, and the announced range must
        // match exactly, or attached views and proxies lose track of the rows.
        beginInsertRows({}, 0, added - 1);
        // Made in place, the newest last, so that no row is moved.
        for (int i = added - 1; i >= 0; --i)
            m_entries.push_front(makeEntry(i));
        // Marked before endInsertRows, because a view may look up a key while it handles that
        // signal.
        m_indexValid = false;
        endInsertRows();
        break;
    }
    case Change::AddedOldest:
        // The new rows go before the closing row, which moves from index before to index n without
        // being announced itself.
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
        // Each edit is applied to the list as the earlier edits left it, so the order of the plan
        // must be kept. edit.source counts in the new keys, while first and last are rows of the
        // changing list.
        for (const detail::ListEdit &edit : detail::planListEdits(oldKeys, keys)) {
            switch (edit.kind) {
            case detail::ListEdit::Remove:
                beginRemoveRows({}, edit.first, edit.last);
                // edit.last is included in the range, hence the + 1 for the end iterator.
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
                // destination is counted with the moved row still in place, as beginMoveRows
                // expects. After the erase, everything below has shifted up by one: moving row 1
                // to destination 4 lands at index 3.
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

    // Values: only the rows whose signature changed, in runs. Rows added at
    // one end were made with their signatures: only the others are compared.
    const int rows = int(m_entries.size());
    int compareFrom = 0;
    int compareTo = rows;
    if (change == Change::AddedNewest)
        compareFrom = n - before;
    else if (change == Change::AddedOldest)
        compareTo = before;
    int runStart = -1;
    // Runs one step past the last compared row, where changed stays false, so a run reaching the
    // end is still announced. Changes in rows 2, 3 and 5 give two signals, 2 to 3 and 5 to 5.
    for (int j = compareFrom; j <= compareTo; ++j) {
        bool changed = false;
        if (j < compareTo) {
            Entry &e = m_entries[size_t(j)];
            if (!(e.signature == sigs[size_t(j)])) {
                // Message and signature are replaced together. Keeping the old message with an
                // equal signature is fine, because the signature covers what the row reads from
                // it.
                e.message = *inputs[size_t(n - 1 - sourceRow(j))].message;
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
    // Collected anew from the signatures; scheduleFreshEnd and the next patch rely on this set
    // naming exactly the rows shown as fresh.
    m_freshKeys.clear();
    for (int j = 0; j < rows; ++j) {
        if (sigs[size_t(j)].fresh)
            m_freshKeys.insert(keys[size_t(j)]);
    }
    if (int(m_entries.size()) != before)
        emit countChanged();
    // Pruning of remembered first sightings, once enough are stale.
    if (m_firstSeenMs.size() > qsizetype(m_entries.size()) + 64) {
        // The slack of 64 keeps this walk from running on every pass. A forgotten key that returns
        // later is judged as a first sighting again.
        for (auto it = m_firstSeenMs.begin(); it != m_firstSeenMs.end();) {
            if (indexOfKey(it.key()) < 0)
                it = m_firstSeenMs.erase(it);
            else
                ++it;
        }
    }
    // Set after the signatures are made, so isFresh and the grow flag still treat this pass as the
    // first fill.
    m_primed = true;
    scheduleFreshEnd(now);
}

// head counts the kept rows at the oldest end and tail those at the newest end. With 10 old rows,
// 12 new, head 8 and tail 1, old row 1 is replaced by new rows 1 to 3. Returns false, with the
// model untouched, when the change is better left to rebuild.
bool ChatRoomRowModel::patch(const Source &source, int head, int tail, qint64 lastSeqBefore)
{
    const int nOld = int(m_entries.size());
    const int n = source.size();
    // Clamping keeps head and tail from overlapping in the shorter list, so neither width below
    // can be negative.
    head = std::clamp(head, 0, std::min(nOld, n));
    tail = std::clamp(tail, 0, std::min(nOld, n) - head);
    const int wOld = nOld - head - tail; // old rows [tail, tail + wOld) newest first
    const int wNew = n - head - tail;    // new rows [tail, tail + wNew)
    if (wNew > 0 && wOld + wNew > kPatchLimit)
        return false;
    const Instant now = nowInstant();

    // The keys between the kept ends, newest first. A key met twice, or one
    // already held outside them, is left to the full comparison (the room's
    // keys are one to one with its rows; the held keys are checked whenever
    // their index is at hand, which it is after the first patch).
    std::vector<QString> oldKeys;
    std::vector<QString> newKeys;
    oldKeys.reserve(size_t(wOld));
    newKeys.reserve(size_t(wNew));
    for (int k = 0; k < wOld; ++k)
        oldKeys.push_back(m_entries[size_t(tail + k)].key);
    for (int k = 0; k < wNew; ++k)
        newKeys.push_back(source.keyAt(n - 1 - tail - k));
    // Keys that leave and return within the span are legitimate, so the check for keys already
    // held must except them.
    const QSet<QString> oldWindow(oldKeys.begin(), oldKeys.end());
    {
        QSet<QString> seen;
        seen.reserve(qsizetype(newKeys.size()));
        for (const QString &key : newKeys) {
            if (seen.contains(key) || (m_indexValid && !oldWindow.contains(key) && indexOfKey(key) >= 0))
                return false;
            seen.insert(key);
        }
    }
    // Where a kept row of the old list is now (time order); -1 between the ends.
    const auto keptAt = [&](int oldRow) {
        // Kept rows at the oldest end keep their time index, while those at the newest end shift
        // by the difference in length. With 10 old rows, 12 new and tail 1, old row 0 has t = 9
        // and is now at 11.
        const int t = nOld - 1 - oldRow;
        if (t < head)
            return t;
        if (t >= nOld - tail)
            return t + n - nOld;
        return -1;
    };

    // Albums reaching into the changed rows: from the start of the run just
    // before them to the end of the run just after them.
    int a = std::max(0, head - 1);
    // One kept row on each side is included, because its grouping, its end-of-group flag and its
    // time label depend on the neighbour that changed.
    int b = std::min(n, n - tail + 1);
    // Widened to whole runs: scan would take a part of an album for the entire album and store it
    // with images missing.
    while (a > 0 && albums::sameRun(source.at(a - 1), source.at(a)))
        --a;
    while (b < n && albums::sameRun(source.at(b - 1), source.at(b)))
        ++b;
    // The same end in the old time indexes. Indexes from a up to head are equal in both lists, so
    // a needs no conversion.
    const int bOld = b - n + nOld;
    // Albums that began in the span are dropped before scan adds the present ones, so one that
    // broke up does not linger. Members are skipped because albums are stored under their first
    // image.
    for (int t = a; t < bOld; ++t) {
        const Entry &e = m_entries[size_t(nOld - 1 - t)];
        if (!e.signature.albumMember)
            m_albums.remove(e.message.id);
    }
    std::vector<int> albumLen;
    albums::scan(source, a, b, albumLen, m_albums);
    // A kept row's entry before the rows between the ends take their places.
    const auto keptEntry = [&](int t) -> const Entry & {
        // Valid only until the entries change: kept older rows are found by their distance from
        // the old end and kept newer ones by their distance from the top.
        return m_entries[size_t(t < head ? nOld - 1 - t : n - 1 - t)];
    };
    const auto lenOf = [&](int t) {
        // Inside the span the sizes come from the new scan. Outside it nothing moved, so the
        // stored signature and album tell the size without another scan.
        if (t >= a && t < b)
            return albumLen[size_t(t - a)];
        const Entry &e = keptEntry(t);
        if (e.signature.albumMember)
            return 0;
        const auto album = m_albums.constFind(e.message.id);
        return album != m_albums.cend() && album->size() >= 2 ? int(album->size()) : 1;
    };

    // The rows whose look may have changed besides those: the divider's old
    // and new rows, the fresh rows, the newest row (it grows) and the rows
    // the link-preview window moved over.
    const int dividerBefore = m_firstUnreadRow;
    computeDivider(source);
    std::vector<int> others;
    // The row that loses the divider must be redrawn too. If it lay between the kept ends, keptAt
    // gives -1, which is filtered out below.
    if (dividerBefore >= 0 && dividerBefore < nOld)
        others.push_back(keptAt(dividerBefore));
    if (m_firstUnreadRow >= 0)
        others.push_back(n - 1 - m_firstUnreadRow);
    for (auto it = m_freshKeys.begin(); it != m_freshKeys.end();) {
        // Fresh keys of the replaced span are left alone here, since their rows are handled with
        // the span. The others need a row in the old list; a key without one is forgotten.
        const int row = oldWindow.contains(*it) ? -1 : indexOfKey(*it);
        if (row < 0 && !oldWindow.contains(*it)) {
            it = m_freshKeys.erase(it);
            continue;
        }
        if (row >= 0)
            others.push_back(keptAt(row));
        ++it;
    }
    // Rechecking the newest row also takes the grow flag off again when nothing new has come in
    // since.
    if (n > 0)
        others.push_back(n - 1);
    if (lastSeqBefore != m_lastSeq) {
        // The rows whose link preview switches lie between the two lower limits. If lastSeq goes
        // from 100 to 103, those are the seqs from 100 to 102, each less kLinkPreviewSeqWindow.
        const qint64 low = std::min(lastSeqBefore, m_lastSeq) - kLinkPreviewSeqWindow;
        const qint64 high = std::max(lastSeqBefore, m_lastSeq) - kLinkPreviewSeqWindow;
        for (int t = n - 1; t >= 0; --t) {
            const ChatMessage &m = source.at(t);
            if (!m.isConfirmed())
                continue;
            // Confirmed rows ascend by seq, so everything older lies outside the range as well.
            if (m.seq < low)
                break;
            if (m.seq < high)
                others.push_back(t);
        }
    }
    // Sorted and made unique, without -1 and without the span's own rows, so that no row is
    // settled twice.
    std::sort(others.begin(), others.end());
    others.erase(std::unique(others.begin(), others.end()), others.end());
    others.erase(std::remove_if(others.begin(), others.end(), [&](int t) { return t < 0 || (t >= a && t < b); }),
                 others.end());

    // The grow flag: the newest row is new, live and the list rests at the bottom.
    const bool grow = n > 0 && m_atBottom && tail == 0 && wNew > 0 && !oldWindow.contains(newKeys[0]) &&
                      isLive(source.at(n - 1), now);

    // Signatures of [a, b) and of the others, in time order.
    const auto signatureOf = [&](int t, const QString &key) {
        // Asking isFresh records a first sighting, so each row's key must be the one its entry
        // carries or will carry.
        const bool fresh = isFresh(source.at(t), key, now);
        return signatureAt(source, n, t, lenOf, m_firstUnreadRow, m_lastSeq, fresh, grow && t == n - 1, m_albums);
    };
    std::vector<ChatRowSignature> spanSigs(size_t(b - a));
    std::vector<QString> spanKeys(size_t(b - a));
    for (int t = a; t < b; ++t) {
        spanKeys[size_t(t - a)] = source.keyAt(t);
        spanSigs[size_t(t - a)] = signatureOf(t, spanKeys[size_t(t - a)]);
    }
    std::vector<ChatRowSignature> otherSigs;
    otherSigs.reserve(others.size());
    // keptEntry and lenOf read the old layout, so these signatures have to be finished before any
    // row is inserted or removed below.
    for (int t : others)
        otherSigs.push_back(signatureOf(t, keptEntry(t).key));

    // The rows between the kept ends take their new places.
    const auto makeEntry = [&](int k) { // k: index into newKeys
        const int t = n - 1 - tail - k;
        // A row between the kept ends always lies within [a, b), so its signature has already been
        // made.
        return Entry{newKeys[size_t(k)], source.at(t), spanSigs[size_t(t - a)]};
    };
    // The replaced rows leave the fresh set as a whole; settle puts back those that are still
    // shown and fresh.
    for (const QString &key : oldKeys)
        m_freshKeys.remove(key);
    // Equal keys mean that no row moved: the entries stay and settle updates their values.
    if (oldKeys != newKeys) {
        if (wOld == 0) {
            beginInsertRows({}, tail, tail + wNew - 1);
            std::vector<Entry> added;
            added.reserve(size_t(wNew));
            for (int k = 0; k < wNew; ++k)
                added.push_back(makeEntry(k));
            m_entries.insert(m_entries.begin() + tail, std::make_move_iterator(added.begin()),
                             std::make_move_iterator(added.end()));
            // Rows added at the top raise m_topSlot, which shifts all older rows at once. With top
            // 0 and two new rows, top becomes 2, the new keys get slots 2 and 1, and the old row 0
            // with slot 0 is now row 2.
            if (m_indexValid && tail == 0) {
                m_topSlot += wNew;
                for (int k = 0; k < wNew; ++k)
                    m_slotOfKey.insert(newKeys[size_t(k)], m_topSlot - k);
            } else if (m_indexValid && tail == nOld) {
                // Rows added at the oldest end continue the slots downwards; no existing key
                // changes its row.
                for (int k = 0; k < wNew; ++k)
                    m_slotOfKey.insert(newKeys[size_t(k)], m_topSlot - (tail + k));
            } else {
                // An insertion in the middle would shift only part of the slots, so the index is
                // rebuilt at the next lookup.
                m_indexValid = false;
            }
            endInsertRows();
        } else if (wNew == 0) {
            beginRemoveRows({}, tail, tail + wOld - 1);
            m_entries.erase(m_entries.begin() + tail, m_entries.begin() + tail + wOld);
            // Removing at either end leaves the remaining slots in one unbroken sequence; when the
            // newest rows go, lowering m_topSlot moves the rest up.
            if (m_indexValid && (tail == 0 || tail + wOld == nOld)) {
                for (const QString &key : oldKeys)
                    m_slotOfKey.remove(key);
                if (tail == 0)
                    m_topSlot -= wOld;
            } else {
                m_indexValid = false;
            }
            endRemoveRows();
        } else {
            // The plan counts from the start of the replaced span, so each of its rows is shifted
            // by tail, the number of kept newer rows above.
            for (const detail::ListEdit &edit : detail::planListEdits(oldKeys, newKeys)) {
                switch (edit.kind) {
                case detail::ListEdit::Remove:
                    beginRemoveRows({}, tail + edit.first, tail + edit.last);
                    m_entries.erase(m_entries.begin() + tail + edit.first, m_entries.begin() + tail + edit.last + 1);
                    m_indexValid = false;
                    endRemoveRows();
                    break;
                case detail::ListEdit::Insert: {
                    beginInsertRows({}, tail + edit.first, tail + edit.last);
                    std::vector<Entry> added;
                    for (int k = 0; k <= edit.last - edit.first; ++k)
                        added.push_back(makeEntry(edit.source + k));
                    m_entries.insert(m_entries.begin() + tail + edit.first, std::make_move_iterator(added.begin()),
                                     std::make_move_iterator(added.end()));
                    m_indexValid = false;
                    endInsertRows();
                    break;
                }
                case detail::ListEdit::Move: {
                    const int from = tail + edit.first;
                    const int to = tail + edit.destination;
                    beginMoveRows({}, from, from, {}, to);
                    Entry e = std::move(m_entries[size_t(from)]);
                    m_entries.erase(m_entries.begin() + from);
                    // As in rebuild, a destination below the moved row drops by one once the row
                    // has been taken out.
                    m_entries.insert(m_entries.begin() + (to > from ? to - 1 : to), std::move(e));
                    m_indexValid = false;
                    endMoveRows();
                    break;
                }
                }
            }
            m_indexValid = false;
        }
    }

    // Values: only the rows whose signature changed, in runs.
    std::vector<int> changed;
    // Runs after the rows have taken their new places, so n - 1 - t addresses the new layout. Rows
    // just inserted already carry this signature and are not announced a second time.
    const auto settle = [&](int t, const ChatRowSignature &sig) {
        Entry &e = m_entries[size_t(n - 1 - t)];
        if (sig.fresh)
            m_freshKeys.insert(e.key);
        else
            m_freshKeys.remove(e.key);
        if (e.signature == sig)
            return;
        e.message = source.at(t);
        e.signature = sig;
        changed.push_back(n - 1 - t);
    };
    for (int t = a; t < b; ++t)
        settle(t, spanSigs[size_t(t - a)]);
    for (size_t k = 0; k < others.size(); ++k)
        settle(others[k], otherSigs[k]);
    // The other rows may lie on either side of the span, so the list is sorted before neighbours
    // are joined: rows 0, 4 and 5 give the signals 0 to 0 and 4 to 5.
    std::sort(changed.begin(), changed.end());
    for (size_t k = 0; k < changed.size();) {
        size_t end = k + 1;
        while (end < changed.size() && changed[end] == changed[end - 1] + 1)
            ++end;
        emit dataChanged(index(changed[k]), index(changed[end - 1]), {RowRole});
        k = end;
    }
    if (n != nOld)
        emit countChanged();
    // The same pruning as in rebuild, needed here as well because a patched pass does not go
    // through it.
    if (m_firstSeenMs.size() > qsizetype(m_entries.size()) + 64) {
        for (auto it = m_firstSeenMs.begin(); it != m_firstSeenMs.end();) {
            if (indexOfKey(it.key()) < 0)
                it = m_firstSeenMs.erase(it);
            else
                ++it;
        }
    }
    scheduleFreshEnd(now);
    return true;
}

ChatMessageRowData ChatRoomRowModel::historyEndRow() const
{
    ChatMessageRowData r;
    r.key = historyEndKey();
    r.shape = ChatRowKinds::Shape::HistoryEnd;
    r.hasMoreBefore = m_hasMoreBefore;
    r.lineText = chatOriginTitle(m_conversation);
    r.originHall = m_conversation.isHall();
    r.originLine = chatOriginLine(m_conversation);
    r.accessibleName = m_hasMoreBefore ? QStringLiteral("正在加载更早的消息")
                                       : QStringLiteral("会话的开始：") + m_conversation.title();
    return r;
}

// Expects a row from 0 to m_entries.size(); data and rowAt check this before calling. Display
// flags come from the stored signature rather than being worked out again, so a row shows what was
// compared.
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
    // QML numbers are doubles, which hold integers exactly up to 2^53.
    r.seq = double(m.seq);
    r.kind = chatMessageKindWire(m.kind);
    // Later images of an album stay in the model as rows of their own, so keys and rows remain one
    // to one; the album's first row draws their content.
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
    // The label is worked out against the present time whenever the row is read; time passing
    // alone announces no change.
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

    // Tested before the kind, so a recalled message of any kind shows one line and hands out no
    // text, quote or attachment.
    if (m.recalled) {
        r.shape = ChatRowKinds::Shape::Recalled;
        r.lineText = chatRecallText(m, m_myUserId);
        r.accessibleName = r.lineText;
        return r;
    }
    if (m.kind == ChatMessageKind::system) {
        // A system message that carries a task card gets its own shape; the others show their
        // preview as a line.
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
    // The name goes on the first bubble of a group and the avatar on the last, and neither is
    // shown for one's own messages.
    r.showSenderName = hall && !r.mine && !s.groupedWithOlder;
    r.showsAvatar = !r.mine && s.lastInGroup;
    if (const auto origin = m.forwardedFrom())
        r.forwardedLabel = QStringLiteral("转发自 ") + origin->displayLabel();
    r.text = m.text();
    // A text that contains an @ is taken to name the people itself, so the header is left out;
    // images, files and the like still get it.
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
    // A local copy of the album: reply may point into one of its messages, which must live until
    // the quote has been read.
    const QList<ChatMessage> album = m_albums.value(m.id);
    if (!reply && album.size() >= 2)
        reply = album.back().replyTo.get();
    if (reply) {
        r.hasReply = true;
        r.replyMessageId = reply->messageId;
        r.replyName = reply->senderDisplayName.isEmpty() ? QStringLiteral("原消息") : reply->senderDisplayName;
        r.replyUnavailable = reply->unavailable;
        // Unavailable is tested first, so a recalled original is reported as such even when no
        // preview is left.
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
        r.attachment = attachments::AttachmentValue(*m.attachment);
    }

    // Shared by images, files and voice messages. It sets r.expiredText, which the callers then
    // read as content, so it has to run first.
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
        // The link is searched for only when the signature allows a preview, which leaves out
        // pending and older messages.
        if (s.linkPreview)
            r.linkPreviewUrl = chatFirstHttpLink(r.text).value_or(QString());
        break;
    case ChatMessageKind::image: {
        if (album.size() >= 2) {
            r.body = ChatRowKinds::Body::Album;
            QList<attachments::AttachmentValue> albumAttachments;
            for (const ChatMessage &image : album) {
                // The four lists run in parallel: each image adds one item to each, empty if need
                // be, so one index names the same image in all of them.
                r.album.append(albums::entry(image, !m_scope.isEmpty()));
                const QString path = albums::localFileOf(image).value_or(QString());
                r.albumSources.append(path.isEmpty() ? QUrl() : QUrl(QStringLiteral("file://") + path));
                r.albumMessageIds.append(image.id);
                albumAttachments.append(image.attachment ? attachments::AttachmentValue(*image.attachment)
                                                         : attachments::AttachmentValue());
            }
            r.albumAttachments = attachments::AttachmentList(albumAttachments);
            content = QStringLiteral("%1 张图片").arg(album.size());
            break;
        }
        const auto local = albums::localFileOf(m);
        // A local file is enough on its own. Without it an image needs both its attachment and a
        // scope to fetch it from.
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
            // Boost.JSON keeps signed and unsigned integers as separate kinds, so both are tested;
            // any other value leaves fileSize at its default.
            if (it != m.body->end() && it->value().is_int64())
                r.fileSize = double(it->value().get_int64());
            else if (it != m.body->end() && it->value().is_uint64())
                r.fileSize = double(it->value().get_uint64());
        }
        r.fileIcon = attachmentIcon(r.fileMimeType);
        const auto local = albums::localFileOf(m);
        if (!m.attachment && !local) {
            expired();
            content = r.expiredText;
            break;
        }
        r.body = ChatRowKinds::Body::File;
        r.localPath = local.value_or(QString());
        // A failed send may still be pending, so failure has to be ruled out before the row shows
        // an upload.
        r.uploading = m.isPending() && !m.failed;
        content = QStringLiteral("文件 ") + r.fileName;
        break;
    }
    case ChatMessageKind::voice: {
        const auto local = albums::localFileOf(m);
        if (!m.attachment && !local) {
            expired();
            content = r.expiredText;
            break;
        }
        r.body = ChatRowKinds::Body::Voice;
        r.localPath = local.value_or(QString());
        // -1 stands for a duration the message does not give.
        r.voiceDurationMs = double(m.voiceDurationMs().value_or(-1));
        content = QStringLiteral("语音");
        break;
    }
    case ChatMessageKind::taskCard: {
        const auto card = m.taskCard();
        // A task message whose card cannot be read still gets a row, with no body and a general
        // spoken name.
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
        // An emoji is tried before a sprite; a sticker that is neither falls back to the message's
        // preview text.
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
    // System messages have returned earlier; the case is listed beside unknown so that the switch
    // names the kind.
    case ChatMessageKind::system:
    case ChatMessageKind::unknown:
        r.body = ChatRowKinds::Body::Fallback;
        r.lineText = m.preview.isEmpty() ? QStringLiteral("[新版本的消息，请升级后查看]") : m.preview;
        content = r.lineText;
        break;
    }
    const QString who = r.mine ? QStringLiteral("我") : r.senderName.isEmpty() ? QStringLiteral("有人") : r.senderName;
    r.accessibleName = who + QStringLiteral("：") + content;
    // Failed is tested before pending, so a failed message that still has its pending key is read
    // out as failed.
    if (m.failed)
        r.accessibleName += QStringLiteral("（发送失败）");
    else if (m.isPending())
        r.accessibleName += QStringLiteral("（发送中）");
    return r;
}

} // namespace orvane::chat
