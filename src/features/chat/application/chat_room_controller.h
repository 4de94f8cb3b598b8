#pragma once

// One open conversation: its rows (confirmed messages by seq, then the rows
// this client is still sending), paging, pins, the live updates, optimistic
// sending and the operations on messages.

#include "core/actions/action_state.h"
#include "core/json/json_fwd.h"
#include "core/media/prepared_upload.h"
#include "core/providers/list_model.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/realtime/event_stream.h"
#include "core/realtime/realtime_events.h"
#include "core/realtime/realtime_status.h"
#include "features/chat/api/chat_feed.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"
#include "features/chat/application/room_rows.h"
#include "features/chat/data/chat_repository.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace orvane {
class ClockTimer;
class Latch;
class ProviderRegistry;
struct RealtimeTaskEvent;
} // namespace orvane

namespace orvane::chat {

using RoomRows = BasicRoomRows<ChatMessage>;

// Messages the room knows it is missing: every seq above afterSeq and below
// beforeSeq may hold one; fillGap fetches into it.
struct RoomGap {
    qint64 afterSeq = 0;
    qint64 beforeSeq = 0;
    friend bool operator==(const RoomGap &, const RoomGap &) = default;
};

struct ChatRoomState {
    Conversation conversation;
    // The controller's rows; every published state names the rows as they are now.
    std::shared_ptr<const RoomRows> rows;
    bool hasMoreBefore = false;
    bool loadingMore = false;
    QList<PinnedMessage> pins;
    bool conversationFromCache = false;
    QList<RoomGap> gaps; // ascending
    quint64 revision = 0;
    // How `rows` differ from the rows of the state of revision `rowsSince`.
    RoomRowsChange rowsChange;
    quint64 rowsSince = 0;

    QList<ChatMessage> messages() const { return rows ? rows->all() : QList<ChatMessage>(); }
    // The same, read in place while the state lives.
    RowsView rowsView() const { return rows ? rows->view() : RowsView(); }
    // The highest of the conversation's lastSeq and every row's seq.
    qint64 lastSeq() const;
    // The highest seq among the confirmed rows, 0 without any.
    qint64 heldSeq() const { return rows ? rows->heldSeq() : 0; }

    friend bool operator==(const ChatRoomState &a, const ChatRoomState &b) { return a.revision == b.revision; }
};

// Uploads a prepared file into the conversation's attachment scope and
// answers the attachment id.
using ChatUploadFn = std::function<QCoro::Task<QString>(PreparedUpload)>;

// An upload under way, shared by the send that started it and a retry.
struct ChatUploadRun;

class ChatRoomController : public ORVANE_ASYNC_NOTIFIER(ChatRoomState, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through ChatRoomHandle")
    Q_PROPERTY(QString conversationId READ conversationId CONSTANT FINAL)
    Q_PROPERTY(bool hasMoreBefore READ hasMoreBefore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(orvane::ActionState *sending READ sending CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *operating READ operating CONSTANT FINAL)

public:
    // Timers of the room, in milliseconds.
    static constexpr qint64 kCatchUpDelayMs = 250;
    static constexpr qint64 kReadDelayMs = 400;
    static constexpr qint64 kPinsDelayMs = 220;
    static constexpr qint64 kFlushDelayMs = 1000;
    // An echo from this client this long after a failed attempt may still be that attempt.
    static constexpr qint64 kSendWindowMs = 120000;
    // How far the service's clock may lag this one when a message is matched to the row it came from.
    static constexpr qint64 kClockSlackMs = 2000;

    ChatRoomController();
    ~ChatRoomController() override;

    QCoro::Task<ChatRoomState> build(Ref ref, QString conversationId) override;

    QString conversationId() const { return m_conversationId; }
    bool hasMoreBefore() const { return current().hasMoreBefore; }
    bool loadingMore() const { return current().loadingMore; }
    ActionState *sending() { return &m_sending; }
    ActionState *operating() { return &m_operating; }
    const ChatRoomState &current() const;
    bool hasState() const { return m_latest.has_value(); }
    // Read marks reported so far (the highest), for the page and tests.
    qint64 readMark() const { return m_readMark; }
    // Reports seq as read 400 ms after the last such request, when it is above
    // what was reported; a later request replaces an earlier one.
    void scheduleRead(qint64 seq);

    // The stable list key of a row: its pending key, else the pending key it replaced, else its id.
    QString rowKeyOf(const ChatMessage &message) const;

    // Loading.
    QCoro::Task<> loadOlder();
    QCoro::Task<std::optional<ChatMessage>> revealMessage(QString messageId);
    // The same look-up, telling why nothing was found: the history ended
    // without it (gone), a page failed to load, another look-up is running,
    // or the page limit was reached first.
    enum class RevealStatus { found, gone, loadFailed, busy, tooFar };
    struct RevealResult {
        std::optional<ChatMessage> message;
        RevealStatus status = RevealStatus::gone;
    };
    QCoro::Task<RevealResult> revealMessageDetailed(QString messageId);
    // Fetches forward into the gap after afterSeq (up to 5 pages of 100).
    QCoro::Task<> fillGap(qint64 afterSeq);

    // Far history. A room read far back holds every page it loaded; once the
    // reader is back at the newest end, the rows older than the newest
    // kHeldNearNewest confirmed ones (and the gaps among them) are let go,
    // and they page in again, from the service or the offline cache, as the
    // reader goes back.
    static constexpr int kHeldNearNewest = 200;
    static constexpr int kReleaseAbove = 400;
    // More than kReleaseAbove confirmed rows are held.
    bool holdsFarHistory() const;
    // Lets the far rows go; nothing while a page, a look-up or a gap fill is
    // under way. Answers whether rows went.
    bool releaseFarHistory();

    // Sending.
    QCoro::Task<> sendText(QString text, ChatUser sender, QStringList mentions, bool mentionAll = false,
                           std::optional<QString> replyToId = std::nullopt,
                           std::optional<ChatReplySummary> replyTo = std::nullopt);
    QCoro::Task<> sendSticker(StickerRef sticker, ChatUser sender, bool mentionAll, QStringList mentions,
                              std::optional<ChatReplySummary> replyTo, std::optional<QString> replyToId);
    QCoro::Task<> sendFile(PreparedUpload file, ChatUser sender, bool mentionAll, QStringList mentions,
                           std::optional<ChatReplySummary> replyTo, std::optional<QString> replyToId,
                           ChatUploadFn upload);
    QCoro::Task<> sendVoice(PreparedUpload recording, qint64 durationMs, ChatUser sender, bool mentionAll,
                            QStringList mentions, std::optional<ChatReplySummary> replyTo,
                            std::optional<QString> replyToId, ChatUploadFn upload);
    QCoro::Task<> sendImages(QList<PreparedUpload> images, ChatUser sender, bool mentionAll, QStringList mentions,
                             std::optional<ChatReplySummary> replyTo, std::optional<QString> replyToId,
                             ChatUploadFn upload);
    QCoro::Task<> sendTaskCard(QString taskId, bool mentionAll, QStringList mentions, std::optional<QString> replyToId);
    QCoro::Task<> retry(ChatMessage row);
    void discard(const ChatMessage &row);
    void restore(const ChatMessage &row);

    // Operations on messages and the room.
    QCoro::Task<> hide(ChatMessage message);
    QCoro::Task<> recall(ChatMessage message);
    QCoro::Task<> setPinned(ChatMessage message, bool pinned);
    QCoro::Task<> unpinById(QString messageId);
    bool isPinned(const QString &messageId) const;
    // Reloads the pins after the usual 220 ms (a pin found gone).
    void reloadPinsSoon() { schedulePinsRefresh(); }
    QCoro::Task<> toggleReaction(ChatMessage message, ChatReaction reaction, QString userId);
    QCoro::Task<QList<ChatMessage>> forwardMessages(QList<ChatMessage> messages, QString targetId,
                                                    QString idempotencyKey = {});
    QCoro::Task<> clearHistory();
    QCoro::Task<> setMuted(bool muted);

    // QML actions over the above (failures go to the error toast).
    Q_INVOKABLE bool sendTextNow(const QString &text);
    Q_INVOKABLE bool retryRow(const QString &key);
    Q_INVOKABLE void discardRow(const QString &key);
    Q_INVOKABLE bool loadOlderNow();
    Q_INVOKABLE bool fillGapNow(qint64 afterSeq);

    // A failure the connection's return sends again by itself after.
    static bool isNetworkError(const std::exception_ptr &error);

    // The row of a list key, if held.
    std::optional<ChatMessage> rowOfKey(const QString &key) const;

signals:
    void pagingChanged();
    // A row appeared or changed (tests and the page follow it).
    void rowsChanged();

private:
    struct MediaJob {
        PreparedUpload file;
        ChatUploadFn upload;
        std::function<QCoro::Task<ChatMessage>(QString attachmentId, QString pendingKey)> send;
        std::optional<QString> attachmentId;
        std::shared_ptr<ChatUploadRun> underWay;
    };

    // State.
    void publish(ChatRoomState next);
    void publishRows(); // the same state with the rows as they are now
    void mergeMessages(std::vector<ChatMessage> messages);
    void pruneGaps();
    void addGapAfter(qint64 reached);

    // Loading and live updates.
    QCoro::Task<ChatRoomState> loadFromService(QString id, std::shared_ptr<ChatRepository> repo);
    QCoro::Task<> revalidate();
    QCoro::Task<> refreshLatest();
    QCoro::Task<> reloadConversation();
    QCoro::Task<> catchUpNow(bool refreshConversation);
    QCoro::Task<qint64> fillForward(qint64 held, std::optional<qint64> until, bool *open);
    void onChatEvent(const ChatFeedEvent &event);
    void onStatus(const RealtimeStatus &status);
    void scheduleCatchUp(bool refreshConversation = false);
    QCoro::Task<> reportRead(qint64 seq);
    void markCacheDirty();
    void flushLocalCache(const std::shared_ptr<ChatRepository> &repo);
    void disposeRoom();

    // Pins.
    QCoro::Task<> refreshPins();
    void schedulePinsRefresh();
    void markRecalledEverywhere(const QString &messageId);

    // Sending.
    ChatMessage makePending(ChatMessageKind kind, boost::json::object body, QString preview, ChatUser sender,
                            QStringList mentions, bool mentionAll, std::optional<ChatReplySummary> replyTo);
    void addPending(std::vector<ChatMessage> rows);
    QCoro::Task<> deliverText(QString key, QString text, ChatSendOptions options);
    QCoro::Task<> deliverSticker(QString key, StickerRef sticker, ChatSendOptions options);
    // Waits for a send's answer (the repository stays alive meanwhile): the
    // answer is the row's delivery; a failure is noted on the row and goes on
    // to the caller unless the echo already showed the message.
    QCoro::Task<> deliver(QString key, std::shared_ptr<ChatRepository> repo, QCoro::Task<ChatMessage> sending);
    void recordDelivery(const QString &key, ChatMessage sent);
    // False when the failure is to be ignored (the echo already showed the message).
    bool noteFailure(const QString &key, std::exception_ptr error);
    void markRowFailed(const QString &key);
    bool adoptPending(const ChatMessage &message);
    void adoptInto(const QString &key, ChatMessage message, bool publish = true);
    // Messages of a page without those that took a pending row's place.
    std::vector<ChatMessage> takeAdopted(std::vector<ChatMessage> messages, bool publish);
    // The pending row a message from a page or the cache is: the row its key
    // names, else a failed row of this user with its content made before it.
    std::optional<QString> pageMatchOf(const ChatMessage &message) const;
    static bool createdAfterRow(const ChatMessage &row, const ChatMessage &message);
    QCoro::Task<> runMediaJob(QString key);
    QCoro::Task<> runMediaJobHeld(QString key);
    QCoro::Task<> sendImageBatch(std::vector<QString> keys);
    void holdMedia();
    void releaseMedia();
    void retryAfterReconnect();
    QCoro::Task<> retryQuietly(ChatMessage row);
    void restoreOutbox();
    void saveOutbox(const QString &key);
    void dropOutbox(const QString &key);
    QCoro::Task<ChatMessage> sendRowAgain(QString key, ChatMessage row);
    ChatSendOptions optionsOf(const ChatMessage &row) const;

    // Links to the conversation list and the unread totals.
    void tellListsRead(qint64 seq);
    void refreshLists();
    void refreshUnread();

    QString m_conversationId;
    std::optional<QString> m_userId;
    std::optional<QString> m_openFor; // the user the room is marked open for
    std::shared_ptr<ChatRepository> m_repo;
    std::shared_ptr<RoomRows> m_rows = std::make_shared<RoomRows>();
    std::optional<ChatRoomState> m_latest;
    std::optional<std::pair<bool, bool>> m_shownPaging; // hasMoreBefore, loadingMore as last announced
    quint64 m_revision = 0;
    std::vector<EventSubscription> m_subscriptions;
    std::unique_ptr<ClockTimer> m_catchUpTimer, m_readTimer, m_pinsTimer, m_flushTimer;
    bool m_catchUpRefresh = false;
    bool m_retryAfterCatchUp = false;
    QList<RoomGap> m_holes; // seen in the sequence of live messages, for the next catch-up
    qint64 m_readMark = 0;
    qint64 m_readTarget = 0;
    bool m_disposed = false;
    bool m_connected = false;
    bool m_cacheDirty = false;
    bool m_revealing = false;
    bool m_fillingGap = false;
    bool m_pinsLoading = false;
    bool m_pinsAgain = false;
    quint64 m_pinsGeneration = 0; // a pin change made here outdates a load already running

    // Sending bookkeeping: id <-> key stays one to one.
    QHash<QString, QString> m_keyOfId;
    QHash<QString, QString> m_idOfKey;
    QSet<QString> m_adopted;
    QHash<QString, ChatMessage> m_adoptedOriginal; // the pending row an echo replaced, by key
    QHash<QString, ChatMessage> m_hidden;          // rows being hidden, with their latest copy
    std::map<QString, MediaJob> m_mediaJobs;
    QSet<QString> m_reconnectKeys;
    QHash<QString, qint64> m_lastAttemptMs;
    int m_mediaHolds = 0;
    KeepAliveLink m_keepAlive;

    // Optimistic changes: one generation per message and field, so that a
    // late answer or an undo of an older change leaves a newer one alone.
    QHash<QString, quint64> m_reactionGeneration;
    // The reactions the service last confirmed, while toggles of the message are on their way.
    QHash<QString, QList<ChatReactionGroup>> m_confirmedReactions;
    quint64 m_generation = 0;

    ActionState m_sending{ActionState::Mode::Counted};
    ActionState m_operating{ActionState::Mode::Counted};
};

inline const AsyncNotifierFamily<ChatRoomController, QString> chatRoomProvider{"chatRoom", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(ChatRoomHandle, orvane::chat::ChatRoomController, chatRoomProvider)

// Enters the room's providers (the repository and the room family).
void registerChatRoomProviders(ProviderRegistry &registry);

} // namespace orvane::chat
