#pragma once

// The room's list of rows as the conversation page shows it: newest first
// (row 0 is the newest message, at the bottom of a reversed list), with one
// last item for the history end. Built from the room controller's rows: row
// keys stay the same from a pending row to its confirmed copy, image albums
// are drawn once at their oldest image, time labels sit above a row 5 minutes
// or more from its older neighbour, sender groups, the unread divider and
// the entrance flags. Each row is kept as its message plus a small signature
// of what its look depends on; a sync compares signatures field by field and
// patches only the rows whose signature changed, and the delegate's row value
// is made only when the view asks for it. When the room says which rows
// changed, only those and the neighbours their look depends on are compared.

#include "core/time/iso8601.h"
#include "features/attachments/api/attachment_value.h"
#include "features/chat/api/chat_models.h"
#include "features/chat/api/conversation_models.h"
#include "features/chat/application/room_rows.h"

#include <QAbstractListModel>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
class ClockTimer;
}

namespace orvane::chat {

class ChatRoomController;
struct ChatRoomState;

// The kinds of a room row and of what its bubble holds, for QML.
class ChatRowKinds : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("only its enums")
public:
    enum class Shape {
        Bubble,        // a message with a bubble (or a bubble-less emoji, sticker or task card)
        AlbumMember,   // an image drawn by its album's first row: a zero-size row
        SystemLine,    // a system message without a task card
        TaskPublished, // a system message announcing a published task
        Recalled,      // a recalled message, as a centred line
        HistoryEnd,    // the last item: a spinner while older history remains, else the origin card
    };
    Q_ENUM(Shape)
    enum class Body {
        None,
        Text,
        OnlyEmoji,
        StickerEmoji,
        StickerSprite,
        Image,
        Album,
        File,
        Voice,
        TaskCard,
        Expired,
        Fallback, // a plain text bubble: an unknown kind, or a sticker this client does not know
    };
    Q_ENUM(Body)
};

// One item of the room list as its delegate (ChatMessageRow) reads it.
class ChatMessageRowData {
    Q_GADGET
    QML_VALUE_TYPE(chatMessageRow)
public:
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString messageId MEMBER messageId FINAL)
    Q_PROPERTY(double seq MEMBER seq FINAL)
    // ChatRowKinds::Shape and ::Body, as numbers QML compares with the enums' values.
    Q_PROPERTY(int shape READ shapeValue FINAL)
    Q_PROPERTY(int body READ bodyValue FINAL)
    Q_PROPERTY(QString kind MEMBER kind FINAL)
    Q_PROPERTY(bool mine MEMBER mine FINAL)
    Q_PROPERTY(QString senderId MEMBER senderId FINAL)
    Q_PROPERTY(QString senderName MEMBER senderName FINAL)
    Q_PROPERTY(QString senderAvatarPreset MEMBER senderAvatarPreset FINAL)
    Q_PROPERTY(bool senderIsBot MEMBER senderIsBot FINAL)
    Q_PROPERTY(bool showSenderName MEMBER showSenderName FINAL)
    Q_PROPERTY(bool showsAvatar MEMBER showsAvatar FINAL)
    Q_PROPERTY(bool showsTime MEMBER showsTime FINAL)
    Q_PROPERTY(QString timeLabel MEMBER timeLabel FINAL)
    Q_PROPERTY(bool groupedWithOlder MEMBER groupedWithOlder FINAL)
    Q_PROPERTY(bool lastInGroup MEMBER lastInGroup FINAL)
    Q_PROPERTY(bool carriesDivider MEMBER carriesDivider FINAL)
    Q_PROPERTY(bool fresh MEMBER fresh FINAL)
    Q_PROPERTY(bool grows MEMBER grows FINAL)
    Q_PROPERTY(bool pending MEMBER pending FINAL)
    Q_PROPERTY(bool failed MEMBER failed FINAL)
    Q_PROPERTY(bool edited MEMBER edited FINAL)
    Q_PROPERTY(QString forwardedLabel MEMBER forwardedLabel FINAL)
    Q_PROPERTY(bool showsMentionHeader MEMBER showsMentionHeader FINAL)
    Q_PROPERTY(QStringList mentionIds MEMBER mentionIds FINAL)
    Q_PROPERTY(bool mentionAll MEMBER mentionAll FINAL)
    Q_PROPERTY(bool mentionsMe MEMBER mentionsMe FINAL)
    Q_PROPERTY(QString mentionText MEMBER mentionText FINAL)
    Q_PROPERTY(QString text MEMBER text FINAL)
    Q_PROPERTY(QStringList emojiKeys MEMBER emojiKeys FINAL)
    Q_PROPERTY(QString stickerName MEMBER stickerName FINAL)
    Q_PROPERTY(QString lineText MEMBER lineText FINAL)
    Q_PROPERTY(QString taskId MEMBER taskId FINAL)
    Q_PROPERTY(QString taskTitle MEMBER taskTitle FINAL)
    Q_PROPERTY(bool taskUrgent MEMBER taskUrgent FINAL)
    Q_PROPERTY(QString taskSpaceName MEMBER taskSpaceName FINAL)
    Q_PROPERTY(QString taskHeadline MEMBER taskHeadline FINAL)
    Q_PROPERTY(bool hasReply MEMBER hasReply FINAL)
    Q_PROPERTY(QString replyMessageId MEMBER replyMessageId FINAL)
    Q_PROPERTY(QString replyName MEMBER replyName FINAL)
    Q_PROPERTY(QString replyPreview MEMBER replyPreview FINAL)
    Q_PROPERTY(bool replyUnavailable MEMBER replyUnavailable FINAL)
    Q_PROPERTY(double imageAspect MEMBER imageAspect FINAL)
    Q_PROPERTY(QString localPath MEMBER localPath FINAL)
    Q_PROPERTY(bool imageTappable MEMBER imageTappable FINAL)
    Q_PROPERTY(QVariantList album MEMBER album FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList albumAttachments MEMBER albumAttachments FINAL)
    Q_PROPERTY(QList<QUrl> albumSources MEMBER albumSources FINAL)
    Q_PROPERTY(QStringList albumMessageIds MEMBER albumMessageIds FINAL)
    Q_PROPERTY(QString fileName MEMBER fileName FINAL)
    Q_PROPERTY(QString fileMimeType MEMBER fileMimeType FINAL)
    Q_PROPERTY(QString fileIcon MEMBER fileIcon FINAL)
    Q_PROPERTY(double fileSize MEMBER fileSize FINAL)
    Q_PROPERTY(bool uploading MEMBER uploading FINAL)
    Q_PROPERTY(bool hasAttachment MEMBER hasAttachment FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentValue attachment MEMBER attachment FINAL)
    Q_PROPERTY(QString scope MEMBER scope FINAL)
    Q_PROPERTY(QString expiredIcon MEMBER expiredIcon FINAL)
    Q_PROPERTY(QString expiredText MEMBER expiredText FINAL)
    Q_PROPERTY(double voiceDurationMs MEMBER voiceDurationMs FINAL)
    Q_PROPERTY(QVariantList reactions MEMBER reactions FINAL)
    Q_PROPERTY(bool hasReactions MEMBER hasReactions FINAL)
    Q_PROPERTY(QString linkPreviewUrl MEMBER linkPreviewUrl FINAL)
    Q_PROPERTY(bool swipeEnabled MEMBER swipeEnabled FINAL)
    Q_PROPERTY(bool selectable MEMBER selectable FINAL)
    Q_PROPERTY(bool hasMoreBefore MEMBER hasMoreBefore FINAL)
    Q_PROPERTY(bool originHall MEMBER originHall FINAL)
    Q_PROPERTY(QString originLine MEMBER originLine FINAL)
    Q_PROPERTY(QString accessibleName MEMBER accessibleName FINAL)

public:
    QString key, messageId;
    double seq = 0;
    ChatRowKinds::Shape shape = ChatRowKinds::Shape::Bubble;
    ChatRowKinds::Body body = ChatRowKinds::Body::None;
    QString kind; // the message kind's wire name
    bool mine = false;
    QString senderId, senderName, senderAvatarPreset;
    bool senderIsBot = false;
    bool showSenderName = false, showsAvatar = false;
    bool showsTime = false;
    QString timeLabel;
    bool groupedWithOlder = false, lastInGroup = true, carriesDivider = false;
    bool fresh = false, grows = false;
    bool pending = false, failed = false, edited = false;
    QString forwardedLabel;
    bool showsMentionHeader = false;
    QStringList mentionIds;
    bool mentionAll = false, mentionsMe = false;
    QString mentionText; // "@全体成员 @name …"; a member not known reads "@成员"
    QString text;
    QStringList emojiKeys; // OnlyEmoji: the emoji of the text; StickerEmoji: the one emoji
    QString stickerName;
    QString lineText; // SystemLine, Recalled and Fallback: the text shown
    QString taskId, taskTitle;
    bool taskUrgent = false;
    QString taskSpaceName, taskHeadline;
    bool hasReply = false;
    QString replyMessageId, replyName, replyPreview;
    bool replyUnavailable = false;
    double imageAspect = 4.0 / 3.0;
    QString localPath;
    bool imageTappable = false;
    QVariantList album; // Album: per image {messageId, localPath, aspect, hasAttachment, tappable}
    // Album: per image its attachment (the empty value for one without), in album order.
    attachments::AttachmentList albumAttachments;
    // Album: per image its file on this device (an empty URL for none) and its message, in album order.
    QList<QUrl> albumSources;
    QStringList albumMessageIds;
    QString fileName, fileMimeType, fileIcon;
    double fileSize = -1; // bytes; -1 when unknown
    bool uploading = false;
    bool hasAttachment = false;
    attachments::AttachmentValue attachment;
    QString scope; // the conversation's attachment scope; empty when it has none
    QString expiredIcon, expiredText;
    double voiceDurationMs = -1;
    QVariantList reactions; // per group {key, emoji, count, userIds, mine}
    bool hasReactions = false;
    QString linkPreviewUrl;
    bool swipeEnabled = false; // the page also turns it off in multi-select mode
    bool selectable = false;
    bool hasMoreBefore = false; // HistoryEnd
    bool originHall = false;    // HistoryEnd: a hall's beginning (else a direct chat's)
    QString originLine;         // HistoryEnd: the line under the title
    QString accessibleName;

    int shapeValue() const { return int(shape); }
    int bodyValue() const { return int(body); }
};

// What a row's look depends on, compared field by field: the message's
// parts (by identity of the shared values, then by value) and the row's
// place among its neighbours. A row is patched exactly when this changes.
struct ChatRowSignature {
    // The message: the shared parts a copy carries over, and the plain fields.
    const void *raw = nullptr;
    const void *body = nullptr;
    const void *reactions = nullptr;
    qsizetype reactionCount = 0;
    const void *replyTo = nullptr;
    const void *sender = nullptr;
    const void *attachment = nullptr;
    const void *purged = nullptr;
    const void *recalledBy = nullptr;
    qint64 seq = 0;
    qint64 createdAt = 0;
    qint64 editedAt = 0;
    bool pending = false, failed = false, recalled = false;
    // The row in the list.
    bool showsTime = false, groupedWithOlder = false, lastInGroup = true, carriesDivider = false;
    bool albumMember = false;
    bool linkPreview = false;
    bool fresh = false, grows = false;
    // An album head: its messages (identities, pending and failed flags).
    quint64 albumStamp = 0;

    friend bool operator==(const ChatRowSignature &, const ChatRowSignature &) = default;
};

// The signature of a message at its place (the album stamp is the caller's).
ChatRowSignature chatRowSignature(const ChatMessage &m, bool showsTime, bool groupedWithOlder, bool lastInGroup,
                                  bool carriesDivider, bool albumMember, bool linkPreview, bool fresh, bool grows);

// What the image viewer opens when an image of the room is tapped: every
// non-recalled image with an attachment, oldest first, at the tapped one's
// index (else 0), in the room's attachment scope.
class ChatImageViewerArgs {
    Q_GADGET
    QML_VALUE_TYPE(chatImageViewerArgs)
    Q_PROPERTY(QString scope MEMBER scope FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList images MEMBER images FINAL)
    Q_PROPERTY(int index MEMBER index FINAL)

public:
    QString scope;
    attachments::AttachmentList images;
    int index = 0;
    bool operator==(const ChatImageViewerArgs &) const = default;
};

// The list model of the conversation page (the ListView's model). The page
// sets myUserId and, when it knows the first unread message, firstUnreadSeq.
class ChatRoomRowModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the conversation page's controller over its room")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
    Q_PROPERTY(QString myUserId READ myUserId WRITE setMyUserId NOTIFY myUserIdChanged FINAL)
    Q_PROPERTY(qint64 firstUnreadSeq READ firstUnreadSeq WRITE setFirstUnreadSeq NOTIFY dividerChanged FINAL)
    // The row that carries the unread divider (-1 without one) and the count of
    // confirmed messages of others from row 0 up to it.
    Q_PROPERTY(int firstUnreadRow READ firstUnreadRow NOTIFY dividerChanged FINAL)
    Q_PROPERTY(int unreadBelowCount READ unreadBelowCount NOTIFY dividerChanged FINAL)
    Q_PROPERTY(bool hasMessages READ hasMessages NOTIFY countChanged FINAL)
    // Whether the list rests at its newest end (offset at most 12 px): only
    // then does a new newest row grow into place. The page keeps it current.
    Q_PROPERTY(bool atBottom READ atBottom WRITE setAtBottom NOTIFY atBottomChanged FINAL)

public:
    enum Role { RowRole = Qt::UserRole + 1, KeyRole };

    // Time rules of the room list, in milliseconds.
    static constexpr qint64 kEntranceAfterOpenMs = 1200;
    static constexpr qint64 kFreshMs = 700;
    static constexpr qint64 kLiveBeforeOpenMs = 3000;
    static constexpr int kTimeGapMinutes = 5;
    static constexpr int kLinkPreviewSeqWindow = 60;

    // Follows the room's state from now on; `openedAt` is when the page opened
    // (defaults to the clock's now).
    explicit ChatRoomRowModel(ChatRoomController *room, QObject *parent = nullptr);
    // Without a controller: fed by sync (benchmarks and rule tests).
    explicit ChatRoomRowModel(QObject *parent = nullptr);
    ~ChatRoomRowModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return rowCount(); }
    bool hasMessages() const { return !m_entries.empty(); }
    QString myUserId() const { return m_myUserId; }
    void setMyUserId(const QString &id);
    qint64 firstUnreadSeq() const { return m_firstUnreadSeq; }
    void setFirstUnreadSeq(qint64 seq); // 0 or below: none
    int firstUnreadRow() const { return m_firstUnreadRow; }
    int unreadBelowCount() const { return m_unreadBelowCount; }
    bool atBottom() const { return m_atBottom; }
    void setAtBottom(bool atBottom);

    // The space's members by user id (display names), for the mention labels
    // of hall messages; the page gives them when the space's detail arrives.
    Q_INVOKABLE void setMemberNames(const QVariantMap &names);
    void setMemberNameTable(QHash<QString, QString> names);

    // The row of a key (its current index), or -1; the list keeps rows' places by it.
    Q_INVOKABLE int indexOfKey(const QString &key) const;
    // The key of row i ("" out of range; the history end's key for the last item).
    Q_INVOKABLE QString keyAt(int row) const;
    // Row i's value (an empty row out of range).
    Q_INVOKABLE orvane::chat::ChatMessageRowData rowAt(int row) const;
    // What the image viewer opens when the image of messageId is tapped; no
    // images without a scope or without such images.
    Q_INVOKABLE orvane::chat::ChatImageViewerArgs imageViewerArgs(const QString &messageId) const;
    // The message of a row key, for the page's actions (menu, quote, reactions).
    std::optional<ChatMessage> messageOfKey(const QString &key) const;
    // The messages of the album headed by the message id (empty when none).
    QList<ChatMessage> albumOf(const QString &firstId) const;
    // Rows keys newest first, as of the last sync.
    QStringList rowKeys() const;

    // Rebuilds from the room's state as it is now. Called on every change of
    // the room; public for tests and benchmarks that feed states by hand.
    void sync(const ChatRoomState &state);
    // The same from plain messages in time order (no controller: keys are the
    // pending key, else the id).
    void syncMessages(const Conversation &conversation, const QList<ChatMessage> &messages, bool hasMoreBefore,
                      qint64 lastSeq);
    // The same, told how `messages` differ from the messages of the last call.
    void syncMessages(const Conversation &conversation, const QList<ChatMessage> &messages, bool hasMoreBefore,
                      qint64 lastSeq, RoomRowsChange change);
    // Where the page opened, for the entrance rules (tests set it).
    void setOpenedAt(Instant openedAt) { m_openedAt = openedAt; }

    static const QString &historyEndKey();

signals:
    void countChanged();
    void myUserIdChanged();
    void dividerChanged();
    void atBottomChanged();

private:
    struct Entry {
        QString key;
        ChatMessage message;
        ChatRowSignature signature;
    };
    struct Input {
        const ChatMessage *message;
        QString key;
    };
    // The messages in time order: the room's rows, or a plain list.
    struct Source {
        const BasicRoomRows<ChatMessage> *rows = nullptr;
        const QList<ChatMessage> *list = nullptr;
        const ChatRoomController *room = nullptr;
        int confirmedCount = 0;

        int size() const;
        const ChatMessage &at(int t) const;
        QString keyAt(int t) const;
    };
    void apply(const Source &source, RoomRowsChange change, qint64 lastSeqBefore);
    void rebuild(const Source &source);
    // Patches the rows between the kept ends; false when the change is one
    // the full comparison handles (nothing was touched then).
    bool patch(const Source &source, int head, int tail, qint64 lastSeqBefore);
    void onRoomChanged();
    void resync(bool whole);
    ChatMessageRowData makeRow(int row) const;
    ChatMessageRowData historyEndRow() const;
    bool isLive(const ChatMessage &m, Instant now) const;
    bool isFresh(const ChatMessage &m, const QString &key, Instant now);
    bool entranceEnabled(Instant now) const;
    void scheduleFreshEnd(Instant now);
    void computeDivider(const Source &source);
    void rebuildIndex() const;

    QPointer<ChatRoomController> m_room;
    Conversation m_conversation;
    QString m_scope;
    bool m_hasMoreBefore = false;
    qint64 m_lastSeq = 0;
    QString m_myUserId;
    QHash<QString, QString> m_memberNames;
    qint64 m_firstUnreadSeq = 0;
    int m_firstUnreadRow = -1;
    int m_unreadBelowCount = 0;
    bool m_atBottom = true;
    QList<ChatMessage> m_fed; // what syncMessages was given, without a controller
    bool m_fedOnce = false;

    // Newest first; a deque, so that a new message at the newest end and a
    // page of older history at the other each move no held row.
    std::deque<Entry> m_entries;
    // Row key -> slot; a row's index is m_topSlot minus its slot, so that rows
    // added at either end leave the others' slots alone.
    mutable QHash<QString, qint64> m_slotOfKey;
    mutable qint64 m_topSlot = 0;
    mutable bool m_indexValid = false;
    QSet<QString> m_freshKeys; // rows whose signature says fresh
    // What the rows were last built from: the room's rows and their revision.
    const void *m_syncedRows = nullptr;
    std::optional<quint64> m_syncedRevision;
    QHash<QString, QList<ChatMessage>> m_albums; // first id -> messages in time order
    QHash<QString, qint64> m_firstSeenMs;        // row key -> ms since the epoch it counts as first seen
    QStringList m_previousKeys;
    Instant m_openedAt{};
    bool m_primed = false;
    std::unique_ptr<ClockTimer> m_freshTimer;
};

} // namespace orvane::chat
