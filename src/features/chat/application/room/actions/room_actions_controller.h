#pragma once

// The actions of an open room: the message menu and what its entries do,
// multi-select with its batch actions, forwarding, pins and the pinned bar's
// cursor, reactions with their pulse, the jumps to a message (reply targets,
// pins, search hits, the message the room was opened at, the first unread
// message) with the highlight and the way back, and the failed-row sheet.
// A part of the room's page: the page gives it the room, the list view and
// the signed-in user.

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/actions/batch_rules.h"
#include "features/chat/application/room/actions/jump_estimate.h"
#include "features/chat/application/room/actions/message_menu_rules.h"
#include "features/chat/application/room/actions/pick_sheets.h"
#include "features/chat/application/room/actions/room_sheets.h"
#include "features/chat/application/room/actions/sticker_picker_controller.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class ApiClient;
class ClockTimer;
class OrvaneRepository;
class TaskRepository;
} // namespace orvane

namespace orvane::chat {

class RoomViewport;

// How long scrolling near the oldest end waits before it pages older history
// again after `failures` failed pages in a row: 1 s, doubling, at most 30 s
// (none before a failure).
qint64 olderPageRetryDelayMs(int failures);

// How near the oldest end (in pixels of the list still above the view) the
// scroll asks for the next older page: a few views ahead, so that a page is
// in before a quickly turned wheel gets there (a page of 40 rows is some
// six views tall).
double olderPageAheadPx(double viewportHeight);

// What the room's sheets reach beyond the room: the space's members and
// tasks, the reminders resource, the composer that a pick feeds, and the
// space a task card comes from when the conversation has none.
struct RoomSheetServices {
    std::shared_ptr<OrvaneRepository> orvanes;
    std::shared_ptr<TaskRepository> tasks;
    std::shared_ptr<reminders::ReminderRepository> reminders;
    QuickReminderHooks reminderHooks;
    QPointer<ChatComposerController> composer;
    std::optional<QString> currentOrvaneId;
    QString currentOrvaneName;
};

// One entry of the open message menu.
class MessageMenuRow {
    Q_GADGET
    QML_VALUE_TYPE(messageMenuRow)
    Q_PROPERTY(QString value MEMBER value FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(bool destructive MEMBER destructive FINAL)
public:
    QString value, label, icon;
    bool destructive = false;
    bool operator==(const MessageMenuRow &) const = default;
};

// One pin in the pins sheet.
class PinListRow {
    Q_GADGET
    QML_VALUE_TYPE(pinListRow)
    Q_PROPERTY(QString messageId MEMBER messageId FINAL)
    Q_PROPERTY(int index MEMBER index FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
public:
    QString messageId, title, subtitle;
    int index = 0;
    bool operator==(const PinListRow &) const = default;
};

class ChatRoomActionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a part of the room's page")
    Q_PROPERTY(orvane::ActionState *acting READ acting CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *menuEntries READ menuEntries CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *pinRows READ pinRows CONSTANT FINAL)
    Q_PROPERTY(MenuKind menuKind READ menuKind NOTIFY menuChanged FINAL)
    Q_PROPERTY(bool menuShowsReactions READ menuShowsReactions NOTIFY menuChanged FINAL)
    Q_PROPERTY(bool menuOwnMessage READ menuOwnMessage NOTIFY menuChanged FINAL)
    Q_PROPERTY(QString menuMessageId READ menuMessageId NOTIFY menuChanged FINAL)
    Q_PROPERTY(bool multiSelect READ multiSelect NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool selectionCopyable READ selectionCopyable NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool selectionForwardable READ selectionForwardable NOTIFY selectionChanged FINAL)
    // A batch forward is running; another waits until it ends.
    Q_PROPERTY(bool batchForwarding READ batchForwarding NOTIFY batchForwardingChanged FINAL)
    Q_PROPERTY(QString highlightId READ highlightId NOTIFY highlightChanged FINAL)
    Q_PROPERTY(bool originVisible READ originVisible NOTIFY originChanged FINAL)
    Q_PROPERTY(bool originBelow READ originBelow NOTIFY originChanged FINAL)
    Q_PROPERTY(int pinIndex READ pinIndex NOTIFY pinIndexChanged FINAL)
    Q_PROPERTY(int pinCount READ pinCount NOTIFY pinsChanged FINAL)
    Q_PROPERTY(QString pulseId READ pulseId NOTIFY pulseChanged FINAL)
    Q_PROPERTY(int pulseSerial READ pulseSerial NOTIFY pulseChanged FINAL)
    Q_PROPERTY(bool jumping READ jumping NOTIFY jumpingChanged FINAL)
    Q_PROPERTY(bool canUndoDiscard READ canUndoDiscard NOTIFY discardChanged FINAL)
    Q_PROPERTY(bool unreadSeen READ unreadSeen NOTIFY unreadChanged FINAL)
    // The sticker panel's picker; its picks are sent into the room.
    Q_PROPERTY(orvane::chat::StickerPickerController *stickers READ stickers CONSTANT FINAL)

public:
    enum class MenuKind { None, FailedSheet, Menu };
    Q_ENUM(MenuKind)

    ChatRoomActionsController(ChatRoomController *room, std::shared_ptr<ChatRepository> repo, std::optional<QString> me,
                              QObject *parent = nullptr);
    ~ChatRoomActionsController() override;

    void setViewport(RoomViewport *viewport) { m_viewport = viewport; }
    // The keyboard's inset over the page (0 while it is down).
    void setKeyboardInset(std::function<double()> inset) { m_keyboardInset = std::move(inset); }
    void setSheetServices(RoomSheetServices services) { m_services = std::move(services); }
    ChatRoomController *room() const { return m_room; }

    ActionState *acting() { return &m_acting; }
    StickerPickerController *stickers() { return &m_stickers; }
    ListModelBase *menuEntries() { return &m_menuEntries; }
    ListModelBase *pinRows() { return &m_pinRows; }
    MenuKind menuKind() const { return m_menuKind; }
    bool menuShowsReactions() const { return m_menuShowsReactions; }
    bool menuOwnMessage() const { return m_menuOwn; }
    QString menuMessageId() const { return m_menuMessageId; }
    bool multiSelect() const { return m_multiSelect; }
    int selectedCount() const { return int(m_selected.size()); }
    bool selectionCopyable() const;
    bool selectionForwardable() const;
    const QSet<QString> &selectedIds() const { return m_selected; }
    QString highlightId() const { return m_highlightId; }
    bool originVisible() const { return m_origin.visible; }
    bool originBelow() const { return m_origin.below; }
    const JumpOrigin &origin() const { return m_origin; }
    int pinIndex() const { return m_pinIndex; }
    int pinCount() const;
    QString pulseId() const { return m_pulseId; }
    int pulseSerial() const { return m_pulseSerial; }
    bool jumping() const { return m_jumping; }
    bool canUndoDiscard() const { return m_discarded.has_value(); }
    bool unreadSeen() const { return m_unreadSeen; }
    std::optional<qint64> firstUnreadSeq() const { return m_firstUnreadSeq; }
    bool autoLocateFinished() const { return m_autoLocateFinished; }

    // The row heights the list measured, and the rows they belong to.
    Q_INVOKABLE void noteRowHeight(const QString &rowKey, double height);
    RowHeightIndex &heights();

    // ---- message menu ----
    // Prepares the menu for the row of a message (menuKind, menuEntries).
    Q_INVOKABLE void openMenu(const QString &messageId);
    // The open menu's entries as the kit's menus take them ({value, label, icon, destructive, name}).
    Q_INVOKABLE QVariantList menuItems() const;
    // The reaction keys I gave on a message.
    Q_INVOKABLE QStringList myReactionKeys(const QString &messageId) const;
    // Carries out what the menu closed with ("copy", "react:e:fire", …);
    // forward, remind, task, report and mute open pages or sheets, which
    // the page does: they answer false here.
    Q_INVOKABLE bool chooseMenuValue(const QString &messageId, const QString &value);
    // The failed-row sheet.
    Q_INVOKABLE void discardFailed(const QString &rowKey);
    Q_INVOKABLE void undoDiscard();
    Q_INVOKABLE bool retryFailed(const QString &rowKey);
    // The text of a message for the clipboard (copy).
    Q_INVOKABLE bool copyMessage(const QString &messageId);
    // The task of a message's task card, or a tapped card's task: announced
    // for the page that opens its detail.
    Q_INVOKABLE bool openTaskOf(const QString &messageId);
    Q_INVOKABLE bool openTask(const QString &taskId);
    // The tray's 发任务 in a direct chat: a task addressed to the peer alone.
    Q_INVOKABLE bool createDirectTask();
    Q_INVOKABLE QString reminderTitleOf(const QString &messageId) const;
    // The one-line text of a message, as the report sheet shows what is reported.
    Q_INVOKABLE QString previewOf(const QString &messageId) const;
    Q_INVOKABLE QString muteTitleOf(const QString &messageId) const;
    // The sender's id ("" without one).
    Q_INVOKABLE QString senderIdOf(const QString &messageId) const;
    // A tap on a row's avatar: announces the sender's card, with bot
    // commands in a hall. False when the tap opens nothing.
    Q_INVOKABLE bool openSenderCard(const QString &messageId);
    // A bot card's console command, sent into the hall mentioning the bot.
    QCoro::Task<> sendBotCommand(QString botUserId, QString text);
    Q_INVOKABLE bool sendBotCommandNow(const QString &botUserId, const QString &text);

    // ---- album-wide hide and recall, pins, mutes ----
    QCoro::Task<> hideMessage(QString messageId);
    QCoro::Task<> recallMessage(QString messageId);
    QCoro::Task<> togglePin(QString messageId);
    QCoro::Task<> unpinPinned(QString messageId);
    QCoro::Task<> muteMember(QString userId, int minutes);
    Q_INVOKABLE bool hideNow(const QString &messageId);
    Q_INVOKABLE bool recallNow(const QString &messageId);
    Q_INVOKABLE bool togglePinNow(const QString &messageId);
    Q_INVOKABLE bool unpinNow(const QString &messageId);
    Q_INVOKABLE bool muteNow(const QString &userId, int minutes);

    // ---- forwarding ----
    // How many messages forwarding this row sends (an album is all of it); 0: nothing to send.
    Q_INVOKABLE int forwardCountOf(const QString &messageId) const;
    QCoro::Task<> forwardMessage(QString messageId, QString targetId);
    Q_INVOKABLE bool forwardNow(const QString &messageId, const QString &targetId);

    // ---- multi-select ----
    Q_INVOKABLE void enterMultiSelect(const QString &messageId);
    Q_INVOKABLE void toggleSelect(const QString &messageId);
    Q_INVOKABLE void exitMultiSelect();
    Q_INVOKABLE bool isSelected(const QString &messageId) const { return m_selected.contains(messageId); }
    QCoro::Task<> batchHide();
    // Chunks of 30 in seq order; each chunk leaves the selection once sent
    // and keeps its idempotency key until it succeeds.
    QCoro::Task<> batchForward(QString targetId);
    Q_INVOKABLE bool batchHideNow();
    Q_INVOKABLE bool batchForwardNow(const QString &targetId);
    bool batchForwarding() const { return m_batchForwarding; }
    Q_INVOKABLE bool batchCopy();
    // The keys the next batch forward would use, for tests.
    QStringList pendingForwardKeys() const;

    // ---- reactions ----
    QCoro::Task<> toggleReaction(QString messageId, QString reactionKey);
    Q_INVOKABLE bool toggleReactionNow(const QString &messageId, const QString &reactionKey);
    Q_INVOKABLE bool isPulsing(const QString &messageId) const;
    // The cluster on a message's bubble: {keys, total, mine, showTotal, accessibleText}.
    Q_INVOKABLE QVariantMap clusterOf(const QString &messageId) const;
    // The cluster's sheet: [{value, label, subtitle}] of every reaction.
    Q_INVOKABLE QVariantList reactionSheetItems(const QString &messageId) const;

    // ---- jumps ----
    QCoro::Task<> jumpToMessage(ChatMessage message);
    QCoro::Task<> scrollToRowIndex(int index, std::optional<QString> targetKey);
    QCoro::Task<> openReplyTarget(QString messageId);
    QCoro::Task<> jumpToPinned(std::optional<int> index);
    QCoro::Task<> jumpToSearchHit(QString messageId);
    QCoro::Task<> jumpToInitialMessage(QString messageId);
    Q_INVOKABLE bool openReplyTargetNow(const QString &messageId);
    Q_INVOKABLE bool jumpToPinnedNow(int index = -1);
    Q_INVOKABLE bool jumpToSearchHitNow(const QString &messageId);
    Q_INVOKABLE bool jumpToInitialMessageNow(const QString &messageId);
    // The jump-to-latest button was used: a light haptic, and the unread
    // messages count as seen (the page's list glides to the newest end).
    Q_INVOKABLE void jumpToLatest();
    QCoro::Task<> returnToOrigin();
    Q_INVOKABLE bool returnToOriginNow();
    // The pins sheet's rows (and their count).
    Q_INVOKABLE void refreshPinRows();
    // The pins sheet is to open: its rows are fresh and a selection click
    // marks it; false without pins.
    Q_INVOKABLE bool openPinList();

    // ---- pickers and the sheets of the menu ----
    // Each open picker is owned here until the page releases it (releaseSheet).
    Q_INVOKABLE orvane::chat::ForwardPickerController *openForwardPicker();
    // Only in a hall with its space part; 全体成员 for its owners and admins.
    Q_INVOKABLE orvane::chat::MentionPickerController *openMentionPicker();
    // The hall's space, else the current one; without either the NO_ORVANE
    // refusal and none.
    Q_INVOKABLE orvane::chat::TaskPickerController *openTaskPicker();
    Q_INVOKABLE QString taskPickerSubtitle() const;
    Q_INVOKABLE orvane::chat::QuickReminderController *openQuickReminder(const QString &messageId);
    Q_INVOKABLE void releaseSheet(QObject *sheet);
    // A mention picked in the sheet: a target of the next send; the input takes the focus.
    Q_INVOKABLE void addMentionTarget(const QString &userId, const QString &name, bool isBot);
    // The member-mute sheet's entries ({value: minutes, label, icon}) and its texts.
    Q_INVOKABLE QVariantList muteDurationItems() const;
    Q_INVOKABLE QString muteMessage() const;
    // The undo snackbar's text after a discard.
    Q_INVOKABLE QString discardedNote() const;
    // The undo snackbar after a discard: its "撤销" restores the row (undoDiscard).
    Q_INVOKABLE void showDiscardedUndo();
    // An emoji or sticker key from the sticker panel, sent with the pending
    // mentions and the quote (both taken); the tray closes.
    QCoro::Task<> sendSticker(QString key);
    Q_INVOKABLE bool sendStickerNow(const QString &key);
    // A task from the task picker as a task card, with the mentions and the quote.
    QCoro::Task<> sendTaskCard(QString taskId);
    Q_INVOKABLE bool sendTaskCardNow(const QString &taskId);

    // ---- sheets ----
    // The settings sheet's title and rows (pinned: the conversation is among the pinned ones).
    Q_INVOKABLE QString settingsTitle() const;
    Q_INVOKABLE QList<orvane::chat::SettingsRow> settingsRows(bool pinned) const;
    // The rows of one section (1, 2 or 3) of those, as a list model of settingsRow values.
    Q_INVOKABLE QVariantList settingsSection(bool pinned, int section) const;
    Q_INVOKABLE QString clearHistoryMessage() const;
    Q_INVOKABLE bool clearHistoryNow();
    Q_INVOKABLE bool setMutedNow(bool muted);
    // The hall's mute list, loading from the cache and the service; owned
    // here until the sheet closes (closeHallMutes).
    Q_INVOKABLE orvane::chat::HallMutesController *openHallMutes();
    Q_INVOKABLE void closeHallMutes();

    // ---- the first unread message ----
    // Looked up once, from the first state not taken from the cache.
    void resolveFirstUnread(bool offline);
    QCoro::Task<> autoLocateFirstUnread();
    // After the next frames, once the list has its scroll position (at most 3 frames).
    void scheduleAutoLocate();
    // The reader scrolled: pages older history within 240 px of the oldest
    // end, notes the unread as seen and retires the way back.
    Q_INVOKABLE void noteScrolled();

signals:
    // The user's reaction toggle on the message was stored; before: the message as it was.
    void reactionStored(const orvane::chat::ChatMessage &before);
    void menuChanged();
    void selectionChanged();
    void batchForwardingChanged();
    void highlightChanged();
    void originChanged();
    void pinIndexChanged();
    void pinsChanged();
    void pulseChanged();
    void jumpingChanged();
    void discardChanged();
    void unreadChanged();
    // A selection click or a light impact for the page to play.
    void haptic(const QString &kind);
    // The detail page of this task is to open over the room.
    void taskOpenRequested(const QString &taskId);
    // The create-task page is to open for a direct task to this user.
    void directTaskRequested(const QString &userId);
    // Multi-select began: the composer gives up the focus, its tray and the sticker panel.
    void multiSelectEntered();
    // The user card of this sender is to open; in a hall it may send bot commands.
    void userCardRequested(const QString &userId, bool botCommands);

private:
    const ChatRoomState *state() const;
    std::optional<ChatMessage> messageOf(const QString &messageId) const;
    AlbumMap albums() const;
    void syncRows();
    void setJumping(bool on);
    void setHighlight(const QString &messageId, const QString &rowKey);
    QCoro::Task<> revealAndJump(QString messageId, JumpFlow flow);
    // revealAndJump with the jumping mark set while it runs; its failure passes on.
    QCoro::Task<> jumpWhileMarked(QString messageId, JumpFlow flow);
    QCoro::Task<> autoLocateWhenLaidOut();
    // The page the scroll asks for; a failure holds the next one back.
    QCoro::Task<> pageOlderFromScroll();
    Instant now() const;

    QPointer<ChatRoomController> m_room;
    int m_olderFailures = 0;
    qint64 m_olderRetryAtMs = 0; // monotonic
    std::shared_ptr<ChatRepository> m_repo;
    std::optional<QString> m_me;
    RoomViewport *m_viewport = nullptr;
    std::function<double()> m_keyboardInset;
    ActionState m_acting{ActionState::Mode::Counted};

    KeyedListModel<MessageMenuRow> m_menuEntries;
    KeyedListModel<PinListRow> m_pinRows;
    MenuKind m_menuKind = MenuKind::None;
    bool m_menuShowsReactions = false;
    bool m_menuOwn = false;
    QString m_menuMessageId;

    bool m_multiSelect = false;
    QSet<QString> m_selected;
    // One key per chunk of a batch forward until that chunk succeeds: target,
    // the chunk's message ids, the key.
    struct ChunkKey {
        QString target;
        QStringList ids;
        QString key;
    };
    QList<ChunkKey> m_chunkKeys;
    bool m_batchForwarding = false;

    std::optional<ChatMessage> m_discarded;

    RowHeightIndex m_heights;
    bool m_rowsDirty = true;
    QString m_jumpTargetRowKey;
    QString m_highlightId;
    std::unique_ptr<ClockTimer> m_highlightTimer;
    JumpOrigin m_origin;
    bool m_jumping = false;
    // Opened at a message (a reminder, a notification): no automatic scroll to the first unread.
    bool m_openedAtMessage = false;
    int m_pinIndex = 0;

    QString m_pulseId;
    int m_pulseSerial = 0;
    std::unique_ptr<ClockTimer> m_pulseTimer;

    QPointer<HallMutesController> m_hallMutes;
    RoomSheetServices m_services;
    StickerPickerController m_stickers;
    bool m_firstUnreadResolved = false;
    std::optional<qint64> m_firstUnreadSeq;
    bool m_autoLocateScheduled = false;
    bool m_autoLocateStarted = false;
    bool m_autoLocateFinished = false;
    bool m_unreadSeen = false;
};

} // namespace orvane::chat
